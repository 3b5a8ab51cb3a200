/*
 * Runs the editor's file commands against a fake window and checks what they leave behind: files
 * on disk, tabs, title, status line, working folder and the recent list. init gives each test, and
 * each row of a data table, a fresh program folder and a fake xdg-user-dir. A test then builds a
 * CommandsFixture, sets the answers for the dialogs and message boxes to come, runs a command and
 * compares. Answers have to be set before the command, because a modal box would otherwise hold
 * the test. The process-wide state touched on the way, the working folder and the dialog answer,
 * is put back in cleanup.
 */
#include "fakewindow.h"
#include "files/filedialogs.h"
#include "files/findreplacedialog.h"
#include "filestest.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <QtTest>

using namespace kelva;
using Json = nlohmann::ordered_json;

namespace {

// A file that cannot be opened gives "<missing>" rather than no bytes, so a failed comparison
// tells a file that is absent from one that is empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The file is flushed and closed when f goes out of scope, so a command called next reads the full
// bytes.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY returns from this helper alone: the test is marked as failed, but its next lines
    // still run.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Lists the recorded paths in the order the document holds them. A store that was never written
// gives an empty list, so tests can check "nothing recorded" without caring whether the file
// exists.
QStringList recentPaths(const files::RecentManager &rm)
{
    QStringList out;
    if (!QFile::exists(rm.jsonFile))
        return out;
    // The document is const, so [] cannot add a missing key: "files" has to be there whenever the
    // json file exists.
    const Json doc = rm.readDocument();
    for (const auto &entry : doc["files"])
        out << QString::fromStdString(entry["filepath"].get<std::string>());
    return out;
}

// The answers the file dialogs give, one per dialog, in order.
void answerDialogs(const QList<QStringList> &answers)
{
    // The function set below outlives this call and may be copied, so the queue is shared: each
    // dialog takes the next answer from the same list. Once it is used up, further dialogs get an
    // empty list, which means cancelled.
    auto queue = std::make_shared<QList<QStringList>>(answers);
    files::testing::setFileDialogAnswer(
        [queue] { return queue->isEmpty() ? QStringList() : queue->takeFirst(); });
}

} // namespace

// Qt Test runs init before and cleanup after each test function, once per row where a function
// with the same name and _data gives rows. The members therefore hold the state of one row and are
// built anew for the next.
class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openFile_data();
    void openFile();
    void openSeveralGoesOnAfterAFailure();
    void examRefusesCreatingAndOpening();
    void saveAs_data();
    void saveAs();
    void saveWritesBytesAsHeld();
    void failedSaveFallsBackToTheDialog();
    void example_data();
    void example();
    void refreshFollowsTheEditor();
    void nothingHappensWithoutATab();
    void historyRenewsTheStore();
    void searchLeavesTheWindowUsable();

private:
    std::unique_ptr<test::ProgramFolder> m_folder;
    std::unique_ptr<test::FakeBin> m_bin;
    // The folder where the file dialogs are expected to start. init works out its path but does
    // not create it; tests that write there first make it themselves.
    QString m_box;
    // The working folder from before the test, which cleanup goes back to.
    QString m_cwd;
};

void TestFileCommands::init()
{
    // Read first, as the tests and the commands under test change the working folder of the whole
    // process.
    m_cwd = QDir::currentPath();
    m_folder = std::make_unique<test::ProgramFolder>();
    config::Configuration::fromDisk().updateConfig("PreferenceRecent", "prefrecent", "second");
    m_bin = std::make_unique<test::FakeBin>();
    // The fake answers with a Belgeler folder below HOME, so the box folder ends up at m_box
    // whatever the machine's own user folders are.
    m_bin->add("xdg-user-dir", "echo \"$HOME/Belgeler\"");
    m_box = m_folder->home() + "/Belgeler/KelvaKutu";
}

