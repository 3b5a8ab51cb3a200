/*
 * Checks how a failing handler is reported: one line on standard output and one entry in the log
 * of the program folder. Before each test init() points the program at a temporary folder without
 * a log, and cleanup() takes that setting back. The tests then make a guarded body throw or call
 * reportFailure() directly, and compare the captured output with the log read from disk.
 */
#include "core/programdir.h"
#include "core/report.h"
#include "support/capturedstdout.h"

#include <QtTest>

#include <stdexcept>

// A category of its own, so that switching it off silences none of the program's areas.
Q_LOGGING_CATEGORY(lcQuiet, "kelva.quiet")

using kelva::test::CapturedStdout;

namespace {

// A log that does not exist reads as empty, so "nothing was logged" needs no file to be present.
QByteArray readLog()
{
    QFile f(kelva::core::failureLogPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_program;

private slots:
    // Qt Test calls this before each row as well as each plain test, so an entry from an earlier
    // row cannot reach the next one's log.
    void init()
    {
        QDir(m_program.path() + "/Log").removeRecursively();
        kelva::core::setProgramDirForTests((m_program.path() + '/').toStdString());
    }
    void cleanup() { kelva::core::setProgramDirForTests({}); }

    // A failure at a handler's edge: printed in its area's words, and kept in the program
    // folder's log with its time and area, so that a teacher has something to send.
    void guardReportsAndStops_data()
    {
        // An index into the guards array of guardReportsAndStops(); the order there and the
        // numbers in the rows must agree.
        QTest::addColumn<int>("guard");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("category");
        QTest::newRow("editor") << 0 << "key press" << true
                                << "editor error (key press): hata.txt okunamadı"
                                << "kelva.editor";
        QTest::newRow("window") << 1 << "run" << true << "error run: hata.txt okunamadı"
                                << "kelva.window";
        QTest::newRow("chat panel") << 2 << "send" << true << "chat panel send: hata.txt okunamadı"
                                    << "kelva.chat";
        QTest::newRow("name dialog, one prefix for every body")
            << 3 << "rename" << true << "EnterDialog Error: hata.txt okunamadı"
            << "kelva.widgets";
        // The body throws an int, which carries no message, so a fixed text takes its place.
        QTest::newRow("not a std::exception")
            << 1 << "close" << false << "error close: unknown failure"
            << "kelva.window";
    }
    void guardReportsAndStops()
    {
        static const kelva::core::Guard guards[] = {
            kelva::core::editorGuard, kelva::core::windowGuard, kelva::core::chatPanelGuard,
            kelva::core::enterDialogGuard};
        QFETCH(int, guard);
        QFETCH(QString, body);
        QFETCH(bool, standard);
        QFETCH(QString, line);
        QFETCH(QString, category);
        bool after = false;
        CapturedStdout out;
        const QByteArray name = body.toUtf8();
        const bool ran = kelva::core::guarded(guards[guard], name.constData(), [&] {
            if (standard)
                throw std::runtime_error("hata.txt okunamadı");
            throw 42;
            after = true;
        });
        QVERIFY(!ran);
        QVERIFY(!after);
        QCOMPARE(out.text(), line + '\n');
        const QString log = QString::fromUtf8(readLog());
        // The pattern is tied to both ends of the log, so a second entry would not match. The line
        // and category are escaped because they hold dots and parentheses, as in "(key press)".
        QVERIFY2(log.contains(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d \\["
                                                 + QRegularExpression::escape(category) + "\\] "
                                                 + QRegularExpression::escape(line) + "\n$")),
                 qPrintable(log));
        QVERIFY(kelva::core::guarded(guards[guard], "x", [] {}));
        QCOMPARE(readLog(), log.toUtf8()); // a body that ends well reports nothing
    }

    void switchedOffAreaLogsNothing()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("kelva.quiet=false"));
        CapturedStdout out;
        kelva::core::reportFailure(lcQuiet, QStringLiteral("gizli"));
        // The rules are global to the process, so they are reset before a failing check can leave
        // the function.
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(out.text(), QString());
        QVERIFY(readLog().isEmpty());
    }

    // Past its limit the log is kept once as kelva.log.1 and begun anew.
    void logStaysBounded()
    {
        const QString path = kelva::core::failureLogPath();
        // init() has removed the Log folder, so it must be made before a file can be written
        // there.
        QDir().mkpath(QFileInfo(path).absolutePath());
        {
            // The inner block closes the file, so all 1048586 bytes, ten more than 1 MiB, are on
            // disk before the next report looks at the log.
            QFile big(path);
            QVERIFY(big.open(QIODevice::WriteOnly));
            big.write(QByteArray((1 << 20) + 10, 'x'));
        }
        CapturedStdout out;
        kelva::core::reportFailure(lcKelva, QStringLiteral("yeni"));
        // The unchanged size shows that the old log was moved whole and that the new entry went
        // into the new file.
        QCOMPARE(QFileInfo(path + ".1").size(), qint64((1 << 20) + 10));
        QVERIFY(readLog().endsWith("[kelva] yeni\n"));
        QVERIFY(QFileInfo(path).size() < 100);
    }

    // A folder that takes no log still gets the printed line, and nothing throws.
    void unwritableLogStillPrints()
    {
        // A plain file takes the place of the Log folder, so no log can be opened below it,
        // whatever rights the user has.
        QFile blocker(m_program.path() + "/Log");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        CapturedStdout out;
        kelva::core::reportFailure(lcKelva, QStringLiteral("yine de"));
        QCOMPARE(out.text(), QString("yine de\n"));
        // init() clears Log as a folder and would leave this plain file standing in the way of
        // later tests.
        QVERIFY(QFile::remove(m_program.path() + "/Log"));
    }
};

QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
