#include "core/process.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace kelva::core {

namespace {

using Clock = std::chrono::steady_clock;

// How often the end of a child is looked for where the kernel cannot signal it.
constexpr int ReapPollMs = 10;

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

struct Pipe
{
    int fd[2] = {-1, -1};
    ~Pipe()
    {
        closeFd(fd[0]);
        closeFd(fd[1]);
    }
    bool open() { return ::pipe2(fd, O_CLOEXEC) == 0; }
};

void setNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// A write into the pipe of a child that has already gone must fail with EPIPE instead
// of ending this program. Only a default disposition is changed, once.
void ignoreBrokenPipes()
{
    static const bool done = [] {
        struct sigaction old = {};
        if (::sigaction(SIGPIPE, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
            struct sigaction ignore = {};
            ignore.sa_handler = SIG_IGN;
            ::sigaction(SIGPIPE, &ignore, nullptr);
        }
        return true;
    }();
    (void)done;
}

// The program and its arguments as the system takes them.
std::vector<QByteArray> commandLine(const ProcessRequest &request)
{
    std::vector<QByteArray> line;
    line.push_back(QFile::encodeName(request.program));
    for (const QString &a : request.arguments)
        line.push_back(QFile::encodeName(a));
    return line;
}

// The child's standard streams: its input from `in` or nothing, its output into `out` or
// nowhere, its errors as the request says.
void connectStreams(posix_spawn_file_actions_t &actions, const ProcessRequest &request,
                    const Pipe &out, const Pipe &err, const Pipe &in)
{
    if (request.input)
        posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (request.discardOutput)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    using Errors = ProcessRequest::Errors;
    switch (request.errors) {
    case Errors::Capture: posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2); break;
    case Errors::Merge:
        if (request.discardOutput)
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        else
            posix_spawn_file_actions_adddup2(&actions, out.fd[1], 2);
        break;
    case Errors::Discard:
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        break;
    case Errors::Inherit: break;
    }
}

// Its own process group, so a time-out also ends whatever it started; signals as a
// freshly started program has them.
void startAfresh(posix_spawnattr_t &attr)
{
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK
                                        | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attr, 0);
}

