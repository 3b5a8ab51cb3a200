/*
 * Runs a writeLog controller against a real ErrorConsole in a splitter and checks that the
 * findings stored per editor, the console table, the splitter sizes, the tone count and the error
 * database agree. Findings go in through setDiagnostics and reach the screen with newErrorConsole,
 * while a traceback handed to showCmdMessage is stored, shown and logged in one call. Rows of the
 * error database are written apart from that call, so a test waits with waitForWrites before it
 * queries them. Before each test init builds a new folder, console, pair of editors and
 * controller.
 */
#include "run/errorconsole.h"
#include "run/toneplayer.h"
#include "run/writelog.h"
#include "runtestkit.h"
#include "support/capturedstdout.h"
#include "support/fixturesettings.h"
#include "support/testenv.h"

#include <Qsci/qsciscintilla.h>

#include <sqlite3.h>

#include <QDir>
#include <QSplitter>
#include <QTableWidget>
#include <QtTest>

#include <map>

using namespace kelva::run;
using kelva::runtest::queryRows;

namespace {

struct FakeTone : TonePlayer
{
    // Plays so far; the tests read it to tell a console that opened with a tone from one that
    // changed quietly.
    int count = 0;
    void play(const QString &) override { ++count; }
};

struct FakeHost : DiagnosticsHost
{
    // An editor missing here has no file name, which is the case for m_b in every test.
    std::map<QsciScintilla *, QString> names;
    std::optional<QString> fileNameOf(QsciScintilla *editor) const override
    {
        auto it = names.find(editor);
        return it == names.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    kelva::config::Settings &settings() override { return *programSettings; }
    kelva::test::FixtureSettings programSettings;
};

// The controller's state alone, without its widget side.
struct BareState : DiagnosticsState
{
    using DiagnosticsState::DiagnosticsState;
};

Diagnostic finding(int line)
{
    Diagnostic d;
    d.file = "/home/ogrenci/prog.py";
    d.severity = Severity::Error;
    d.message = "bir hata";
    d.range = {{line, 0}, {line, 4}};
    d.rule = "kural";
    return d;
}

const QString kTraceback = QStringLiteral("Traceback (most recent call last):\n"
                                          "  File \"/home/ogrenci/prog.py\", line 3, in <module>\n"
                                          "    print(1 / 0)\n"
                                          "          ~~^~~\n"
                                          "ZeroDivisionError: division by zero\n");

// What the editor's key handler does around a key press.
void pressKey(writeLog &controller, QsciScintilla &editor, Qt::Key key)
{
    // Cursor and line count have to be read before the key is sent, as the editor no longer holds
    // them afterwards.
    int line, index;
    editor.getCursorPosition(&line, &index);
    const int linesBefore = editor.lines();
    QTest::keyClick(&editor, key);
    int lineAfter, indexAfter;
    editor.getCursorPosition(&lineAfter, &indexAfter);
    controller.clearIndıcator(&editor);
    // The cursor alone is not enough: Delete at the end of a line leaves it at the same place, and
    // only the old line count shows that two lines were joined.
    controller.updateLines(&editor, {line, index}, {lineAfter, indexAfter}, linesBefore);
}

} // namespace

class TestWriteLog : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_folder = std::make_unique<kelva::test::ProgramFolder>(false);
        // The controller loads the error texts while it is constructed, so they must be in the
        // folder before m_log is made.
        QVERIFY(kelva::runtest::installErrorTexts(m_folder->path()));
        m_splitter = std::make_unique<QSplitter>(Qt::Vertical);
        // An empty widget takes the upper pane. The splitter owns both children, hence the plain
        // pointer for the console.
        m_splitter->addWidget(new QWidget);
        m_console = new ErrorConsole;
        m_console->setTonePlayer(&m_tone);
        m_splitter->addWidget(m_console);
        // The handle's width comes on top, which leaves 714 for the two panes: 500 and 214 with
        // the console open, 714 and 0 with it closed.
        m_splitter->resize(400, 714 + m_splitter->handleWidth());
        m_splitter->show();
        // The tone player lives as long as the test object, so its count would otherwise carry
        // over from the test before.
        m_tone.count = 0;
        m_a = std::make_unique<QsciScintilla>();
        m_b = std::make_unique<QsciScintilla>();
        m_a->setText("a0\na1\na2\na3\na4\n");
        // Assigning the whole map also drops the previous test's key, a pointer to an editor that
        // is gone.
        m_host.names = {{m_a.get(), "/home/ogrenci/prog.py"}};
        m_log = std::make_unique<writeLog>(&m_host, m_console, m_splitter.get());
    }
    void cleanup()
    {
        // The controller goes first, while the editors, console and splitter it was given still
        // exist.
        m_log.reset();
        m_a.reset();
        m_b.reset();
        // Deletes the console too; m_console must not be used again until init sets it.
        m_splitter.reset();
        m_folder.reset();
    }

    void pyrightName_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("name");
        QTest::newRow("windows") << "windows"
                                 << "pyright-win.exe";
        QTest::newRow("mac") << "mac"
                             << "pyright-mac";
        // A system that is neither "windows" nor "mac" gets the Linux name, and so does an empty
        // one.
        QTest::newRow("desktop") << "mate"
                                 << "pyright-linux";
        QTest::newRow("empty") << ""
                               << "pyright-linux";
    }
    void pyrightName()
    {
        QFETCH(QString, system);
        QFETCH(QString, name);
        QCOMPARE(writeLog::pyrightNameFor(system), name);
    }

    void startsWithItsErrorTexts()
    {
        QVERIFY(m_log->runtimeErrorList.size() >= 80);
        QCOMPARE(m_log->cmdControl, 0);
        QCOMPARE(m_log->closeButton, m_console->closeButton);
    }

    void tabSwitchShowsStoredFindings()
    {
        m_log->setDiagnostics(m_a.get(), makeDiagnosticList({finding(1), finding(2)}));
        m_log->newErrorConsole(m_a.get());
        QCOMPARE(m_console->tableWidget->rowCount(), 2);
        QCOMPARE(m_splitter->sizes(), (QList<int>{500, 214}));
        QCOMPARE(m_tone.count, 1);

        // Nothing is stored for m_b, so switching to it empties the table and folds the console
        // away.
        m_log->newErrorConsole(m_b.get());
        QCOMPARE(m_console->tableWidget->rowCount(), 0);
        QCOMPARE(m_splitter->sizes(), (QList<int>{714, 0}));

        // A stored but empty list behaves like no list: the console stays closed and no further
        // tone is played.
        m_log->setDiagnostics(m_b.get(), makeDiagnosticList());
        m_log->newErrorConsole(m_b.get());
        QCOMPARE(m_splitter->sizes(), (QList<int>{714, 0}));
        QCOMPARE(m_tone.count, 1);
    }

    void closeButtonForgetsAndUnmarks()
    {
        m_log->setDiagnostics(m_a.get(), makeDiagnosticList({finding(1)}));
        m_log->newErrorConsole(m_a.get());
        emit m_console->tableWidget->cellClicked(0, 0);
        QVERIFY(m_a->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, kConsoleIndicator, 3));

        // Another editor's close leaves this mark alone.
        m_log->closePressed(m_b.get());
        QVERIFY(m_a->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, kConsoleIndicator, 3));

        m_log->closePressed(m_a.get());
        QVERIFY(!m_a->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, kConsoleIndicator, 3));
        QVERIFY(!m_log->diagnosticsFor(m_a.get()));
        QCOMPARE(m_console->tableWidget->rowCount(), 0);
        QCOMPARE(m_splitter->sizes(), (QList<int>{714, 0}));
    }

    void removeErrorChangesNothingOnScreen()
    {
        m_log->setDiagnostics(m_a.get(), makeDiagnosticList({finding(1)}));
        m_log->newErrorConsole(m_a.get());
        // Only the stored list is dropped; unlike closePressed, the row and the open console stay.
        m_log->removeError(m_a.get());
        QVERIFY(!m_log->diagnosticsFor(m_a.get()));
        QCOMPARE(m_console->tableWidget->rowCount(), 1);
        QCOMPARE(m_splitter->sizes(), (QList<int>{500, 214}));
    }

    void clearIndicatorKeepsFindings()
    {
        m_log->setDiagnostics(m_a.get(), makeDiagnosticList({finding(1)}));
        m_log->newErrorConsole(m_a.get());
        emit m_console->tableWidget->cellClicked(0, 0);
        // The method's name has a dotless ı, so a search spelled with a plain i does not find it.
        m_log->clearIndıcator(m_a.get());
        QVERIFY(!m_a->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, kConsoleIndicator, 3));
        QVERIFY(m_log->diagnosticsFor(m_a.get()));
        QCOMPARE(m_console->tableWidget->rowCount(), 1);
    }

    // The memory goes with its editor: a later editor never finds it.
    void closedEditorTakesItsEntry()
    {
        m_log->setDiagnostics(m_b.get(), makeDiagnosticList({finding(1)}));
        m_b.reset();
        for (int i = 0; i < 20; ++i) {
            QsciScintilla other;
            QVERIFY(!m_log->diagnosticsFor(&other));
        }
    }

    void listsAreShared()
    {
        m_log->setDiagnostics(m_a.get(), makeDiagnosticList({finding(1)}));
        m_log->addErrorConsole(m_a.get());
        (*m_console->message())[0].message = "yeni";
        // Store and console hold the same list, not copies: a change made through one is seen
        // through the other.
        QCOMPARE((*m_log->diagnosticsFor(m_a.get()))[0].message, QStringLiteral("yeni"));
    }

    void translatedRunTimeError()
    {
        const auto shown = m_log->showCmdMessage(kTraceback, m_a.get());
        QVERIFY(shown && shown->startsWith("print(1 / 0)\n"));
        const auto stored = m_log->diagnosticsFor(m_a.get());
        QVERIFY(stored && stored->size() == 1);
        QCOMPARE(m_log->parseData.diagnostics.get(), stored.get());
        QCOMPARE((*stored)[0].file, QStringLiteral("/home/ogrenci/prog.py"));
        QCOMPARE((*stored)[0].range.start.line, 2);
        QCOMPARE(m_console->tableWidget->item(0, 3)->text(), QStringLiteral("3"));
        QCOMPARE(m_splitter->sizes(), (QList<int>{500, 214}));
        m_log->errorLog.waitForWrites();
        const auto rows = queryRows(m_folder->file("Config/errors.db"),
                                    "SELECT severity, startLine, rule, IndicatedText FROM error");
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0],
                 (QVariantList{"runtime error", 3LL, "ZeroDivisionError", "print(1 / 0)"}));
    }

    void untranslatedAndTurtle()
    {
        const QString unknown = "Traceback (most recent call last):\nWeirdError: x\n";
        QCOMPARE(m_log->showCmdMessage(unknown, m_a.get()), std::optional<QString>(unknown));
        m_log->errorLog.waitForWrites();
        // The invalid QVariant is a NULL startLine, since this traceback names no line.
        QCOMPARE(queryRows(m_folder->file("Config/errors.db"),
                           "SELECT message, startLine FROM error")[0],
                 (QVariantList{unknown, QVariant()}));

        // Clears the row of the unknown error, so that the zero count below speaks for the turtle
        // error alone.
        m_console->clear();
        const QString turtle = kTraceback.section('\n', 0, 2) + "\nturtle.Terminator\n";
        // A turtle.Terminator ending gives no text and no table row, yet the finding is stored for
        // the editor.
        QCOMPARE(m_log->showCmdMessage(turtle, m_a.get()), std::nullopt);
        QCOMPARE(m_console->tableWidget->rowCount(), 0);
        QCOMPARE((*m_log->diagnosticsFor(m_a.get()))[0].message, turtle);
        m_log->errorLog.waitForWrites();
        // The one row is still that of the unknown error; the turtle error added none.
        QCOMPARE(queryRows(m_folder->file("Config/errors.db"), "SELECT count(*) FROM error")[0][0]
                     .toLongLong(),
                 1);
    }

    void failingErrorLogStillShowsTheError()
    {
        QDir().mkpath(m_folder->file("Config/errors.db")); // a folder where the file should be
        const auto shown = m_log->showCmdMessage(kTraceback, m_a.get());
        QVERIFY(shown);
        QCOMPARE(m_console->tableWidget->rowCount(), 1);
    }

    void heldErrorLogHoldsNeitherTheErrorNorItsRow()
    {
        // Another program has the error log locked (a teacher's viewer, a backup): the error
        // is on show at once, and its row is stored once the log is free again.
        const QString path = m_folder->file("Config/errors.db");
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
        // SQLite's exclusive transaction keeps the controller's own connection from writing until
        // the COMMIT below.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        QVERIFY(m_log->showCmdMessage(kTraceback, m_a.get()));
        QCOMPARE(m_console->tableWidget->rowCount(), 1);
        // The lock must be released before waitForWrites, or this thread would wait for a write
        // that it blocks itself.
        QCOMPARE(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        m_log->errorLog.waitForWrites();
        QCOMPARE(queryRows(path, "SELECT rule FROM error"),
                 std::vector<QVariantList>{{"ZeroDivisionError"}});
    }

    // The state hands the failure to the widget side, which reports it once.
    void missingErrorTextsShowErrorsUntranslated()
    {
        // m_log has already loaded its texts, so the test builds new objects to meet the missing
        // file.
        QFile::remove(m_folder->file("Config/error_texts.db"));
        QStringList lines;
        {
            kelva::test::CapturedStdout out;
            const BareState state;
            lines = state.startFailures();
            QCOMPARE(out.text(), QString());
        }
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith("error texts: "), qPrintable(lines[0]));
        kelva::test::CapturedStdout out;
        writeLog controller(&m_host, m_console, m_splitter.get());
        QCOMPARE(out.text(), lines[0] + "\n");
        QCOMPARE(controller.startFailures(), lines);
        QVERIFY(controller.runtimeErrorList.empty());
        // Looking for the texts must not leave a new, empty database behind.
        QVERIFY(!QFile::exists(m_folder->file("Config/error_texts.db")));
        QCOMPARE(controller.showCmdMessage(kTraceback, m_a.get()),
                 std::optional<QString>(kTraceback));
    }

    // Real keys: the positions and line counts are taken around the key as the editor does.
    void realKeysMoveStoredLines()
    {
        m_log->setDiagnostics(m_a.get(), makeDiagnosticList({finding(3)}));
        m_log->newErrorConsole(m_a.get());
        // Opening the console has already played a tone, so later counts are compared with this
        // one.
        const int tones = m_tone.count;

        m_a->setCursorPosition(1, 0);
        pressKey(*m_log, *m_a, Qt::Key_Return);
        QCOMPARE((*m_log->diagnosticsFor(m_a.get()))[0].range.start.line, 4);
        QCOMPARE(m_console->tableWidget->item(0, 3)->text(), QStringLiteral("5"));

        m_a->setCursorPosition(0, 2);
        pressKey(*m_log, *m_a, Qt::Key_Delete); // joins line 1 onto line 0
        QCOMPARE((*m_log->diagnosticsFor(m_a.get()))[0].range.start.line, 3);

        // The cursor stands at the start of the finding's own line, so Backspace joins it to the
        // line above and the finding moves with it, from 3 to 2.
        m_a->setCursorPosition(3, 0);
        pressKey(*m_log, *m_a, Qt::Key_Backspace);
        QCOMPARE((*m_log->diagnosticsFor(m_a.get()))[0].range.start.line, 2);
        QCOMPARE(m_console->tableWidget->item(0, 3)->text(), QStringLiteral("3"));

        m_a->setCursorPosition(0, 1);
        pressKey(*m_log, *m_a, Qt::Key_Backspace); // inside a line: nothing moves
        QCOMPARE((*m_log->diagnosticsFor(m_a.get()))[0].range.start.line, 2);
        // Moving the stored lines refreshes the table without another tone.
        QCOMPARE(m_tone.count, tones);
    }

private:
    std::unique_ptr<kelva::test::ProgramFolder> m_folder;
    std::unique_ptr<QSplitter> m_splitter;
    ErrorConsole *m_console = nullptr;
    FakeTone m_tone;
    FakeHost m_host;
    // m_a has text and a file name; m_b is empty and unnamed.
    std::unique_ptr<QsciScintilla> m_a, m_b;
    std::unique_ptr<writeLog> m_log;
};

QTEST_MAIN(TestWriteLog)
#include "tst_writelog.moc"