void TestFileCommands::cleanup()
{
    // Some tests set an answer function that refers to their local variables. It has to go now,
    // since those variables no longer exist.
    files::testing::setFileDialogAnswer({});
    // A command may have moved the process into the test's folder, so it steps out before that
    // folder's object is destroyed.
    QDir::setCurrent(m_cwd);
    m_bin.reset();
    m_folder.reset();
}

// An empty text stands for a refused file, so a row cannot describe opening an empty program.
void TestFileCommands::openFile_data()
{
    QTest::addColumn<QByteArray>("bytes"); // the file's bytes
    QTest::addColumn<bool>("relative");    // opened by a path relative to the working folder
    QTest::addColumn<QString>("text");     // the editor's text; empty: not opened

    // CR LF becomes one LF and the lone CR becomes one too, so the three lines stay three.
    QTest::newRow("line ends become LF")
        << QByteArray("a = 1\r\nb = 2\rc = 'ş'\n") << false << "a = 1\nb = 2\nc = 'ş'\n";
    QTest::newRow("relative path made absolute") << QByteArray("x") << true << "x";
    // The characters x = ' take positions 0 to 4, which puts the bad byte at position 5, the
    // number openFile looks for in the status.
    QTest::newRow("not UTF-8: refused") << QByteArray("x = '\xff'") << false << "";
}

void TestFileCommands::openFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, relative);
    QFETCH(QString, text);
    test::CommandsFixture fx;
    auto *w = fx.window;
    // An unmarked tab is current before: loading the file must mark no tab.
    w->addProgram("before", m_folder->home() + "/before.py");
    const QString path = m_folder->home() + "/odev.py";
    writeBytes(path, bytes);
    // Gives the relative name "odev.py" something to resolve against; the editor, the recent list
    // and the log must still get the absolute path.
    QDir::setCurrent(m_folder->home());

    // True for the undecodable file as well: the result does not tell whether a tab was added, so
    // the refused row is judged by its tab count and status.
    QVERIFY(fx.commands->openFile(relative ? "odev.py" : path));

    if (text.isEmpty()) {
        // The one tab is "before", so the refused file left no empty tab behind.
        QCOMPARE(w->tabs->count(), 1);
        QVERIFY(w->status().contains("'utf-8' codec can't decode byte 0xff in position 5"));
        QVERIFY(recentPaths(*w->rm).isEmpty());
        QVERIFY(w->logged.isEmpty());
        QVERIFY(!w->actionsOn); // no tab was added
        return;
    }
    QCOMPARE(w->tabs->count(), 2);
    QCOMPARE(w->tabs->currentIndex(), 1);
    QCOMPARE(w->current->text(), text);
    QCOMPARE(w->current->filename().value_or(""), path);
    QCOMPARE(w->tabs->tabText(0), "before.py");
    QCOMPARE(w->tabs->tabText(1), "odev.py");
    QCOMPARE(recentPaths(*w->rm), QStringList{path});
    QCOMPARE(w->logged, QStringList{"Eylem: Aç|" + path});
    QVERIFY(w->actionsOn);
}

// One dialog returns three paths and the middle one does not exist. The failure must not stop the
// loop: a.py and c.py both get a tab and c.py, the last, ends up current.
void TestFileCommands::openSeveralGoesOnAfterAFailure()
{
    test::CommandsFixture fx;
    auto *w = fx.window;
    const QString home = m_folder->home();
    writeBytes(home + "/a.py", "a");
    writeBytes(home + "/c.py", "c");
    // The outer list holds one entry per dialog and the inner one the paths chosen in it, so this
    // is a single dialog with three files.
    answerDialogs({{home + "/a.py", home + "/b.py", home + "/c.py"}});

    fx.commands->openPythonFiles();

    QCOMPARE(w->tabs->count(), 2);
    QCOMPARE(w->current->text(), "c");
    QCOMPARE(w->tabs->tabText(0), "a.py");
    QCOMPARE(w->tabs->tabText(1), "c.py");
    // Opening c.py comes after the failure and may clear its message, so an empty status is
    // accepted too; any other text has to name b.py.
    QVERIFY(w->status().isEmpty() || w->status().contains("b.py"));
    QVERIFY(!w->opening);
    QCOMPARE(files::testing::lastDialogStart(), m_box);
    // Unlike saveAs, this test does not make the box folder, so the command must have it in place
    // for the dialog to start in.
    QVERIFY(QFileInfo(m_box).isDir());
    // Both were recorded in the same second: the later one comes after.
    QCOMPARE(recentPaths(*w->rm), (QStringList{home + "/a.py", home + "/c.py"}));
}

