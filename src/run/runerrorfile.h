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

// Reads the file, refusing links and other users' files. Of a file longer than
// kErrorTailBytes only its last kErrorTailBytes are read, from the first line that starts
// in them: a traceback is the end of the output, and a flood of output before it must not
// fill the memory. Bytes that are not UTF-8 become U+FFFD, so a file is shown once instead
// of being retried for ever; "\r\n" and "\r" read as "\n". Nothing when it cannot be read.
std::optional<QString> readRunErrorFile(const QString &path);
constexpr qint64 kErrorTailBytes = 256 * 1024;

// The end marker beside a run error file: the shipped Run templates create it once the
// program has ended and its error output is closed, so the file can be taken whole at once.
QString runEndMarkerFor(const QString &errorFile);
// True when the marker stands beside the file as a plain file of this user.
bool runEndMarked(const QString &errorFile);

// True when the text is an interrupted run (Ctrl+C): it ends in "^C", or its last line is
// Python's KeyboardInterrupt.
bool isInterruptedRun(const QString &text);

} // namespace kelva::run
