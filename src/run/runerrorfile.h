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
// True when a Run template marks the end of the run (it names the marker's file): its
// error file is then taken at the marker only.
bool templateMarksEnd(const QString &runTemplate);

// The program's exit status beside a run error file, which the shipped Run templates write
// before the end marker. Nothing when there is none (an older or a user's own template).
QString runStatusFileFor(const QString &errorFile);
std::optional<int> runExitStatus(const QString &errorFile);

// True when the text has the shape of a Python error report: the header "Traceback (most
// recent call last):", a frame line `File "...", line N`, or a whole last line that names
// an exception ("ValueError: ..."). A prompt of input(), which ends without a line end,
// has none of them, whatever words it holds.
bool hasTracebackShape(const QString &text);

// The error of a finished run, out of all it wrote to its error output: with a traceback,
// the traceback alone, from its header (or first frame) to its exception line; the prompts
// of input() before it (on its own line too), warnings and any other output around it are
// left out. With the exit status known: nothing for a program that ended with 0, and the
// whole text for a failing one without a traceback (a shell that could not start it).
// With the status unknown: nothing for a text without a traceback's shape.
std::optional<QString> finishedRunError(const QString &text, std::optional<int> exitStatus);

// True when the text is an interrupted run (Ctrl+C): it ends in "^C", or its last line is
// Python's KeyboardInterrupt.
bool isInterruptedRun(const QString &text);

} // namespace kelva::run