// While an exam runs, each of the four ways to get a new tab must show the refusal and change
// nothing. The last lines repeat one call with the exam off, which shows that the exam was the
// reason and not the path.
void TestFileCommands::examRefusesCreatingAndOpening()
{
    test::CommandsFixture fx;
    auto *w = fx.window;
    w->exam = true;
    const QString path = m_folder->home() + "/a.py";
    writeBytes(path, "a");
    // Both answers name a real file, so a command that went on to its dialog would open a tab and
    // be caught by the count below.
    answerDialogs({{path}, {path}});

    QStringList boxes;
    // Arms the box, runs one command and notes the outcome. A different message is kept as it is,
    // so a failed comparison shows what came up instead.
    auto refused = [&](auto &&command) {
        QString text;
        test::answerBox("Tamam", &text);
        command();
        boxes << (text.contains("Aktif Sınavınız varken yeni pencere açamazsınız") ? "refused"
                                                                                   : text);
    };
    refused([&] { fx.commands->newProgram(); });
    refused([&] { QVERIFY(!fx.commands->open(true, path)); });
    refused([&] { fx.commands->openPythonFiles(); });
    refused([&] { QVERIFY(!fx.commands->openFile(path)); });

    QCOMPARE(boxes, (QStringList{"refused", "refused", "refused", "refused"}));
    QCOMPARE(w->tabs->count(), 0);
    QVERIFY(!w->opening);

    w->exam = false;
    QVERIFY(fx.commands->open(true, path));
    QCOMPARE(w->tabs->count(), 1);
}

// In each row typed is what the dialog returns and written is what must exist afterwards; the two
// differ when the command adds ".py" itself.
void TestFileCommands::saveAs_data()
{
    QTest::addColumn<QString>("typed");       // below the box folder; empty: cancelled
    QTest::addColumn<QByteArray>("existing"); // bytes of typed + ".py" before; empty: none
    QTest::addColumn<QString>("answer");      // to the replace question; empty: none asked
    QTest::addColumn<QString>("written");     // the file written; empty: nothing written

    QTest::newRow("name without .py") << "odev" << QByteArray() << ""
                                      << "odev.py";
    // The ending is compared with case, so ".PY" does not count as ".py" and a second ending is
    // added.
    QTest::newRow("capital .PY kept, .py added") << "odev.PY" << QByteArray() << ""
                                                 << "odev.PY.py";
    QTest::newRow("name with .py") << "odev.py" << QByteArray() << ""
                                   << "odev.py";
    QTest::newRow("cancelled") << "" << QByteArray() << ""
                               << "";
    // The dialog returned "odev", while the file in danger is "odev.py", a name that arises only
    // when the ending is added. The command therefore has to ask about replacing it itself.
    QTest::newRow("added .py names a file: Hayır") << "odev" << QByteArray("old") << "Hayır"
                                                   << "";
    QTest::newRow("added .py names a file: Evet") << "odev" << QByteArray("old") << "Evet"
                                                  << "odev.py";
    // The folder yok is never made, so here the name is fine and it is the write that fails.
    QTest::newRow("folder missing") << "yok/odev" << QByteArray() << ""
                                    << "";
}

