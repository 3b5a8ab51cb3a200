/*
 * Runs the type check from the saved file to the error console and checks what each outcome leaves
 * on the screen, in the logs and on the disk. A report goes through parseTypeCheckReport directly
 * in the parsing tests; the others go through check(), which runs a TypeCheckJob and hands its
 * output to showTypeCheckReport. Most of those use a fake checker that takes its answer from
 * Bin/report.json, while the last test uses the pinned one. Qt Test calls init before each data
 * row, so a row starts with its own program folder, work folder, console and controller. The
 * settings swap is the state to watch: a check may put pyrightconfig.json beside the learner's
 * file and has to undo that.
 */
#include "config/configuration.h"
#include "config/settings.h"
#include "core/process.h"
#include "fakerunhost.h"
#include "run/checkerconfig.h"
#include "run/errorconsole.h"
#include "run/toneplayer.h"
#include "run/typecheckjob.h"
#include "run/typecheckreport.h"
#include "run/writelog.h"
#include "runtestkit.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QSplitter>
#include <QTableWidget>
#include <QtTest>

#include <sys/stat.h>

using namespace kelva::run;
using kelva::runtest::checkerRecord;
using kelva::runtest::checkerReport;
using kelva::runtest::FakeRunHost;

namespace {

// Stands in for the player so that a test can count the tones without a sound; the argument is
// ignored.
struct SilentTone : TonePlayer
{
    int count = 0;
    void play(const QString &) override { ++count; }
};

// How one type check of the editor's saved file ended.
enum class Check { Shown, Failed, Unfinished };

// The mask drops the file type bits: a regular file's 0100755 becomes 0755. A path that cannot be
// read with stat gives false, and st is then never looked at.
bool mode755(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 0777) == 0755;
}

} // namespace

