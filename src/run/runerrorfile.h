#pragma once

#include <QString>

#include <optional>

namespace kelva::run {

// What the poll needs to see that the run error file has stopped growing.
struct FileStamp
{
    qint64 size = 0;
    qint64 mtimeNs = 0;
    quint64 inode = 0;

    bool operator==(const FileStamp &o) const
    {
        return size == o.size && mtimeNs == o.mtimeNs && inode == o.inode;
    }
    bool operator!=(const FileStamp &o) const { return !(*this == o); }
};

// The run error file as a reader may take it: a regular file (not a symbolic link) that
// belongs to this user. Anything else counts as absent.
std::optional<FileStamp> runErrorFileStamp(const QString &path);

// Reads the whole file, refusing links and other users' files. Bytes that are not UTF-8
// become U+FFFD, so a file is shown once instead of being retried for ever; "\r\n" and
// "\r" read as "\n". Nothing when it cannot be read.
std::optional<QString> readRunErrorFile(const QString &path);

// True when the text is an interrupted run (Ctrl+C): it ends in "^C", or its last line is
// Python's KeyboardInterrupt.
bool isInterruptedRun(const QString &text);

} // namespace kelva::run