// Killed children are reaped here, so that nothing waits for them.
void reapLater(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

// The child itself: started with posix_spawn, its pipes read and written without ever
// blocking. The blocking run and ChildProcess drive it, one with poll(), the other with
// socket notifiers.
class Child
{
public:
    explicit Child(ProcessRequest request)
        : m_request(std::move(request))
    {}
    ~Child() { abandon(); }

    bool spawn();

    ProcessRequest &request() { return m_request; }
    ProcessResult &result() { return m_result; }
    int outFd() const { return m_out; }
    int errFd() const { return m_err; }
    int inFd() const { return m_in; }
    int pidFd() const { return m_pidFd; }
    bool over() const { return m_over; }

    void readOut() { read(m_out, m_result.stdOut, true); }
    void readErr() { read(m_err, m_result.stdErr, false); }
    void writeIn();
    // True when the child has ended and every writer has closed its output pipes.
    bool tryReap();
    // Time is up: the group is killed and reaped elsewhere.
    void expire()
    {
        m_result.timedOut = true;
        abandon();
    }
    // Stops everything: kills the group unless the child has ended, closes the pipes.
    void abandon();
    // Waits in poll() at most waitMs for anything to do, and does it.
    void pump(int waitMs);

private:
    void read(int &fd, QByteArray &into, bool isOut);
    // After the start: the parent's ends of the pipes become the child's, non-blocking.
    void takePipes(Pipe &out, Pipe &err, Pipe &in);

    ProcessRequest m_request;
    ProcessResult m_result;
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    int m_in = -1;
    int m_pidFd = -1;
    qsizetype m_written = 0;
    bool m_exited = false; // reaped
    bool m_over = false;   // reaped and its pipes closed, or given up
};

bool Child::spawn()
{
    if (m_request.program.isEmpty())
        return false;
    std::vector<QByteArray> storage = commandLine(m_request);
    std::vector<char *> argv;
    for (QByteArray &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    using Errors = ProcessRequest::Errors;
    Pipe out, err, in;
    if (!out.open() || (m_request.errors == Errors::Capture && !err.open())
        || (m_request.input && !in.open()))
        return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    connectStreams(actions, m_request, out, err, in);
    const QByteArray folder = QFile::encodeName(m_request.workingDirectory);
    if (!folder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    startAfresh(attr);

    const int rc = ::posix_spawnp(&m_pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        m_pid = -1;
        return false;
    }
    m_result.started = true;
    takePipes(out, err, in);
    m_pidFd = int(::syscall(SYS_pidfd_open, m_pid, 0));
    return true;
}

void Child::takePipes(Pipe &out, Pipe &err, Pipe &in)
{
    if (!m_request.discardOutput)
        std::swap(m_out, out.fd[0]);
    if (m_request.errors == ProcessRequest::Errors::Capture)
        std::swap(m_err, err.fd[0]);
    if (m_request.input) {
        ignoreBrokenPipes();
        std::swap(m_in, in.fd[1]);
        if (m_request.input->isEmpty())
            closeFd(m_in);
    }
    for (int fd : {m_out, m_err, m_in})
        if (fd >= 0)
            setNonBlocking(fd);
}

void Child::read(int &fd, QByteArray &into, bool isOut)
{
    char buf[16384];
    while (fd >= 0) {
        const ssize_t got = ::read(fd, buf, sizeof(buf));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (got <= 0) {
            closeFd(fd);
            return;
        }
        const QByteArray piece(buf, int(got));
        into.append(piece);
        if (m_request.keepBytes >= 0 && into.size() > m_request.keepBytes)
            into.remove(0, into.size() - m_request.keepBytes);
        if (isOut && m_request.onOutput)
            m_request.onOutput(piece);
    }
}

void Child::writeIn()
{
    const QByteArray &input = *m_request.input;
    while (m_in >= 0 && m_written < input.size()) {
        const ssize_t put =
            ::write(m_in, input.constData() + m_written, size_t(input.size() - m_written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (put < 0) { // the child has closed its input
            closeFd(m_in);
            return;
        }
        m_written += put;
    }
    closeFd(m_in);
}

bool Child::tryReap()
{
    if (m_over)
        return true;
    if (!m_exited) {
        int status = 0;
        pid_t r;
        while ((r = ::waitpid(m_pid, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        if (r == 0)
            return false;
        m_exited = true;
        if (r == m_pid) {
            if (WIFEXITED(status))
                m_result.exitCode = WEXITSTATUS(status);
            else
                m_result.crashed = true;
        }
        closeFd(m_in);
        closeFd(m_pidFd);
    }
    // What it wrote is still in the pipes, and whatever it started in the background may
    // write more: the run ends when every writer has closed them (or its time is up).
    readOut();
    readErr();
    if (m_out >= 0 || m_err >= 0)
        return false;
    m_over = true;
    return true;
}

void Child::abandon()
{
    // The group outlives the child while anything it started still runs.
    if (m_pid > 0 && !m_over)
        ::kill(-m_pid, SIGKILL);
    if (m_pid > 0 && !m_exited) {
        ::kill(m_pid, SIGKILL);
        reapLater(m_pid);
        // The pid is the reaper's now: once reaped it may be given to another process,
        // which a second kill or wait would hit.
        m_exited = true;
    }
    m_over = true;
    closeFd(m_out);
    closeFd(m_err);
    closeFd(m_in);
    closeFd(m_pidFd);
}

void Child::pump(int waitMs)
{
    pollfd fds[4];
    int n = 0;
    for (int fd : {m_out, m_err})
        if (fd >= 0)
            fds[n++] = {fd, POLLIN, 0};
    if (m_in >= 0)
        fds[n++] = {m_in, POLLOUT, 0};
    if (m_pidFd >= 0)
        fds[n++] = {m_pidFd, POLLIN, 0};
    else if (!m_exited)
        waitMs = std::min(waitMs, ReapPollMs);
    if (::poll(fds, nfds_t(n), std::max(0, waitMs)) < 0 && errno != EINTR)
        return;
    readOut();
    readErr();
    if (m_in >= 0)
        writeIn();
    tryReap();
}

ProcessResult runProcess(const ProcessRequest &request)
{
    Child child(request);
    if (!child.spawn())
        return child.result();
    const auto deadline = Clock::now() + std::chrono::milliseconds(request.timeoutMs);
    while (!child.over()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            child.expire();
            break;
        }
        child.pump(int(left));
    }
    return child.result();
}

ProcessResult runProcess(const QString &program, const QStringList &arguments, int timeoutMs)
{
    ProcessRequest request;
    request.program = program;
    request.arguments = arguments;
    request.timeoutMs = timeoutMs;
    return runProcess(request);
}

// --- ChildProcess ---

QPointer<ChildProcess> ChildProcess::start(ProcessRequest request, QObject *owner, Done done)
{
    auto *process = new ChildProcess(std::move(request), owner, std::move(done));
    process->begin();
    return process;
}

ChildProcess::ChildProcess(ProcessRequest request, QObject *owner, Done done)
    : m_child(std::make_unique<Child>(std::move(request))),
      m_owner(owner),
      m_owned(owner != nullptr),
      m_done(std::move(done))
{
    if (owner)
        connect(owner, &QObject::destroyed, this, &ChildProcess::cancel);
    // Output goes to the caller only while its owner lives.
    if (auto &onOutput = m_child->request().onOutput) {
        onOutput = [this, forward = std::move(onOutput)](const QByteArray &piece) {
            if (!m_over && (!m_owned || m_owner))
                forward(piece);
        };
    }
}

ChildProcess::~ChildProcess() = default;

void ChildProcess::begin()
{
    if (!m_child->spawn()) {
        QTimer::singleShot(0, this, &ChildProcess::complete);
        return;
    }
    if (m_child->request().input)
        m_child->writeIn();
    watch();
    auto *deadline = new QTimer(this);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this] {
        m_child->expire();
        complete();
    });
    deadline->start(std::max(0, m_child->request().timeoutMs));
}

void ChildProcess::watch()
{
    const auto notify = [this](int fd, QSocketNotifier::Type type) {
        if (fd < 0)
            return;
        auto *notifier = new QSocketNotifier(fd, type, this);
        connect(notifier, &QSocketNotifier::activated, this, &ChildProcess::step);
    };
    notify(m_child->outFd(), QSocketNotifier::Read);
    notify(m_child->errFd(), QSocketNotifier::Read);
    notify(m_child->inFd(), QSocketNotifier::Write);
    notify(m_child->pidFd(), QSocketNotifier::Read);
    if (m_child->pidFd() < 0) {
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, &ChildProcess::step);
        poll->start(ReapPollMs);
    }
}

void ChildProcess::step()
{
    if (m_over)
        return;
    m_child->readOut();
    m_child->readErr();
    if (m_child->inFd() >= 0)
        m_child->writeIn();
    if (m_child->tryReap()) {
        complete();
        return;
    }
    // A pipe closed just now is not watched any more (its number may be reused).
    const Child &c = *m_child;
    for (QSocketNotifier *n : findChildren<QSocketNotifier *>()) {
        const int fd = int(n->socket());
        if (n->isEnabled() && fd != c.outFd() && fd != c.errFd() && fd != c.inFd()
            && fd != c.pidFd())
            n->setEnabled(false);
    }
}

void ChildProcess::stopWatching()
{
    for (QSocketNotifier *n : findChildren<QSocketNotifier *>())
        n->setEnabled(false);
    for (QTimer *t : findChildren<QTimer *>())
        t->stop();
}

void ChildProcess::complete()
{
    if (m_over)
        return;
    m_over = true;
    stopWatching();
    const Done done = std::move(m_done);
    const ProcessResult result = m_child->result();
    deleteLater();
    if (done && (!m_owned || m_owner))
        done(result);
}

void ChildProcess::cancel()
{
    if (m_over)
        return;
    m_over = true;
    m_done = nullptr;
    stopWatching();
    m_child->abandon();
    deleteLater();
}

bool ChildProcess::running() const
{
    return !m_over;
}

bool ChildProcess::waitForFinished(int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!m_over) {
        if (m_child->over()) {
            complete();
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        m_child->pump(int(left));
    }
    return true;
}

} // namespace kelva::core