void TestFileCommands::saveAs()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, existing);
    QFETCH(QString, answer);
    QFETCH(QString, written);

    test::CommandsFixture fx;
    auto *w = fx.window;
    auto *editor = w->addProgram("print('ğ')\r\n");
    // The star and the title "before" are markers: a save that fails must leave both as they are,
    // and one that succeeds must replace both.
    w->tabs->setTabText(0, "Program*");
    w->win.setWindowTitle("before");
    QVERIFY(QDir().mkpath(m_box));
    if (!existing.isEmpty())
        writeBytes(m_box + "/" + typed + ".py", existing);
    answerDialogs({typed.isEmpty() ? QStringList() : QStringList{m_box + "/" + typed}});
    QString question;
    // Set only for rows that expect the question, so a row without an answer has nothing to press
    // a button for it.
    if (!answer.isEmpty())
        test::answerBox(answer, &question);

    const bool saved = fx.commands->saveAs();

    QCOMPARE(files::testing::lastDialogStart(), m_box);
    // Where an answer was set, the box must have come up and left its text here; in the other rows
    // both strings are empty.
    QCOMPARE(question.isEmpty(), answer.isEmpty());
    if (written.isEmpty()) {
        QVERIFY(!saved);
        QVERIFY(!editor->filename());
        QCOMPARE(w->tabs->tabText(0), "Program*");
        QCOMPARE(w->win.windowTitle(), "before");
        if (!existing.isEmpty())
            QCOMPARE(readAll(m_box + "/" + typed + ".py"), existing);
        QVERIFY(recentPaths(*w->rm).isEmpty());
        // A failed write shows the system's error, whereas cancelling and answering "Hayır" share
        // the plain message that nothing was saved.
        if (typed.contains("yok"))
            QVERIFY(w->status().startsWith("[Errno 2] No such file or directory"));
        else
            QCOMPARE(w->status(), "Dosya kayıt edilemedi !");
        return;
    }
    const QString path = m_box + "/" + written;
    QVERIFY(saved);
    // The letter ğ is written as the two UTF-8 bytes c4 9f, and the CR LF of the editor's text is
    // not turned into LF.
    QCOMPARE(readAll(path), QByteArray("print('\xc4\x9f')\r\n"));
    QCOMPARE(editor->filename().value_or(""), path);
    QCOMPARE(w->tabs->tabText(0), written);
    QCOMPARE(w->win.windowTitle(), path);
    // A successful save also moves the working folder to that of the saved file.
    QCOMPARE(QDir::currentPath(), m_box);
    QCOMPARE(w->status(), path + " kaydedildi");
    QCOMPARE(recentPaths(*w->rm), QStringList{path});
}

