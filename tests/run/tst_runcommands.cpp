#include "config/configuration.h"
#include "core/ownenvironment.h"
#include "core/tempdir.h"
#include "fakerunhost.h"
#include "run/errorconsole.h"
#include "run/erroroutputstodb.h"
#include "run/runcommands.h"
#include "run/runerrorfile.h"
#include "run/runthread.h"
#include "run/toneplayer.h"
#include "run/writelog.h"
#include "runroad.h"
#include "runtestkit.h"
#include "support/fixturesettings.h"
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace kelva::run;
using kelva::config::Configuration;
using kelva::runtest::checkerRecord;
using kelva::runtest::checkerReport;
using kelva::runtest::FakeRunHost;
using kelva::runtest::queryRows;

namespace {

struct SilentTone : TonePlayer
{
    void play(const QString &) override {}
};

// Runs the program right in the shell, its error output into the run error file.
const char *const kDirectTemplate = "{1} {0} 2>\"$KELVA_RUN_DIR/hata.txt\"";

// The same, marking the end of the output as the shipped templates do.
const char *const kMarkedTemplate =
    "{{ {1} {0} 2>\"$KELVA_RUN_DIR/hata.txt\"; }}; : > \"$KELVA_RUN_DIR/hata.bitti\"";

const QString kDivision = QStringLiteral("x = 1\nprint(x / 0)\n");

} // namespace

