#include "run/runthread.h"

#include "core/ownenvironment.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace kelva::run {

bool RunThread::start() const
{
    // Spawned without copying the window's memory (a fork of a large process costs tens
    // of milliseconds before the terminal even starts), in a process group of its own, with
    // the signals at their defaults whatever this process does with them.
    posix_spawnattr_t attr;
    if (::posix_spawnattr_init(&attr) != 0)
        return false;
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attr, &none);
    ::posix_spawnattr_setsigdefault(&attr, &all);
    ::posix_spawnattr_setpgroup(&attr, 0);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF
                                          | POSIX_SPAWN_SETPGROUP);
    const QByteArray line = command.toLocal8Bit();
    char sh[] = "/bin/sh";
    char dashC[] = "-c";
    char *argv[] = {sh, dashC, const_cast<char *>(line.constData()), nullptr};
    // The learner's programs get the environment Kelva was started with, not the
    // settings Kelva made for its own windows.
    std::vector<std::string> env = core::learnerEnvironment();
    std::vector<char *> envp;
    envp.reserve(env.size() + 1);
    for (std::string &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, sh, nullptr, &attr, argv, envp.data());
    ::posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return false;
    // The shell is waited for on a thread of its own, so the window never waits for it and
    // it leaves nothing behind when it ends.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace kelva::run