// Saving a program that has a file must ask nothing, keep the mixed line ends as the editor holds
// them and keep the file's mode.
void TestFileCommands::saveWritesBytesAsHeld()
{
    test::CommandsFixture fx;
    auto *w = fx.window;
    const QString path = m_folder->home() + "/odev.py";
    writeBytes(path, "eski");
    // Mode 0640 is chosen because it differs from the usual default, so a save that put a new file
    // in place without copying the mode would be noticed.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    auto *editor = w->addProgram("a\r\nb\nç", path);
    w->tabs->setTabText(0, "odev.py*");
    bool asked = false;
    files::testing::setFileDialogAnswer([&] {
        asked = true;
        return QStringList();
    });

    QVERIFY(fx.commands->save());
    QCOMPARE(readAll(path), QByteArray("a\r\nb\n\xc3\xa7"));
    // Qt reports the owner's rights twice, as Owner and as User bits. The mask drops the Owner
    // bits, which leaves 0x640 to compare.
    QCOMPARE(QFile::permissions(path) & 0x0fff,
             QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    QCOMPARE(w->tabs->tabText(0), "odev.py");
    QCOMPARE(w->status(), path + " kaydedildi");
    QVERIFY(!asked);
    QCOMPARE(recentPaths(*w->rm), QStringList{path});
    QCOMPARE(editor->filename().value_or(""), path);
}

// The program's folder does not exist, so the direct save fails and the command turns to the
// dialog. That is cancelled, and the editor must keep its old file name.
void TestFileCommands::failedSaveFallsBackToTheDialog()
{
    test::CommandsFixture fx;
    auto *w = fx.window;
    const QString gone = m_folder->home() + "/gone/odev.py";
    auto *editor = w->addProgram("x", gone);
    bool asked = false;
    files::testing::setFileDialogAnswer([&] {
        asked = true;
        QCoreApplication::processEvents(); // events run while a real dialog is open
        return QStringList();
    });

    QVERIFY(!fx.commands->save());
    QVERIFY(asked);
    // Read after the dialog has run events, so this is the message the user is left with, not one
    // that shows for a moment.
    QCOMPARE(w->status(), "Dosya kayıt edilemedi !");
    QCOMPARE(editor->filename().value_or(""), gone);
}

void TestFileCommands::example_data()
{
    QTest::addColumn<QString>("chosen");  // below the box folder; empty: cancelled
    QTest::addColumn<bool>("existing");   // chosen + ".py" exists and the question says "Hayır"
    QTest::addColumn<QString>("written"); // empty: the result is false

    QTest::newRow("the proposal taken") << "merhabadunya.py" << false << "merhabadunya.py";
    QTest::newRow(".py added") << "ilk" << false << "ilk.py";
    QTest::newRow("cancelled") << "" << false << "";
    // Same trap as in saveAs: "ilk" was chosen, but it is ilk.py that would be overwritten.
    QTest::newRow("added .py names a file: Hayır") << "ilk" << true << "";
}

void TestFileCommands::example()
{
    QFETCH(QString, chosen);
    QFETCH(bool, existing);
    QFETCH(QString, written);

    test::CommandsFixture fx;
    auto *w = fx.window;
    // A tab is open beforehand, so the example has to add its own at index 1 rather than reuse the
    // current one.
    w->addProgram("x", m_folder->home() + "/x.py");
    QVERIFY(QDir().mkpath(m_box));
    if (existing) {
        writeBytes(m_box + "/" + chosen + ".py", "old");
        test::answerBox("Hayır");
    }
    answerDialogs({chosen.isEmpty() ? QStringList() : QStringList{m_box + "/" + chosen}});

    const bool result = fx.commands->saveAsExample();

    // The start path here includes a proposed file name, while saveAs starts with the folder
    // alone.
    QCOMPARE(files::testing::lastDialogStart(), m_box + "/merhabadunya.py");
    QCOMPARE(result, !written.isEmpty());
    if (written.isEmpty()) {
        // Cancelling and answering "Hayır" both end before a tab is made, so the first tab is
        // still the only one.
        QCOMPARE(w->tabs->count(), 1);
        if (existing)
            QCOMPARE(readAll(m_box + "/" + chosen + ".py"), QByteArray("old"));
        return;
    }
    const QString path = m_box + "/" + written;
    QCOMPARE(readAll(path), QByteArray("print(\"Merhaba D\xc3\xbcnya\")"));
    QCOMPARE(w->tabs->count(), 2);
    QCOMPARE(w->tabs->currentIndex(), 1);
    QCOMPARE(w->tabs->tabText(0), "x.py");
    QCOMPARE(w->tabs->tabText(1), written);
    QCOMPARE(w->current->text(), "print(\"Merhaba Dünya\")");
    // 22 characters but 23 bytes in the file, as ü takes two bytes; the count also shows that no
    // line end was added.
    QCOMPARE(w->current->text().size(), 22);
    QCOMPARE(recentPaths(*w->rm), QStringList{path});
    QVERIFY(w->actionsOn);
}

// refresh has to bring the title, the current editor and the working folder in line with the
// editor it is given. The steps build on each other: each one checks what the call before it left.
void TestFileCommands::refreshFollowsTheEditor()
{
    test::CommandsFixture fx;
    auto *w = fx.window;
    const QString folder = m_folder->home() + "/dersler";
    QVERIFY(QDir().mkpath(folder));
    auto *withFile = w->addProgram("x", folder + "/a.py");
    auto *without = w->addProgram("y");

    fx.commands->refresh(withFile);
    QCOMPARE(w->win.windowTitle(), folder + "/a.py");
    QCOMPARE(QDir::currentPath(), folder);
    // An editor without a file brings back the plain title but has no folder to go to, so the
    // working folder stays where the previous editor put it.
    fx.commands->refresh(without);
    QCOMPARE(w->win.windowTitle(), "Kelva Kod Editörü");
    QCOMPARE(w->current.data(), without);
    QCOMPARE(QDir::currentPath(), folder);

    // A null editor is ignored and the current one stays.
    fx.commands->refresh(nullptr);
    QCOMPARE(w->current.data(), without);

    // The folder vanishes while the editor still names a file in it, so entering it must fail: the
    // error goes to the status and the title does not become the file's path.
    QVERIFY(QDir(folder).removeRecursively());
    // Earlier calls may have cleared the outline already, so only the difference is checked.
    const int clears = w->outlineClears;
    fx.commands->refresh(withFile);
    QCOMPARE(w->status(), "[Errno 2] No such file or directory: '" + folder + "'");
    QCOMPARE(w->win.windowTitle(), "Kelva Kod Editörü");
    QCOMPARE(w->outlineClears, clears + 1);
}

void TestFileCommands::nothingHappensWithoutATab()
{
    test::CommandsFixture fx;
    auto *w = fx.window;
    auto *editor = w->addProgram("x");
    w->tabs->removeTab(0); // the editor stays as a closed tab's hidden editor
    w->current = editor;
    bool asked = false;
    files::testing::setFileDialogAnswer([&] {
        asked = true;
        return QStringList();
    });

    // current still points to an editor, so testing it for null is not enough: the commands have
    // to notice that no tab holds it.
    QVERIFY(!fx.commands->save());
    QVERIFY(!fx.commands->saveAs());
    fx.commands->onPrint();
    fx.commands->onSearch();
    QVERIFY(!asked);
    QVERIFY(w->status().isEmpty());
}

void TestFileCommands::historyRenewsTheStore()
{
    test::CommandsFixture fx;
    auto *w = fx.window;
    // Kept for comparing addresses and not read through, since the store it points to may be gone
    // after history().
    const files::RecentManager *before = w->rm.get();
    // history() opens a modal dialog and returns once it is closed, so the Escape has to be
    // arranged first.
    widgets::testing::escapeNextModal();
    fx.commands->history();
    QVERIFY(w->rm && w->rm.get() != before);
    QCOMPARE(w->settingsReloads, 1);
    QCOMPARE(m_folder->read("Data/recents.json"), QByteArray("{\"files\": []}"));
}

void TestFileCommands::searchLeavesTheWindowUsable()
{
    // On the heap, so the test can destroy the window and its commands while a dialog is still
    // open.
    auto fx = std::make_unique<test::CommandsFixture>();
    auto *editor = fx->window->addProgram("abc abc");
    editor->setSelection(0, 4, 0, 7);
    // Counts visible dialogs only, so one that is closed but not yet deleted is left out.
    auto openDialogs = [] {
        QList<files::FindReplaceDialog *> out;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<files::FindReplaceDialog *>(top); d && d->isVisible())
                out << d;
        return out;
    };

    // Two calls give two dialogs side by side, and neither may be modal, or the editor could not
    // be used while searching.
    fx->commands->onSearch();
    fx->commands->onSearch();
    const auto dialogs = openDialogs();
    QCOMPARE(dialogs.size(), 2);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(dialogs.first()->find_findText->text(), "abc");

    QPointer<files::FindReplaceDialog> closed = dialogs.first();
    closed->close();
    // Closing hides the dialog at once but deletes it later from the event loop, so the check
    // waits, running events, until the pointer turns null.
    QTRY_VERIFY(!closed);
    fx.reset(); // the window's commands go, and the other dialog with them
    QVERIFY(openDialogs().isEmpty());
}

// The test class is defined in this .cpp file, so the code moc generates for it has to be included
// below, after the class.
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