// The Run road without a terminal: the template runs python3 in the shell itself, which
// leaves a real traceback in the run error file.
class TestRunCommands : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_road.setUp(&m_tone);
        setTemplate(kDirectTemplate);
        QCOMPARE(m_commands->runErrorFile, m_runDir->filePath("hata.txt"));
    }
    void cleanup() { m_road.tearDown(); }

    void runtimeErrorReachesConsoleLogsAndChat_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << kDirectTemplate << "prog.py";
        QTest::newRow("file only") << "/usr/bin/python3 {} 2>\"$KELVA_RUN_DIR/hata.txt\""
                                   << "prog.py";
        QTest::newRow("blank") << kDirectTemplate << "my prog.py";
        QTest::newRow("semicolon") << kDirectTemplate << "a;touch pwned;.py";
        QTest::newRow("substitution") << kDirectTemplate << "$(touch pwned).py";
        QTest::newRow("quotes") << kDirectTemplate << "it's \"q\" `touch pwned`.py";
    }
    void runtimeErrorReachesConsoleLogsAndChat()
    {
        QFETCH(QString, templ);
        QFETCH(QString, name);
        setTemplate(templ);
        m_host.chatOn = true;
        const QString file = program(name, kDivision);

        m_commands->run();
        QVERIFY(m_commands->isRun);
        QTRY_VERIFY_WITH_TIMEOUT(!m_commands->polling(), 10000);
        QCOMPARE(m_log->cmdControl, int(writeLog::NoErrors));

        QCOMPARE(m_console->tableWidget->rowCount(), 1);
        QVERIFY2(m_console->tableWidget->item(0, 1)->text().contains("sıfıra"),
                 qPrintable(m_console->tableWidget->item(0, 1)->text()));
        QCOMPARE(m_console->tableWidget->item(0, 3)->text(), QString("2"));
        QVERIFY(!QFile::exists(m_commands->runErrorFile));
        m_log->errorLog.waitForWrites();
        const auto rows = queryRows(m_folder->file("Config/errors.db"), "SELECT file FROM error");
        QVERIFY(!rows.empty());
        QCOMPARE(rows.front().at(0).toString(), file);

        QCOMPARE(int(m_host.records.size()), 2);
        QCOMPARE(m_host.records[0].action, QString("Eylem: Çalıştır"));
        QCOMPARE(m_host.records[0].file, file);
        QCOMPARE(m_host.records[1].action, QString("Hata"));
        const auto grid = *m_host.records[1].grid;
        QCOMPARE(QString::fromStdString(grid["hata_1"]["satir"].get<std::string>()), QString("2"));
        QCOMPARE(QString::fromStdString(grid["hata_1"]["dosya"].get<std::string>()), file);

        QCOMPARE(int(m_host.handOffs.size()), 1);
        QCOMPARE(m_host.handOffs[0].first, m_console->message());
        QCOMPARE(m_host.handOffs[0].second, QStringList({"x = 1", "print(x / 0)", ""}));
        QCOMPARE(m_host.robotHidden, 1);
        QVERIFY(!QFile::exists(m_work->filePath("pwned")) && !QFile::exists("pwned"));
    }

    void typeErrorsGoToTheChatAtOnce()
    {
        m_host.chatOn = true;
        const QString file = program("prog.py", kDivision);
        m_folder->write("Bin/report.json",
                        checkerReport(checkerRecord(file.toUtf8(), "error", "tip hatası", 0), 1));
        m_commands->run();
        QTRY_VERIFY(!m_commands->checking());
        QCOMPARE(m_log->cmdControl, int(writeLog::ErrorsShown));
        QVERIFY(m_commands->styntaxError);
        QTRY_COMPARE_WITH_TIMEOUT(int(m_host.handOffs.size()), 1, 2000);
        QVERIFY(!m_commands->polling());
        // The findings go at once; the program's own error, when it is in by then, is the
        // first the assistant explains.
        const DiagnosticList &handed = *m_host.handOffs[0].first;
        QCOMPARE(handed.back().message, QString("tip hatası"));
        if (handed.size() > 1)
            QVERIFY2(handed.front().message.contains("sıfıra"), qPrintable(handed.front().message));
    }

    void typeErrorsWithTheChatOffStillExplainTheRunError()
    {
        const QString file = program("prog.py", kDivision);
        m_folder->write("Bin/report.json",
                        checkerReport(checkerRecord(file.toUtf8(), "error", "tip hatası", 0), 1));
        m_commands->run();
        QTRY_VERIFY_WITH_TIMEOUT(!m_commands->polling(), 10000);
        // The program's own error on its line first, then the finding's row.
        QCOMPARE(m_console->tableWidget->rowCount(), 2);
        QCOMPARE(m_console->tableWidget->item(1, 1)->text(), QString("tip hatası"));
        QCOMPARE(m_console->tableWidget->item(0, 3)->text(), QString("2"));
        QVERIFY2(m_console->tableWidget->item(0, 1)->text().contains("sıfıra"),
                 qPrintable(m_console->tableWidget->item(0, 1)->text()));
        QVERIFY(m_host.handOffs.empty());
        // The action, the type check's errors and the run-time error.
        QCOMPARE(int(m_host.records.size()), 3);
        QCOMPARE(
            QString::fromStdString((*m_host.records[1].grid)["hata_1"]["mesaj"].get<std::string>()),
            QString("tip hatası"));
        // One row for the finding and one for the run's error, each once.
        m_log->errorLog.waitForWrites();
        const auto rows =
            queryRows(m_folder->file("Config/errors.db"),
                      "SELECT file, severity, startLine, rule, IndicatedText, message "
                      "FROM error ORDER BY id");
        const std::vector<QVariantList> expected{
            {file, "error", 1, QVariant(), "x = 1", "tip hatası"},
            {file, "runtime error", 2, "ZeroDivisionError", "print(x / 0)",
             m_console->message()->front().message.section('\n', -1)}};
        QCOMPARE(rows, expected);
    }

    // The program gets the environment Kelva was started with: without the variables Kelva
    // sets for its own windows, with the learner's own values of them back.
    void theProgramGetsTheStartEnvironment()
    {
        qunsetenv("QT_XCB_GL_INTEGRATION");
        qunsetenv("QT_QUICK_BACKEND");
        qputenv("QT_SCALE_FACTOR", "2");
        kelva::core::setOwnVariable("QT_XCB_GL_INTEGRATION", "none");
        kelva::core::setOwnVariable("QT_QUICK_BACKEND", "software");
        kelva::core::setOwnVariable("QT_SCALE_FACTOR", "1");
        const QString out = m_work->filePath("env.txt");
        program("prog.py", "import os\nnames = ['QT_XCB_GL_INTEGRATION', 'QT_QUICK_BACKEND', "
                           "'QT_SCALE_FACTOR', 'KELVA_RUN_DIR']\ntext = ''.join('%s=%s\\n' % (n, "
                           "os.environ.get(n)) for n in names)\nopen(r'"
                               + out
                               + ".new', "
                                 "'w').write(text)\nos.rename(r'"
                               + out + ".new', r'" + out + "')\n");
        m_commands->run();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 "QT_XCB_GL_INTEGRATION=None\nQT_QUICK_BACKEND=None\nQT_SCALE_FACTOR=2\n"
                 "KELVA_RUN_DIR="
                     + m_runDir->path() + "\n");
        // Kelva itself keeps them.
        QCOMPARE(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("none"));
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1"));
    }

    // A template without the end marker: the file is taken once it has stopped changing,
    // and only when it holds an error report; a program's prompts are none.
    void whatThePollPassesBy_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("stays");
        const QByteArray header("Traceback (most recent call last):\n");
        QTest::newRow("empty") << QByteArray() << false << true;
        QTest::newRow("caret C") << header + "^C" << false << false;
        QTest::newRow("caret C and a line end") << header + "^C\n" << true << false;
        QTest::newRow("keyboard interrupt")
            << header + "  File \"p.py\", line 1, in <module>\nKeyboardInterrupt\n"
            << false << false;
        QTest::newRow("not UTF-8") << header + "\xff\xfe bozuk\n" << true << false;
        QTest::newRow("a prompt") << QByteArray("Adın ne? ") << false << true;
        QTest::newRow("a prompt with Error and colons")
            << QByteArray("Error: 1 ile 10 arasında bir sayı girin: ") << false << true;
        QTest::newRow("prompts that end their lines")
            << QByteArray("Hata: bir sayı girin:\nKaç yaşındasın?\n") << false << true;
    }
    void whatThePollPassesBy()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, taken);
        QFETCH(bool, stays);
        program("prog.py", "pass\n");
        m_commands->run();
        // The program's own redirection has made its error file before the test writes it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_commands->runErrorFile), 10000);
        QVERIFY(m_commands->polling());
        QFile f(m_commands->runErrorFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        if (taken)
            QTRY_VERIFY_WITH_TIMEOUT(!m_commands->polling(), 10000);
        else
            QTest::qWait(4 * RunCommands::kStableMs); // a pause: a text passed by ends nothing
        QCOMPARE(!m_commands->polling(), taken);
        QCOMPARE(m_console->tableWidget->rowCount(), taken ? 1 : 0);
        QCOMPARE(QFile::exists(m_commands->runErrorFile), stays);
        if (text.contains('\xff'))
            QVERIFY(m_console->tableWidget->item(0, 1)->text().contains(QChar(0xFFFD)));
    }

    // Only a plain file of the learner's own is read: a link to some other file, or a file
    // another account put there, is never taken for this run's error.
    void notTheLearnersFile_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("link") << true;
        QTest::newRow("another owner") << false;
    }
    void notTheLearnersFile()
    {
        QFETCH(bool, link);
        if (!link && ::getuid() != 0)
            QSKIP("giving a file to another account needs root");
        program("prog.py", "pass\n");
        m_commands->run();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_commands->runErrorFile), 10000);
        const QByteArray traceback("Traceback (most recent call last):\n  File \"p.py\", line 1, "
                                   "in <module>\nZeroDivisionError: division by zero\n");
        const QString target = m_work->filePath("elsewhere.txt");
        QFile f(link ? target : m_commands->runErrorFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(traceback);
        f.close();
        if (link) {
            QFile::remove(m_commands->runErrorFile);
            QVERIFY(QFile::link(target, m_commands->runErrorFile));
        } else
            QCOMPARE(::chown(QFile::encodeName(f.fileName()).constData(), 65534, 65534), 0);
        QTest::qWait(4 * RunCommands::kStableMs); // a pause: the file is never taken
        QVERIFY(m_commands->polling());
        QCOMPARE(m_console->tableWidget->rowCount(), 0);
        QVERIFY(QFile::exists(link ? target : m_commands->runErrorFile));
    }

    void aGrowingFileIsTakenWhole()
    {
        program("prog.py", "import sys, time\nsys.stderr.write('Traceback (most recent call "
                           "last):\\n')\nsys.stderr.flush()\ntime.sleep(0.1)\nprint(1 / 0)\n");
        m_commands->run();
        QTRY_VERIFY_WITH_TIMEOUT(!m_commands->polling(), 10000);
        QVERIFY(m_console->tableWidget->item(0, 1)->text().contains("sıfıra"));
    }

    void unnamedProgramWhoseSaveIsCancelled()
    {
        m_commands->run();
        QCOMPARE(m_host.handleEnabled, 1);
        QCOMPARE(m_host.statuses, QStringList({"Dosya adı olmadan çalıştırılamaz!"}));
        QVERIFY(m_host.records.empty());
        QVERIFY(!m_commands->timer());
        QVERIFY(!QFile::exists(m_folder->file("Bin/args")));
    }

    void missingTemplateIsReported()
    {
        Configuration::fromDisk().updateConfig("System", "system", "yok");
        program("prog.py", kDivision);
        m_commands->run();
        QCOMPARE(m_host.statuses,
                 QStringList({"Bu masaüstü için çalıştırma komutu tanımlı değil"}));
        QVERIFY(!m_commands->timer());
    }

    void aLeftoverIsDeletedAndASecondRunReplacesThePoll()
    {
        QFile old(m_commands->runErrorFile);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("Traceback (most recent call last):\nOldError: eski\n");
        old.close();
        program("prog.py", "pass\n");
        m_commands->run();
        QPointer<QTimer> first = m_commands->timer();
        QTest::qWait(4 * RunCommands::kStableMs); // a pause: the leftover is never taken
        QVERIFY(m_commands->polling());
        QCOMPARE(m_console->tableWidget->rowCount(), 0);
        m_commands->run();
        QVERIFY(m_commands->timer() != first);
        QVERIFY(!first || !first->isActive());
        QVERIFY(m_commands->polling());
    }

    void aCleanRunAfterErrorsClearsTheChat()
    {
        const QString file = program("prog.py", "pass\n");
        m_folder->write("Bin/report.json",
                        checkerReport(checkerRecord(file.toUtf8(), "error", "a", 0) + ","
                                          + checkerRecord(file.toUtf8(), "error", "b", 1),
                                      2));
        m_commands->run();
        QTRY_VERIFY(!m_commands->checking());
        QCOMPARE(m_commands->activeErrorCount, 2);
        m_folder->write("Bin/report.json", checkerReport({}, 0));
        m_host.buttonClears.clear();
        m_commands->run();
        QTRY_VERIFY(!m_commands->checking());
        QCOMPARE(m_commands->activeErrorCount, 0);
        QVERIFY(!m_host.buttonClears.empty());
        QCOMPARE(m_host.buttonClears.front(), true);
    }

    void aSyntaxErrorMinimisesAConsoleWindow()
    {
        setTemplate("printf '%s\\n' \"start cmd.exe /k\" {} > \"$KELVA_RUN_DIR/line\"");
        program("prog.py", "print(\n");
        m_commands->run();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_runDir->filePath("line")), 5000);
        QFile line(m_runDir->filePath("line"));
        QTRY_VERIFY_WITH_TIMEOUT(line.size() > 0, 5000);
        QVERIFY(line.open(QIODevice::ReadOnly));
        QVERIFY(line.readAll().startsWith("start /min cmd.exe /k\n"));
    }

    // The program starts before the type check. A traceback that is complete while the
    // check still runs waits for the findings only a moment: it is shown alone, and the
    // findings join it when they come, the run's row unchanged and still picked.
    void theProgramGoesFirstAndALateCheckJoinsItsError_data()
    {
        QTest::addColumn<bool>("typeErrors");
        QTest::newRow("clean check") << false;
        QTest::newRow("type errors") << true;
    }
    void theProgramGoesFirstAndALateCheckJoinsItsError()
    {
        QFETCH(bool, typeErrors);
        setTemplate(kMarkedTemplate);
        const QString file = program("prog.py", kDivision);
        slowChecker(typeErrors
                        ? checkerReport(checkerRecord(file.toUtf8(), "error", "tip hatası", 0), 1)
                        : checkerReport({}, 0));
        m_host.chatOn = true;
        m_commands->run();
        QVERIFY(m_commands->checking());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_runDir->filePath("hata.bitti")), 10000);
        QElapsedTimer sinceDeath;
        sinceDeath.start();
        QTRY_COMPARE_WITH_TIMEOUT(m_console->tableWidget->rowCount(), 1, 5000);
        QVERIFY2(m_commands->checking(), "the checker must still run for this test");
        QVERIFY2(sinceDeath.elapsed() < 500, qPrintable(QString::number(sinceDeath.elapsed())));
        const QString runRow = m_console->tableWidget->item(0, 1)->text();
        QVERIFY2(runRow.contains("sıfıra"), qPrintable(runRow));
        QVERIFY(!m_commands->polling());
        m_console->tableWidget->setCurrentCell(0, 1);

        QTRY_VERIFY_WITH_TIMEOUT(!m_commands->checking(), 10000);
        QCOMPARE(m_log->cmdControl, int(typeErrors ? writeLog::ErrorsShown : writeLog::NoErrors));
        // The program's own error stays first, the findings after it.
        QCOMPARE(m_console->tableWidget->rowCount(), typeErrors ? 2 : 1);
        if (typeErrors)
            QCOMPARE(m_console->tableWidget->item(1, 1)->text(), QString("tip hatası"));
        QCOMPARE(m_console->tableWidget->item(0, 1)->text(), runRow);
        QCOMPARE(m_console->tableWidget->currentRow(), 0);
        QCOMPARE(int(m_log->diagnosticsFor(m_editor.get())->size()), typeErrors ? 2 : 1);
        // The action, then the errors shown (the run's error and the findings each once).
        QCOMPARE(int(m_host.records.size()), typeErrors ? 3 : 2);
        QVERIFY(m_host.boxes.empty());
        // The chat got the run's error when it was shown, and the whole list once the
        // findings joined it, in the console's order.
        QCOMPARE(int(m_host.handOffs.size()), 1);
        QCOMPARE(int(m_host.handOffs[0].first->size()), 1);
        QCOMPARE(int(m_host.lateJoins.size()), typeErrors ? 1 : 0);
        if (typeErrors) {
            QCOMPARE(int(m_host.lateJoins[0]->size()), 2);
            QCOMPARE(m_host.lateJoins[0]->at(0).message, runRow);
            QCOMPARE(m_host.lateJoins[0]->at(1).message, QString("tip hatası"));
        }
    }

    // A check that answers before the program has died still shows the unclosed
    // parenthesis with the words of the program's own traceback: its findings wait for it.
    void anUnclosedParenthesisWaitsForTheTraceback()
    {
        setTemplate(kMarkedTemplate);
        const QString file = program("prog.py", "print(\"a\"\nx = 1\n");
        m_folder->write(
            "Bin/report.json",
            checkerReport(
                checkerRecord(file.toUtf8(), "error",
                              writeLog::unclosedParenthesisMessage().toUtf8().replace("\"", "\\\""),
                              0),
                1));
        m_commands->run();
        QTRY_VERIFY_WITH_TIMEOUT(!m_commands->checking(), 10000);
        QCOMPARE(m_log->cmdControl, int(writeLog::ErrorsShown));
        QCOMPARE(m_console->tableWidget->rowCount(), 1);
        const QString shown = m_console->tableWidget->item(0, 1)->text();
        QVERIFY2(!shown.isEmpty() && shown != writeLog::unclosedParenthesisMessage(),
                 qPrintable(shown));
    }

    // A checker that fails in any way ends in the box with its two links, and the
    // program's own error is still explained.
    void aFailedCheckStillExplainsTheError_data()
    {
        QTest::addColumn<QByteArray>("launcher");
        QTest::newRow("not JSON") << QByteArray("#!/bin/sh\necho 'not json'\n");
        QTest::newRow("crash") << QByteArray("#!/bin/sh\nkill -SEGV $$\n");
        QTest::newRow("time-out") << QByteArray("#!/bin/sh\nexec sleep 30\n");
        QTest::newRow("missing") << QByteArray();
    }
    void aFailedCheckStillExplainsTheError()
    {
        QFETCH(QByteArray, launcher);
        QFile::remove(m_folder->file("Bin/pyright-linux"));
        if (!launcher.isEmpty())
            m_folder->write("Bin/pyright-linux", launcher);
        m_commands->typeCheckTimeoutMs = 500;
        setTemplate(kMarkedTemplate);
        program("prog.py", kDivision);
        m_commands->run();
        QTRY_VERIFY_WITH_TIMEOUT(!m_host.boxes.empty(), 10000);
        QCOMPARE(m_host.boxes[0].icon, QString("critical"));
        QCOMPARE(m_host.boxes[0].message, m_log->missingCheckerMessage());
        QCOMPARE(m_log->cmdControl, int(writeLog::NoResult));
        QTRY_VERIFY_WITH_TIMEOUT(!m_commands->polling(), 10000);
        QCOMPARE(m_console->tableWidget->rowCount(), 1);
        QVERIFY(m_console->tableWidget->item(0, 1)->text().contains("sıfıra"));
        QCOMPARE(int(m_host.boxes.size()), 1);
        QVERIFY(!QFile::exists(m_work->filePath("pyrightconfig.json")));
    }

    // The shipped templates' own shell line, without the terminal around it: the error
    // file is taken at the run's end only, and holds the run's error alone, or none.
    void theShippedLineTakesTheErrorAtTheEnd_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("interpreter");
        QTest::addColumn<QString>("line");  // the error row's line, empty for no row
        QTest::addColumn<QString>("shown"); // a part of the row's text
        QTest::newRow("a warning long before the error")
            << "import time, warnings\nwarnings.warn('dikkat')\ntime.sleep(0.5)\nx = 1 / 0\n"
            << "/usr/bin/python3"
            << "4"
            << "sıfıra";
        QTest::newRow("an error report written by a program that ends well")
            << "import sys, time\nsys.stderr.write('Traceback (most recent call last):\\n  File "
               "\"a.py\", line 1\\nValueError: sahte\\n')\nsys.stderr.flush()\ntime.sleep(0.5)\n"
            << "/usr/bin/python3"
            << ""
            << "";
        QTest::newRow("a child that goes on writing")
            << "import os, sys, time\nif os.fork() == 0:\n    for i in range(4):\n"
               "        sys.stderr.write('çocuk: %d\\n' % i)\n        sys.stderr.flush()\n"
               "        time.sleep(0.1)\n    os._exit(0)\ntime.sleep(0.05)\nprint(1 / 0)\n"
            << "/usr/bin/python3"
            << "9"
            << "sıfıra";
        QTest::newRow("a shell that cannot start the program") << "print(1)\n"
                                                               << "/yok/python3"
                                                               << "0"
                                                               << "not found";
    }
    void theShippedLineTakesTheErrorAtTheEnd()
    {
        QFETCH(QString, source);
        QFETCH(QString, interpreter);
        QFETCH(QString, line);
        QFETCH(QString, shown);
        QFile shipped(KELVA_SOURCE_DIR "/data/Config/kelva.dist.ini");
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QString templ;
        for (const QString &l : QString::fromUtf8(shipped.readAll()).split('\n'))
            if (templ.isEmpty() && l.startsWith("xterm = "))
                templ = l.mid(l.indexOf("sh -c")).chopped(2); // without the " &"
        QVERIFY(templ.contains("hata.bitti"));
        setTemplate(templ);
        Configuration::fromDisk().updateConfig("System", "selected_python_exe", interpreter);
        const QString file = program("prog.py", source);
        m_commands->run();
        if (!line.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(m_console->tableWidget->rowCount(), 1, 10000);
        } else {
            // The program runs for a while; its output is taken when it has ended.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_commands->runErrorFile), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(m_commands->runErrorFile), 10000);
            QTest::qWait(100);
        }
        QCOMPARE(m_console->tableWidget->rowCount(), line.isEmpty() ? 0 : 1);
        m_log->errorLog.waitForWrites();
        const auto rows = queryRows(m_folder->file("Config/errors.db"), "SELECT file FROM error");
        QCOMPARE(int(rows.size()), line.isEmpty() ? 0 : 1);
        if (line.isEmpty())
            return;
        QVERIFY(!m_commands->polling());
        QCOMPARE(m_console->tableWidget->item(0, 3)->text(), line);
        QVERIFY2(m_console->tableWidget->item(0, 1)->text().contains(shown),
                 qPrintable(m_console->tableWidget->item(0, 1)->text()));
    }

    // With the end marker a file is taken even while it still changes; without it only
    // once it has stopped changing.
    void theEndMarkerFinishesTheFile()
    {
        program("prog.py", "pass\n");
        m_commands->run();
        QTRY_VERIFY(!m_commands->checking());
        QFile f(m_commands->runErrorFile);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        f.write("Traceback (most recent call last):\n  File \"p.py\", line 1, in <module>\n");
        QElapsedTimer growing;
        growing.start();
        while (growing.elapsed() < 4 * RunCommands::kStableMs) {
            f.write(" ");
            QTest::qWait(10); // the file keeps growing for a while: this waits for nothing
        }
        QVERIFY(m_commands->polling());
        f.write("\nZeroDivisionError: division by zero\n");
        QFile marker(m_runDir->filePath("hata.bitti"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        QTRY_VERIFY_WITH_TIMEOUT(!m_commands->polling(), 2000);
        QVERIFY(m_console->tableWidget->item(0, 1)->text().contains("sıfıra"));
        QVERIFY(!marker.exists());
        // The next Run starts without the last one's marker.
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        m_commands->run();
        QVERIFY(!marker.exists());
    }

    // A run marked as ended without an error has nothing more to give: its poll ends, so
    // nothing ticks while the learner does nothing, and an error file that comes later
    // (another window's Run) is left to the Run it belongs to.
    void aCleanEndEndsThePoll_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("no output") << "pass\n";
        QTest::newRow("a warning only") << "import warnings\nwarnings.warn('dikkat')\n";
        QTest::newRow("interrupted") << "raise KeyboardInterrupt\n";
    }
    void aCleanEndEndsThePoll()
    {
        QFETCH(QString, source);
        setTemplate(kMarkedTemplate);
        program("prog.py", source);
        m_commands->run();
        QTRY_VERIFY_WITH_TIMEOUT(!m_commands->polling(), 10000);
        QVERIFY(!m_commands->checking());
        QFile later(m_commands->runErrorFile);
        QVERIFY(later.open(QIODevice::WriteOnly | QIODevice::Truncate));
        later.write("Traceback (most recent call last):\n  File \"b.py\", line 1, in <module>\n"
                    "ZeroDivisionError: division by zero\n");
        later.close();
        QFile marker(m_runDir->filePath("hata.bitti"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        QTest::qWait(4 * RunCommands::kStableMs); // a pause: nothing is taken
        QCOMPARE(m_console->tableWidget->rowCount(), 0);
        QVERIFY(later.exists());
    }

    // Of a flood of error output only the tail is read, so the memory stays small.
    void aFloodOfOutputKeepsTheTail()
    {
        const QString path = m_runDir->filePath("hata.txt");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray line(1023, 'x');
            for (int i = 0; i < 64 * 1024; ++i)
                f.write(line + '\n');
            f.write("Traceback (most recent call last):\nZeroDivisionError: ş\n");
        }
        const long before = peakKiB();
        const std::optional<QString> text = readRunErrorFile(path);
        QVERIFY(text);
        QVERIFY(text->size() <= kErrorTailBytes);
        QVERIFY(text->endsWith("Traceback (most recent call last):\nZeroDivisionError: ş\n"));
        QVERIFY(text->startsWith(QString(1023, 'x') + '\n')); // whole lines only
        QVERIFY2(peakKiB() - before < 16 * 1024, qPrintable(QString::number(peakKiB() - before)));
    }

    // A name whose bytes are not UTF-8 cannot be named on a command line: nothing starts
    // and the learner is told to rename the file.
    void aNameThatIsNotUtf8IsRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("run") << "run";
        QTest::newRow("debugger") << "debugger";
        QTest::newRow("terminal") << "terminal";
    }
    void aNameThatIsNotUtf8IsRefused()
    {
        QFETCH(QString, command);
        setTemplate(kMarkedTemplate);
        Configuration c = Configuration::fromDisk();
        c.updateConfig("Terminal", "xterm", "touch started");
        c.updateConfig("Interpreter", "xterm", "touch started; true {}");
        const QByteArray raw = QFile::encodeName(m_work->path()) + "/bozuk\xfe\xff.py";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "print(1)\n", 9), ssize_t(9));
        ::close(fd);
        m_host.names[m_editor.get()] = QFile::decodeName(raw);
        m_host.marks[m_editor.get()] = 1;
        m_editor->setText("print(1)\n");
        if (command == "run")
            m_commands->run();
        else if (command == "debugger")
            m_commands->debugger();
        else
            m_commands->terminal();
        QCOMPARE(m_host.statuses.size(), 1);
        QVERIFY2(m_host.statuses[0].contains("yeniden adlandır"), qPrintable(m_host.statuses[0]));
        QVERIFY(!m_commands->timer());
        QTest::qWait(200); // a pause: nothing is started
        QVERIFY(!QFile::exists(m_work->filePath("started")));
        QVERIFY(!QFile::exists(m_commands->runErrorFile));
        ::unlink(raw.constData());
    }

    // The shell of a Run starts in the current folder and is reaped when it ends: no
    // zombie is left behind for the window's lifetime.
    void theShellIsLeftNothingToWaitFor()
    {
        QVERIFY(RunThread("printf %s $$ > shell.pid").start());
        QTRY_VERIFY(QFileInfo(m_work->filePath("shell.pid")).size() > 0);
        QFile f(m_work->filePath("shell.pid"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString proc = "/proc/" + QString::fromUtf8(f.readAll());
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(proc), 5000);
    }

private:
    static long peakKiB()
    {
        QFile status("/proc/self/status");
        status.open(QIODevice::ReadOnly);
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toLong();
        return -1;
    }
    // A checker that answers `report` after a second.
    void slowChecker(const QByteArray &report)
    {
        m_folder->write("Bin/report.json", report);
        m_folder->write("Bin/pyright-linux",
                        "#!/bin/sh\nsleep 1\ncat \"$(dirname \"$0\")/report.json\"\n");
    }
    void setTemplate(const QString &templ)
    {
        Configuration c = Configuration::fromDisk();
        c.updateConfig("System", "system", "xterm");
        c.updateConfig("Run", "xterm", Configuration::escapePercent(templ));
    }
    QString program(const QString &name, const QString &text)
    {
        const QString path = m_work->filePath(name);
        m_host.names[m_editor.get()] = path;
        m_editor->setText(text);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text.toUtf8());
        return path;
    }

    SilentTone m_tone;
    kelva::runtest::RunRoad m_road;
    FakeRunHost &m_host = m_road.host;
    std::unique_ptr<kelva::test::ProgramFolder> &m_folder = m_road.folder;
    std::unique_ptr<QTemporaryDir> &m_runDir = m_road.runDir;
    std::unique_ptr<QTemporaryDir> &m_work = m_road.work;
    ErrorConsole *&m_console = m_road.console;
    std::unique_ptr<writeLog> &m_log = m_road.log;
    std::unique_ptr<RunCommands> &m_commands = m_road.commands;
    std::unique_ptr<QsciScintilla> &m_editor = m_road.editor;
};

QTEST_MAIN(TestRunCommands)
#include "tst_runcommands.moc"
