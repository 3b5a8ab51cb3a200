#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kelva::core {

struct ProcessResult
{
    bool started = false;  // false: the program could not be started at all
    bool timedOut = false; // killed (with its process group) when the time-out passed
    int exitCode = -1;     // valid when started, not timed out and not killed by a signal
    bool crashed = false;  // ended by a signal
    QByteArray stdOut;
    QByteArray stdErr;

    bool succeeded() const { return started && !timedOut && !crashed && exitCode == 0; }
    // The outputs decoded as UTF-8; bad bytes become U+FFFD instead of failing.
    QString outText() const { return QString::fromUtf8(stdOut); }
    QString errText() const { return QString::fromUtf8(stdErr); }
};

// Runs a program directly (no shell; the name is looked up on PATH), with standard input
// from /dev/null, and waits for it at most timeoutMs. Both outputs are captured.
//
// Needs no QCoreApplication and no event loop: safe before QApplication exists and on
// any thread.
ProcessResult runProcess(const QString &program, const QStringList &arguments, int timeoutMs);

} // namespace kelva::core
