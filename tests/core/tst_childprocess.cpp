/*
 * Runs real sh commands through ChildProcess::start() and checks the ProcessResult that reaches
 * the callback, or that no callback comes. Tests build a request, start it and then spin the event
 * loop with the QTRY macros until the callback has filled an optional, so locals captured by
 * reference must outlive the run. Where a whole process group has to die, a file lock held by a
 * descendant is the evidence: the test first makes sure the lock was taken, then waits until it is
 * free.
 */
#include "core/process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

using kelva::core::ChildProcess;
using kelva::core::ProcessRequest;
using kelva::core::ProcessResult;
using Errors = kelva::core::ProcessRequest::Errors;

// QTest columns and QFETCH carry values through the metatype system, which needs this declaration
// at global scope, ahead of the data functions that use the type.
Q_DECLARE_METATYPE(Errors)

namespace {

// The script travels as one argument after -c, so the shell alone splits and expands it. The
// default limit of 10 s is longer than the 5 s a plain QTRY_VERIFY waits, so a hanging run fails
// the test before it could pass for a time-out.
ProcessRequest shell(const QString &script, int timeoutMs = 10000)
{
    ProcessRequest r;
    r.program = "sh";
    r.arguments = QStringList{"-c", script};
    r.timeoutMs = timeoutMs;
    return r;
}

// Somebody holds the lock on the file. A process gives its locks up as it dies, zombie or
// not, which neither pid reuse nor another process table can fake.
bool locked(const QString &file)
{
    // A flock belongs to the open file description, so this separate open conflicts with any other
    // holder. O_CLOEXEC keeps the descriptor out of children started meanwhile, which would
    // otherwise hold the lock on.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    // A missing file counts as unlocked, so a false answer proves a death only after the lock is
    // known to have been held.
    if (fd < 0)
        return false;
    // When the lock is free, this call takes it for a moment and the close gives it back.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

} // namespace

class TestChildProcess : public QObject
{
    Q_OBJECT

private slots:
    void resultOfARun_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<Errors>("errors");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");

        const QString both = "printf a; printf b >&2; printf c; exit 3";
        // Exit code 3 with crashed still false shows that a failing exit is not treated as a
        // crash.
        QTest::newRow("apart") << both << Errors::Capture << QByteArray() << 3 << QByteArray("ac")
                               << QByteArray("b");
        // The b must land between a and c, which is certain only if both streams write to the same
        // pipe.
        QTest::newRow("merged") << "printf a; printf b >&2; printf c" << Errors::Merge
                                << QByteArray() << 0 << QByteArray("abc") << QByteArray();
        QTest::newRow("discarded")
            << both << Errors::Discard << QByteArray() << 3 << QByteArray("ac") << QByteArray();
        QTest::newRow("input") << "tr a-z A-Z" << Errors::Capture << QByteArray("kelva\n") << 0
                               << QByteArray("KELVA\n") << QByteArray();
        // What it leaves running in the background still writes into the result.
        QTest::newRow("background writer")
            << "(sleep 0.3; echo late; echo err >&2) & echo early" << Errors::Capture
            << QByteArray() << 0 << QByteArray("early\nlate\n") << QByteArray("err\n");
        // cat returns only at end of file, so an input left open would hang this row instead of
        // printing "end".
        QTest::newRow("no input means end of file at once")
            << "cat; echo end" << Errors::Capture << QByteArray() << 0 << QByteArray("end\n")
            << QByteArray();
    }

    void resultOfARun()
    {
        QFETCH(QString, script);
        QFETCH(Errors, errors);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);