class TestTypeCheck : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // A fresh host empties the recorded boxes, records and activations, which would otherwise
        // add up from row to row because m_host is a plain member.
        m_host = FakeRunHost();
        m_tone.count = 0;
        qunsetenv("XDG_STATE_HOME");
        m_workDir = std::make_unique<QTemporaryDir>();
        m_folder = std::make_unique<kelva::test::ProgramFolder>();
        QVERIFY(kelva::runtest::installErrorTexts(m_folder->path()));
        kelva::runtest::installFakeChecker(m_folder->path());
        // The splitter holds an empty widget at index 0 and the console at index 1, so
        // sizes().at(1) is the console's height and 0 means closed.
        m_splitter = std::make_unique<QSplitter>(Qt::Vertical);
        m_splitter->addWidget(new QWidget);
        // The splitter becomes the console's parent in addWidget and deletes it later; m_console
        // is only a borrowed pointer.
        m_console = new ErrorConsole;
        m_console->setTonePlayer(&m_tone);
        m_splitter->addWidget(m_console);
        // The path ends in a slash, as the file names built from it show, and the controller is
        // given the folder without it.
        QString dir = m_folder->path();
        dir.chop(1);
        m_log = std::make_unique<writeLog>(&m_host, m_console, m_splitter.get(), dir);
        QVERIFY(m_workDir->isValid());
        m_file = m_work().filePath("prog.py");
        // The text may stay in the file object's buffer until f is destroyed at the end of init,
        // which is still before the test body runs.
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x = 1\n");
        m_editor = std::make_unique<QsciScintilla>();
        m_editor->setText("x = 1\n");
        // The host knows the editor's file by the editor's pointer, so the entry has to be made
        // anew for each new editor.
        m_host.names[m_editor.get()] = m_file;
    }
    void cleanup()
    {
        // The controller was handed raw pointers to the console and the splitter, so it goes
        // before them; resetting the splitter deletes the console too. The work folder stays until
        // the next init replaces it.
        m_log.reset();
        m_splitter.reset();
        m_editor.reset();
        m_folder.reset();
    }

    // The triple backslashes leave \" in the JSON, which the parser reads as a plain quote. The
    // last number given to checkerReport is the summary's error count, which is 1 in these rows.
    void reportIsReadAndNormalised_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("rule");
        QTest::newRow("unclosed parenthesis")
            << checkerReport(checkerRecord("a.py", "error", "\\\"(\\\" kapatılmadı", 0), 1)
            << "\"(\" ifadesi kapatılmadı"
            << "";
        QTest::newRow("indented block")
            << checkerReport(checkerRecord("a.py", "error", "Girintili blok bekleniyordu", 1), 1)
            << "Girintili kod bloğu bekleniyor"
            << "";
        QTest::newRow("unindent") << checkerReport(
            checkerRecord("a.py", "error", "Girintiyi kaldırma beklenmiyordu", 1), 1)
                                  << "Girintisizlik beklenmiyor"
                                  << "";
        // A narrower rule name is folded into the general one, while the next row's name passes
        // through unchanged.
        QTest::newRow("narrow rule") << checkerReport(
            checkerRecord("a.py", "error", "x", 1, "reportAttributeAccessIssue"), 1)
                                     << "x"
                                     << "reportGeneralTypeIssues";
        QTest::newRow("own rule kept")
            << checkerReport(checkerRecord("a.py", "error", "x", 1, "reportMissingImports"), 1)
            << "x"
            << "reportMissingImports";
        // This replacement works inside a longer text: only "generalD" becomes "d", and the words
        // around it stay.
        QTest::newRow("generalD anywhere")
            << checkerReport(checkerRecord("a.py", "error", "a generalDiagnostics b", 1), 1)
            << "a diagnostics b"
            << "";
        // The sentence for an unclosed bracket is matched as a whole, so one added exclamation
        // mark is enough to keep the checker's own wording.
        QTest::newRow("longer text stays")
            << checkerReport(checkerRecord("a.py", "error", "\\\"(\\\" kapatılmadı!", 0), 1)
            << "\"(\" kapatılmadı!"
            << "";
    }
    void reportIsReadAndNormalised()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        QFETCH(QString, rule);
        const DiagnosticsMap map = parseTypeCheckReport(QString::fromUtf8(json));
        // Comparing with a filled optional makes a missing count fail as well as a wrong one.
        QCOMPARE(map.errorCount, std::optional<int>(1));
        // QCOMPARE leaves the function on failure, so front() below is never called on an empty
        // list.
        QCOMPARE(int(map.diagnostics->size()), 1);
        QCOMPARE(map.diagnostics->front().message, message);
        QCOMPARE(map.diagnostics->front().rule.value_or(QString()), rule);
    }

    void brokenReportsThrow_data()
    {
        // A report needs both parts: the rows lack everything, the summary, and the list of
        // findings in turn.
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no summary") << QByteArray("{\"generalDiagnostics\":[]}");
        QTest::newRow("errors without findings") << QByteArray("{\"summary\":{\"errorCount\":1}}");
    }
    void brokenReportsThrow()
    {
        QFETCH(QByteArray, json);
        QVERIFY_EXCEPTION_THROWN(parseTypeCheckReport(QString::fromUtf8(json)), TypeCheckError);
    }

    // The checker's finding about a whole file (too large to analyse) has no range: it is
    // read as a finding on the first line, the report's other findings as they are.
    void aFindingWithoutRangeStandsOnTheFirstLine()
    {
        // Written by hand because checkerRecord takes a line number, and this finding must have no
        // range at all.
        const QByteArray whole = "{\"file\":\"a.py\",\"severity\":\"error\","
                                 "\"message\":\"Kod çok karmaşık\"}";
        const DiagnosticsMap map = parseTypeCheckReport(QString::fromUtf8(
            checkerReport(whole + "," + checkerRecord("a.py", "error", "x", 7), 2)));
        QCOMPARE(int(map.diagnostics->size()), 2);
        QCOMPARE(map.diagnostics->at(0).range.start.line, 0);
        QCOMPARE(map.diagnostics->at(0).range.end.line, 0);
        QCOMPARE(map.diagnostics->at(0).message, QString("Kod çok karmaşık"));
        // Line numbers count from 0 and are kept as the checker gave them, so 7 stays 7 beside the
        // rangeless finding's 0.
        QCOMPARE(map.diagnostics->at(1).range.start.line, 7);
    }

    void errorsFillConsoleAndLogs_data()
    {
        QTest::addColumn<QString>("logging");
        QTest::newRow("usage log on") << "True";
        QTest::newRow("usage log off") << "False";
    }
    void errorsFillConsoleAndLogs()
    {
        QFETCH(QString, logging);
        // The setting has to be on disk before the check; it decides about the usage record only,
        // not about the error database.
        kelva::config::Configuration::fromDisk().updateConfig("Logging", "logging", logging);
        const QByteArray file = m_file.toUtf8();
        // One error and one warning with an error count of 1. Both are expected in the table and
        // in the database, so once there is an error the warnings are shown with it.
        m_folder->write("Bin/report.json",
                        checkerReport(checkerRecord(file, "error", "\\\"foo\\\" tanımlanmadı", 0,
                                                    "reportUndefinedVariable")
                                          + "," + checkerRecord(file, "warning", "uyarı", 0),
                                      1));
        // The learner keeps a settings file of their own in the program's folder.
        QFile own(m_work().filePath("pyrightconfig.json"));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("{\"mine\": true}");
        own.close();

        QCOMPARE(check(), Check::Shown);

        QCOMPARE(m_log->cmdControl, int(writeLog::ErrorsShown));
        QCOMPARE(m_console->tableWidget->rowCount(), 2);
        // The finding is told in the learner's words.
        QVERIFY(m_console->tableWidget->item(0, 1)->text().startsWith(
            "'foo' adında bir değişken ya da fonksiyon"));
        QCOMPARE(m_splitter->sizes().at(1) > 0, true);
        // One tone for the whole check, although two findings are shown.
        QCOMPARE(m_tone.count, 1);
        QCOMPARE(m_host.activations, 1);
        // The error log is written in the background; a query made before the writes are done
        // could find fewer than two rows.
        m_log->errorLog.waitForWrites();
        QCOMPARE(int(kelva::runtest::queryRows(m_folder->file("Config/errors.db"),
                                               "SELECT message FROM error")
                         .size()),
                 2);
        // The usage log gets one record per check, not one per finding: 1 when it is on, 0 when it
        // is off, while errors.db has 2 rows in both cases.
        QCOMPARE(int(m_host.records.size()), logging == "True" ? 1 : 0);
        if (logging == "True")
            QCOMPARE(m_host.records[0].action, QString("Hata"));

        const QStringList args =
            QString::fromUtf8(m_folder->read("Bin/args")).split('\n', Qt::SkipEmptyParts);
        // With the settings swapped into the work folder there is no --project argument. The list
        // is compared whole, so an added or reordered argument fails here.
        QCOMPARE(args, QStringList({"--typeshed-path=" + m_folder->path() + "Bin/typeshed-fallback",
                                    "--outputjson", m_file}));
        QCOMPARE(QString::fromUtf8(m_folder->read("Bin/cwd")).trimmed(), m_work().path());
        // This is the settings file as the checker saw it while running: the program's, not the
        // learner's. The lines below show that the learner's text is back afterwards.
        QCOMPARE(m_folder->read("Bin/seen-config"), QByteArray("{\"pythonVersion\": \"3.11\"}\n"));
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), QByteArray("{\"mine\": true}"));
        // Neither the renamed file nor the pending record may outlive a finished check; either
        // would look like the leftover of a crash.
        QVERIFY(!QFile::exists(m_work().filePath(CheckerConfigSwap::kAsideName)));
        QVERIFY(!QFile::exists(CheckerConfigSwap::pendingRecordPath()));
        QVERIFY(mode755(m_folder->file("Bin/pyright-linux")));
    }

    void noErrorsClosesConsole()
    {
        // A warning with an error count of 0. Unlike the warning beside an error above, it is not
        // shown: the table stays empty and the console closes.
        m_folder->write("Bin/report.json",
                        checkerReport(checkerRecord(m_file.toUtf8(), "warning", "uyarı", 0), 0));
        // An old finding and an open console are set up first; without them the checks below would
        // pass on the untouched starting state.
        m_log->setDiagnostics(m_editor.get(), makeDiagnosticList({Diagnostic{}}));
        m_log->showConsole();
        QCOMPARE(check(), Check::Shown);
        QCOMPARE(m_log->cmdControl, int(writeLog::NoErrors));
        QCOMPARE(m_console->tableWidget->rowCount(), 0);
        QCOMPARE(m_splitter->sizes().at(1), 0);
        QVERIFY(!m_log->diagnosticsFor(m_editor.get()));
        // The learner had no settings file here, so undoing the swap has to remove the program's
        // copy and leave nothing in its place.
        QVERIFY(!QFile::exists(m_work().filePath("pyrightconfig.json")));
        QVERIFY(m_host.boxes.empty());
    }

    // The check fails (the Run command then shows the box that tells how to install the
    // checker) and nothing is shown.
    void missingCheckerFailsTheCheck_data()
    {
        // An empty launcher stands for no file at all. In the other row the shell does start, but
        // exec cannot find its command and the shell exits with 127, so a started process alone
        // does not prove that the checker is there.
        QTest::addColumn<QByteArray>("launcher");
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("runtime missing")
            << QByteArray("#!/bin/sh\nexec no-such-node-here \"$@\"\n");
    }
    void missingCheckerFailsTheCheck()
    {
        QFETCH(QByteArray, launcher);
        QFile::remove(m_folder->file("Bin/pyright-linux"));
        if (!launcher.isEmpty())
            m_folder->write("Bin/pyright-linux", launcher);
        QCOMPARE(check(), Check::Failed);
        // check() sets this value before the job starts, so finding it again means that the failed
        // job showed no result.
        QCOMPARE(m_log->cmdControl, int(writeLog::NoResult));
        QCOMPARE(m_console->tableWidget->rowCount(), 0);
        const QString box = m_log->missingCheckerMessage();
        QVERIFY(box.contains("buraya_tıklayarak"));
        QVERIFY(box.contains("buradaki"));
        // The box links to the program's Bin folder; the fully encoded form is compared so that
        // spaces and Turkish letters in the path match as percent codes.
        QVERIFY(box.contains(
            QUrl::fromLocalFile(m_folder->path() + "Bin").toString(QUrl::FullyEncoded)));
        QVERIFY(!QFile::exists(m_work().filePath("pyrightconfig.json")));
    }

    // A checker that runs but gives no report fails the check like a missing one, and the
    // learner's own settings file is back in place.
    void checkerFailureFailsTheCheck_data()
    {
        QTest::addColumn<QByteArray>("launcher");
        QTest::newRow("not JSON") << QByteArray("#!/bin/sh\necho 'not json'\n");
        QTest::newRow("no output") << QByteArray("#!/bin/sh\nexit 2\n");
        QTest::newRow("report without summary")
            << QByteArray("#!/bin/sh\necho '{\"generalDiagnostics\": []}'\n");
        // The shell prints half a JSON object and then kills itself ($$ is its own process
        // number), so there is both broken output and an abnormal end.
        QTest::newRow("crash") << QByteArray("#!/bin/sh\necho '{\"gener'\nkill -SEGV $$\n");
    }
    void checkerFailureFailsTheCheck()
    {
        QFETCH(QByteArray, launcher);
        m_folder->write("Bin/pyright-linux", launcher);
        QFile own(m_work().filePath("pyrightconfig.json"));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("{\"mine\": 1}");
        own.close();
        QCOMPARE(check(), Check::Failed);
        QCOMPARE(m_log->cmdControl, int(writeLog::NoResult));
        QCOMPARE(m_console->tableWidget->rowCount(), 0);
        // The failure is told by the job's finished signal alone; no box comes up on this path.
        QVERIFY(m_host.boxes.empty());
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), QByteArray("{\"mine\": 1}"));
    }

    void leftoverFromACrashIsPutBack_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::newRow("at the next run") << false;
        QTest::newRow("at the next start") << true;
    }
    void leftoverFromACrashIsPutBack()
    {
        QFETCH(bool, atStart);
        QFile own(m_work().filePath("pyrightconfig.json"));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("{\"mine\": 1}");
        own.close();
        // A check that never ended: its swap is never undone.
        new CheckerConfigSwap(m_work().path(), m_folder->file("Bin/pyrightconfig.json"));
        // The learner's file now lies under the aside name, and the record outside this object is
        // what remains of the unfinished swap.
        QFile aside(m_work().filePath(CheckerConfigSwap::kAsideName));
        QVERIFY(aside.exists());
        QVERIFY(QFile(CheckerConfigSwap::pendingRecordPath()).exists());

        if (atStart) {
            QString dir = m_folder->path();
            dir.chop(1);
            // The new controller is built before the old one is destroyed, and putting the file
            // back is expected of its constructor, which is given the program's folder but not the
            // learner's.
            m_log = std::make_unique<writeLog>(&m_host, m_console, m_splitter.get(), dir);
        } else {
            // This path also makes a swap of its own, so the learner's text has to come through
            // the old swap's undoing and the new one's.
            m_folder->write("Bin/report.json", checkerReport({}, 0));
            QCOMPARE(check(), Check::Shown);
        }

        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), QByteArray("{\"mine\": 1}"));
        QVERIFY(!aside.exists());
        QVERIFY(!QFile(CheckerConfigSwap::pendingRecordPath()).exists());
    }

    void unwritableFolderNamesTheSettings()
    {
        m_folder->write("Bin/report.json", checkerReport({}, 0));
        // Reading and entering the folder still work, so the checker can open prog.py, but no file
        // can be created or renamed there and the settings cannot be swapped in.
        QFile::setPermissions(m_work().path(), QFile::ReadOwner | QFile::ExeOwner);
        // A user such as root can write in spite of the mode, and the test would then prove
        // nothing. The mode is put back before the probe file is removed and the test skipped.
        if (QFile(m_work().filePath("probe")).open(QIODevice::WriteOnly)) {
            QFile::setPermissions(m_work().path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::remove(m_work().filePath("probe"));
            QSKIP("running with rights that ignore folder modes");
        }
        QCOMPARE(check(), Check::Shown);
        // The folder needs its write permission again before its files can be deleted with it.
        QFile::setPermissions(m_work().path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(m_log->cmdControl, int(writeLog::NoErrors));
        const QStringList args = QString::fromUtf8(m_folder->read("Bin/args")).split('\n');
        // With no swap possible, the program's settings are named on the command line instead.
        // Only the first two arguments are compared, so the empty last part of the split does not
        // matter.
        QCOMPARE(args.mid(0, 2),
                 QStringList({"--project", m_folder->path() + "Bin/pyrightconfig.json"}));
    }

    // The pinned type checker itself, laid out by the build: its real Turkish texts map
    // onto the ones the diagnostics match on.
    void pinnedCheckerSmoke()
    {
        const QString bin = QStringLiteral(KELVA_BIN_DIR);
        if (!QFile::exists(bin + "/pyright/package.json"))
            QSKIP("the type checker is not laid out in the build tree");
        // QFile::copy does not overwrite, so the fake launcher and its settings must go first.
        QFile::remove(m_folder->file("Bin/pyright-linux"));
        QFile::remove(m_folder->file("Bin/pyrightconfig.json"));
        for (const char *name : {"pyright-linux", "pyrightconfig.json"})
            QVERIFY(QFile::copy(bin + "/" + name, m_folder->file(QString("Bin/") + name)));
        QVERIFY(QFile::link(bin + "/pyright", m_folder->file("Bin/pyright")));
        // The controller passes Bin/typeshed-fallback as --typeshed-path, so the folder has to be
        // reachable under that name too.
        QVERIFY(QFile::link(bin + "/pyright/dist/typeshed-fallback",
                            m_folder->file("Bin/typeshed-fallback")));

        // Each source is made to bring out one text or rule that the parser rewrites. The files
        // are checked in one process, and the file name in front of each message tells the
        // findings apart.
        const std::map<QString, QByteArray> sources = {
            {"paren.py", "print(\"a\"\nx = 1\n"},
            {"block.py", "if True:\nprint(1)\n"},
            {"unindent.py", "x = 1\n    y = 2\nz = 3\n"},
            {"attr.py", "import os\nos.pathh\n"},
        };
        QStringList args = {"--outputjson"};
        for (const auto &[name, text] : sources) {
            QFile f(m_work().filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
            args << f.fileName();
        }
        const auto result =
            kelva::core::runProcess(m_folder->file("Bin/pyright-linux"), args, 120000);
        // The exit code is not looked at, since these sources contain errors on purpose; only a
        // checker that did not start or ran out of time fails here.
        QVERIFY2(result.started && !result.timedOut, result.stdErr.constData());
        const DiagnosticsMap map = parseTypeCheckReport(result.outText());
        QStringList seen;
        for (const Diagnostic &d : *map.diagnostics)
            seen << QFileInfo(d.file).fileName() + ": " + d.message + " [" + d.rule.value_or("")
                        + "]";
        QVERIFY2(seen.contains("paren.py: \"(\" ifadesi kapatılmadı []"),
                 qPrintable(seen.join('\n')));
        QVERIFY2(seen.contains("block.py: Girintili kod bloğu bekleniyor []"),
                 qPrintable(seen.join('\n')));
        QVERIFY2(seen.contains("unindent.py: Girintisizlik beklenmiyor []"),
                 qPrintable(seen.join('\n')));
        // For the attribute only the rule is matched, not the message: the checker's narrower rule
        // has to arrive as the general one.
        bool general = false;
        for (const QString &s : seen)
            general =
                general || (s.startsWith("attr.py") && s.endsWith("[reportGeneralTypeIssues]"));
        QVERIFY2(general, qPrintable(seen.join('\n')));

        // And through the controller, on the editor's own file.
        QFile prog(m_file);
        // The editor still holds "x = 1", so the finding on undefined_name shows that the saved
        // file is what gets checked. Closing the file puts the text on disk before the job reads
        // it.
        QVERIFY(prog.open(QIODevice::WriteOnly | QIODevice::Truncate));
        prog.write("print(undefined_name)\n");
        prog.close();
        QCOMPARE(check(), Check::Shown);
        QCOMPARE(m_log->cmdControl, int(writeLog::ErrorsShown));
        QCOMPARE(m_console->tableWidget->rowCount(), 1);
        QVERIFY(m_console->tableWidget->item(0, 1)->text().startsWith(
            "'undefined_name' adında bir değişken ya da fonksiyon"));
        QVERIFY(!QFile::exists(m_work().filePath("pyrightconfig.json")));
    }

private:
    // One type check of the editor's saved file as the Run command makes it: the job's
    // report goes to the controller.
    Check check()
    {
        // Reset first, so that a value seen after the check comes from this check and not from an
        // earlier one.
        m_log->cmdControl = writeLog::NoResult;
        // Empty until the job ends, which keeps a check that never finished apart from one that
        // failed. It is declared before the job, so it outlives the connection that writes to it.
        std::optional<bool> failed;
        TypeCheckJob job(m_log->checkerSetup(), m_file, writeLog::kTypeCheckTimeoutMs,
                         [this](const QByteArray &report) {
                             return showTypeCheckReport(*m_log, m_editor.get(), m_host, report);
                         });
        connect(&job, &TypeCheckJob::finished, [&failed](bool f) { failed = f; });
        job.start();
        // qWaitFor keeps the event loop running, which the job needs to make progress. After 120
        // seconds the check counts as unfinished, and the job is destroyed on return.
        if (!QTest::qWaitFor([&failed] { return failed.has_value(); }, 120000))
            return Check::Unfinished;
        return *failed ? Check::Failed : Check::Shown;
    }

    // Members are destroyed in reverse order, so if cleanup has not run the controller still goes
    // before the host, the tone player and the splitter it was set up with.
    std::unique_ptr<kelva::test::ProgramFolder> m_folder;
    std::unique_ptr<QSplitter> m_splitter;
    ErrorConsole *m_console = nullptr;
    SilentTone m_tone;
    FakeRunHost m_host;
    std::unique_ptr<writeLog> m_log;
    std::unique_ptr<QsciScintilla> m_editor;
    std::unique_ptr<QTemporaryDir> m_workDir;
    // Usable only after init has made the folder; a pointer is kept so that each row can get a new
    // one.
    QTemporaryDir &m_work() { return *m_workDir; }
    QString m_file;
};

// The macro's main creates the application object that the widgets need. The include after it
// brings in the meta-object code, because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestTypeCheck)
#include "tst_typecheck.moc"
