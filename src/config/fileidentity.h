#pragma once

#include <QByteArray>

#include <ctime>
#include <optional>

#include <sys/types.h>

namespace kelva::config {

// What stat() tells of a file, to notice that it changed on disk: a write replaces the
// settings file through a rename (a new inode), an edit by hand changes its times and
// size.
struct FileIdentity
{
    QByteArray path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity &o) const;
    bool operator!=(const FileIdentity &o) const { return !(*this == o); }
    // The later of the two file times, in whole seconds.
    time_t lastChange() const;

    // Nothing for a path that is not a regular file.
    static std::optional<FileIdentity> of(const QByteArray &path);
};

// File times move in coarse steps, so two writes of the same size in one step look
// alike: what was read within this many seconds of the file's last change is read again.
constexpr time_t kSettleSeconds = 2;

// The wall clock in whole seconds, as file times count.
time_t secondsNow();

} // namespace kelva::config
