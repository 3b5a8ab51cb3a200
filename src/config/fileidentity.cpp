/*
 * Turns one stat() result into a comparable value, so a caller can tell whether a file changed
 * without reading it.
 */
#include "config/fileidentity.h"

#include <algorithm>

#include <sys/stat.h>

namespace kelva::config {

bool FileIdentity::operator==(const FileIdentity &o) const
{
    // Nanoseconds count too, so same-size rewrites within one second can still differ.
    return path == o.path && device == o.device && inode == o.inode && size == o.size
           && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
           && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
}

time_t FileIdentity::lastChange() const
{
    // The modification time can be set back, so the later stamp wins: 100 and 160 give 160.
    return std::max(modified.tv_sec, changed.tv_sec);
}

std::optional<FileIdentity> FileIdentity::of(const QByteArray &path)
{
    struct stat st;
    // Symbolic links are followed; a directory or a failed stat() gives no identity.
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    FileIdentity id;
    id.path = path;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modified = st.st_mtim;
    id.changed = st.st_ctim;
    return id;
}

time_t secondsNow()
{
    // Wall-clock time, to be comparable with file timestamps.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

} // namespace kelva::config
