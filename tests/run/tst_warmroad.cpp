#include "core/process.h"
#include "run/typecheckjob.h"
#include "run/warmchecker.h"
#include "runtestkit.h"
#include "support/testenv.h"

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <memory>

using namespace kelva::run;
using kelva::runtest::checkerRecord;
using kelva::runtest::checkerReport;

// A Run's check through the warm checker: whatever the server does wrong, the one-shot
// checker answers, and a server that died or hung is replaced.
class TestWarmRoad : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        if (QStandardPaths::findExecutable("node").isEmpty())
            QSKIP("no node");
        m_folder = std::make_unique<kelva::test::ProgramFolder>(false);
        m_warm = kelva::runtest::startFakeServer(m_folder->path());
        QVERIFY(m_warm);
        QVERIFY(m_work.isValid());
        m_file = m_work.filePath("prog.py");
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x = 1\n");
        f.close();
        m_folder->write(
            "Bin/report.json",
            checkerReport(checkerRecord(m_file.toUtf8(), "error", "tek seferlik", 0), 1));
        QString dir = m_folder->path();
        dir.chop(1);
        m_setup = {dir, QStringLiteral("pyright-linux")};
    }
    void cleanup()
    {
        m_warm.reset();
        m_folder.reset();
    }

    // Which checker's findings are shown, and what became of the server.
    void whoAnswers_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("serverKept");
        QTest::newRow("the server answers") << QByteArray("ok") << "sunucu" << true;
        QTest::newRow("findings of the wrong type")
            << QByteArray("wrong") << "tek seferlik" << true;
        QTest::newRow("a stopped server") << QByteArray("stop") << "tek seferlik" << false;
    }
    void whoAnswers()
    {
        QFETCH(QByteArray, mode);
        QFETCH(QString, shown);
        QFETCH(bool, serverKept);
        if (mode == "stop")
            signalServer(SIGSTOP);
        else
            setMode(mode);
        QElapsedTimer clock;
        clock.start();
        const Check check = runCheck();
        QVERIFY(!check.failed);
        QVERIFY2(check.report.contains(shown.toUtf8()), check.report.constData());
        // The one-shot checker takes over within the server's second.
        QVERIFY2(clock.elapsed() < TypeCheckJob::kWarmAnswerMs + 3000,
                 qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(m_warm->ready(), serverKept);
    }

    // A server that died is started again by the next Run's check, and answers the Runs
    // after it; one that keeps dying waits longer each time before it is started again.
    void aDeadServerIsStartedAgain()
    {
        signalServer(SIGKILL);
        QTRY_VERIFY(!m_warm->ready());
        QVERIFY(runCheck().report.contains("tek seferlik"));
        QTest::qWait(WarmChecker::kFirstRestartMs);
        QVERIFY(runCheck().report.contains("tek seferlik"));
        QTRY_VERIFY_WITH_TIMEOUT(m_warm->ready(), 10000);
        QCOMPARE(starts(), 2);
        QVERIFY(runCheck().report.contains("sunucu"));

        // Two deaths in a row before an answer: the next start waits twice the first.
        signalServer(SIGKILL);
        QTRY_VERIFY(!m_warm->ready());
        QTest::qWait(WarmChecker::kFirstRestartMs + 200);
        runCheck();
        QTRY_VERIFY_WITH_TIMEOUT(m_warm->ready(), 10000);
        signalServer(SIGKILL);
        QTRY_VERIFY(!m_warm->ready());
        QTest::qWait(WarmChecker::kFirstRestartMs + 200);
        runCheck();
        QCOMPARE(starts(), 3);
        QTest::qWait(WarmChecker::kFirstRestartMs);
        runCheck();
        QTRY_VERIFY_WITH_TIMEOUT(m_warm->ready(), 10000);
        QCOMPARE(starts(), 4);
    }

    // The findings of a tab's text, once the server has given them, answer the Runs of
    // that text at once while nothing they depend on has changed; otherwise the server is
    // asked (here it answers nothing any more).
    void findingsOfATextAreAskedOnce_data()
    {
        QTest::addColumn<QString>("since");
        QTest::addColumn<bool>("asked");
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("the saved text differs") << "saved" << true;
        QTest::newRow("another tab told") << "tab" << true;
        QTest::newRow("another tab closed") << "closed" << true;
        QTest::newRow("a module of the folder changed") << "module" << true;
    }
    void findingsOfATextAreAskedOnce()
    {
        QFETCH(QString, since);
        QFETCH(bool, asked);
        const QString module = m_work.filePath("modul.py");
        const QString other = m_work.filePath("diger.py");
        QFile moduleFile(module);
        QVERIFY(moduleFile.open(QIODevice::WriteOnly));
        moduleFile.write("y = 1\n");
        moduleFile.close();
        m_warm->openDocument(other, "z = 1\n");
        m_warm->openDocument(m_file, "x = 1\n");
        QCOMPARE(warmCheck("x = 1\n"), QByteArray("sunucu"));
        setMode("silent");
        QByteArray saved = "x = 1\n";
        if (since == "saved")
            saved = "x = 2\n";
        else if (since == "tab")
            m_warm->openDocument(other, "z = 2\n");
        else if (since == "closed")
            m_warm->closeDocument(other);
        else if (since == "module")
            QVERIFY(setModified(module, QDateTime::currentDateTime().addSecs(5)));
        QCOMPARE(warmCheck(saved), asked ? QByteArray() : QByteArray("sunucu"));
    }

private:
    // The warm checker's answer to a Run's check of the file with `text`: the message of its
    // one finding, empty for no answer.
    QByteArray warmCheck(const QByteArray &text)
    {
        std::optional<QByteArray> report;
        bool done = false;
        m_warm->check(m_file, text, 500, [&](std::optional<QByteArray> r) {
            report = r;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            qWarning("the check did not answer");
        if (!report)
            return QByteArray();
        const int at = report->indexOf("\"message\":\"");
        return at < 0 ? QByteArray("?") : report->mid(at + 11).split('"').front();
    }
    static bool setModified(const QString &path, const QDateTime &time)
    {
        QFile f(path);
        return f.open(QIODevice::ReadWrite)
               && f.setFileTime(time, QFileDevice::FileModificationTime);
    }
    struct Check
    {
        bool failed = true;
        QByteArray report;
    };
    Check runCheck()
    {
        Check check;
        bool done = false;
        TypeCheckJob job(m_setup, m_file, 10000, [&](const QByteArray &report) {
            check.report = report;
            return true;
        });
        job.setWarmChecker(m_warm.get());
        connect(&job, &TypeCheckJob::finished, [&](bool failed) {
            check.failed = failed;
            done = true;
        });
        job.start();
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            qWarning("the check did not finish");
        return check;
    }
    void setMode(const QByteArray &mode) { m_folder->write("Bin/pyright/mode", mode); }
    int starts() const { return m_folder->read("Bin/pyright/starts").count('\n'); }
    void signalServer(int sig)
    {
        const QByteArray pids =
            kelva::core::runProcess("pgrep", {"-P", QString::number(getpid()), "-f", "langserver"},
                                    5000)
                .stdOut;
        for (const QByteArray &pid : pids.split('\n'))
            if (pid.toInt() > 0)
                kill(pid.toInt(), sig);
    }

    std::unique_ptr<kelva::test::ProgramFolder> m_folder;
    std::unique_ptr<WarmChecker> m_warm;
    QTemporaryDir m_work;
    QString m_file;
    CheckerSetup m_setup;
};

QTEST_MAIN(TestWarmRoad)
#include "tst_warmroad.moc"