        ProcessRequest request = shell(script);
        request.errors = errors;
        // Rows with empty input leave the field untouched, so they exercise the request's default
        // rather than an explicitly empty input.
        if (!input.isEmpty())
            request.input = input;
        // The optional tells "not called back yet" apart from a result whose fields happen to be
        // defaults.
        std::optional<ProcessResult> result;
        ChildProcess::start(request, nullptr, [&](const ProcessResult &r) { result = r; });
        QTRY_VERIFY(result);
        QVERIFY(result->started);
        QVERIFY(!result->timedOut);
        QVERIFY(!result->crashed);
        QCOMPARE(result->exitCode, exitCode);
        QTEST(result->stdOut, "out");
        QTEST(result->stdErr, "err");
    }

    void runsInTheFolderGiven()
    {
        QTemporaryDir dir;
        // -P prints the physical path with symbolic links resolved, which is why the expected side
        // uses the canonical path of the temporary folder.
        ProcessRequest request = shell("pwd -P");
        request.workingDirectory = dir.path();
        std::optional<ProcessResult> result;
        ChildProcess::start(request, nullptr, [&](const ProcessResult &r) { result = r; });
        QTRY_VERIFY(result);
        QCOMPARE(result->outText().trimmed(), QFileInfo(dir.path()).canonicalFilePath());
    }

    void signalIsACrash()
    {
        std::optional<ProcessResult> result;
        // $$ is the shell's own pid, so the started process itself dies of the signal rather than
        // reporting a child's death as an exit code.
        ChildProcess::start(shell("kill -9 $$"), nullptr,
                            [&](const ProcessResult &r) { result = r; });
        QTRY_VERIFY(result);
        QVERIFY(result->started);
        QVERIFY(result->crashed);
        QVERIFY(!result->succeeded());
    }

    // More than a pipe holds, in and out at once: neither side may stall the other.
    void outputLargerThanAPipe()
    {
        QByteArray input;
        // Numbered lines make a lost, repeated or reordered piece visible, which a run of equal
        // bytes would hide.
        for (int i = 0; input.size() < 3 * 1024 * 1024; ++i)
            input += QByteArray::number(i) + '\n';
        // tee copies its input to both streams, so over 3 MiB go in and twice that comes out.
        // Unless input and both outputs are served side by side, one full pipe blocks tee and
        // everything stops.
        ProcessRequest request = shell("tee /dev/stderr");
        request.input = input;
        QByteArray streamed;
        // Both streams carry the same bytes, so a streamed copy equal to the input also shows that
        // onOutput receives standard output only.
        request.onOutput = [&](const QByteArray &piece) { streamed += piece; };
        std::optional<ProcessResult> result;
        ChildProcess::start(request, nullptr, [&](const ProcessResult &r) { result = r; });
        QTRY_VERIFY_WITH_TIMEOUT(result, 20000);
        QVERIFY(result->succeeded());
        QCOMPARE(result->stdOut.size(), input.size());
        QVERIFY(result->stdOut == input);
        QVERIFY(result->stdErr == input);
        QVERIFY(streamed == input);
    }

    void keepsOnlyTheTailWhenAsked()
    {
        ProcessRequest request = shell("seq 1 20000; seq 1 20000 >&2");
        // The limit holds for each stream on its own. The last two lines, "19999\n20000\n", are
        // exactly 12 bytes; the expected literal has 13 with its leading newline, which right(12)
        // drops.
        request.keepBytes = 12;
        QByteArray streamed;
        request.onOutput = [&](const QByteArray &piece) { streamed += piece; };
        std::optional<ProcessResult> result;
        ChildProcess::start(request, nullptr, [&](const ProcessResult &r) { result = r; });
        QTRY_VERIFY(result);
        QCOMPARE(result->stdOut, QByteArray("\n19999\n20000\n").right(12));
        QCOMPARE(result->stdErr, result->stdOut);
        // The pieces still run from the first line to the last: keepBytes trims the stored result,
        // not what onOutput sees.
        QVERIFY(streamed.endsWith("19999\n20000\n"));
        QVERIFY(streamed.startsWith("1\n2\n3\n"));
    }

    void missingProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("folder");
        QTest::newRow("path") << "/nonexistent/python3" << QString();
        QTest::newRow("name") << "no-such-program-here" << QString();
        QTest::newRow("empty") << QString() << QString();
        // The program exists here, so only the working folder can make the start fail.
        QTest::newRow("folder missing") << "true"
                                        << "/nonexistent/folder";
    }

    void missingProgram()
    {
        QFETCH(QString, program);
        QFETCH(QString, folder);
        ProcessRequest request;
        request.program = program;
        request.workingDirectory = folder;
        std::optional<ProcessResult> result;
        ChildProcess::start(request, nullptr, [&](const ProcessResult &r) { result = r; });
        // Even a start that fails at once is reported later from the event loop, so a caller can
        // store what start() returns before its callback runs.
        QVERIFY2(!result, "called back before start() returned");
        QTRY_VERIFY(result);
        QVERIFY(!result->started);
        QVERIFY(!result->succeeded());
    }

    // The shell's child keeps the pipes open and would outlive a kill of the shell alone.
    void timeOutKillsTheWholeGroup()
    {
        QTemporaryDir dir;
        const QString lock = dir.filePath("grandchild");
        const QString marker = dir.filePath("late");
        QElapsedTimer clock;
        // Started before the child, so the measured time can't come out shorter than the run.
        clock.start();
        std::optional<ProcessResult> result;
        ChildProcess::start(
            shell(QString("flock %1 -c 'sleep 2; touch %2' & "
                          "until [ -s %1.up ]; do flock -n %1 true || echo > %1.up; done; "
                          "sleep 30")
                      .arg(lock, marker),
                  1500),
            nullptr, [&](const ProcessResult &r) { result = r; });
        // The background flock holds the lock for 2 s and then creates the marker. The loop probes
        // the lock until a probe fails, and then writes a newline to the .up file, which ends the
        // loop. The limit of 1500 ms thus falls while the grandchild still sleeps and the shell is
        // in its sleep of 30 s.
        QTRY_VERIFY(result);
        QVERIFY(clock.elapsed() < 3000);
        QVERIFY(result->started);
        QVERIFY(result->timedOut);
        QVERIFY(!result->succeeded());
        // The .up file proves the lock was once held; without it the next check would also pass
        // for a grandchild that never ran.
        QVERIFY(QFile::exists(lock + ".up"));
        // This wait must come before the marker check. A surviving grandchild would release the
        // lock only after touching the marker, so a free lock makes the marker's absence final.
        QTRY_VERIFY_WITH_TIMEOUT(!locked(lock), 20000);
        QVERIFY(!QFile::exists(marker));
    }

    // Cancelled, or its owner destroyed: nobody is called back, and the group is killed.
    void endedEarly_data()
    {
        QTest::addColumn<bool>("byOwner");
        QTest::newRow("cancel") << false;
        QTest::newRow("owner destroyed") << true;
    }

    void endedEarly()
    {
        QFETCH(bool, byOwner);
        QTemporaryDir dir;
        const QString lock = dir.filePath("lock");
        auto *owner = new QObject;
        bool called = false;
        // flock keeps the lock while its command runs, and the command inherits the locked
        // descriptor, so the lock is freed only when both are gone. "ready" is printed once the
        // lock is held.
        ProcessRequest request =
            shell(QString("exec flock %1 sh -c 'echo ready; exec sleep 30'").arg(lock));
        bool ready = false;
        request.onOutput = [&](const QByteArray &) { ready = true; };
        // The QPointer turns null when the run object is destroyed, which is how the test sees it
        // clean itself up without deleting it.
        QPointer<ChildProcess> run =
            ChildProcess::start(request, owner, [&](const ProcessResult &) { called = true; });
        QTRY_VERIFY(ready);
        QVERIFY(locked(lock));
        if (byOwner)
            delete owner;
        else
            run->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(!locked(lock), 20000);
        QTRY_VERIFY(!run);
        // Checked after both waits, which have spun the event loop and so given a stray callback
        // its chance to arrive.
        QVERIFY(!called);
        if (!byOwner)
            delete owner;
    }

    void ownerAliveIsCalledBack()
    {
        QObject owner;
        std::optional<ProcessResult> result;
        ChildProcess::start(shell("echo hi"), &owner, [&](const ProcessResult &r) { result = r; });
        QTRY_VERIFY(result);
        QCOMPARE(result->stdOut, QByteArray("hi\n"));
    }

    // At the application's exit no event loop runs: the blocking wait finishes the run.
    void waitsWithoutAnEventLoop()
    {
        std::optional<ProcessResult> result;
        QPointer<ChildProcess> run = ChildProcess::start(
            shell("sleep 0.2; echo done"), nullptr, [&](const ProcessResult &r) { result = r; });
        // The callback has to run inside this call: the next check looks at the result without
        // returning to an event loop.
        QVERIFY(run->waitForFinished(10000));
        QVERIFY(result);
        QCOMPARE(result->stdOut, QByteArray("done\n"));

        QPointer<ChildProcess> slow =
            ChildProcess::start(shell("exec sleep 30"), nullptr, [&](const ProcessResult &) {});
        // Running out of time returns false but does not end the run, so the object is still there
        // to be cancelled.
        QVERIFY(!slow->waitForFinished(100));
        slow->cancel();
        QTRY_VERIFY(!slow);
    }
};

// The runs need an event loop but no display, so a core application is enough.
QTEST_GUILESS_MAIN(TestChildProcess)
#include "tst_childprocess.moc"
