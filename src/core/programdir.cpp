#include "core/programdir.h"

#include <climits>
#include <mutex>
#include <unistd.h>

namespace kelva::core {

namespace {
std::mutex g_mutex;
std::string g_override;

std::string withSlash(std::string dir)
{
    if (dir.empty() || dir.back() != '/')
        dir.push_back('/');
    return dir;
}
} // namespace

std::string programDir()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_override.empty())
            return g_override;
    }
    // The executable does not move while it runs: it is looked up once. Every settings
    // lookup asks for it.
    static const std::string own = [] {
        char buf[PATH_MAX];
        const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
        if (n <= 0)
            return std::string("./");
        const std::string exe(buf, static_cast<size_t>(n));
        const auto slash = exe.rfind('/');
        return withSlash(slash == std::string::npos ? std::string(".") : exe.substr(0, slash));
    }();
    return own;
}

void setProgramDirForTests(const std::string &dir)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_override = dir.empty() ? std::string() : withSlash(dir);
}

} // namespace kelva::core
