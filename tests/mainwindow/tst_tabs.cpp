/*
 * Runs a real main window through opening, closing and switching tabs, and checks the notebook,
 * the save prompt, the window's commands and the status bar after it. The table-driven tests take
 * a row from their _data slot, build a window in a fixture of their own and fill it through
 * addTabs. Prompts and file dialogs are answered by hooks that must be set before the action that
 * raises them, because a modal box blocks that call until it is answered. The folder of sample
 * files is shared by all rows, while the dialog hook is cleared after each of them.
 */
#include "editor/codeeditor.h"
#include "files/filedialogs.h"
#include "mainwindow/codeview.h"
#include "mainwindow/hoverbutton.h"
#include "mainwindow/tabwidget.h"
#include "mainwindow/toolbar.h"
#include "support/modalanswer.h"
#include "windowfixture.h"

#include <QAction>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelva;

class TestTabs : public QObject
{
    Q_OBJECT

private slots:
    // The answer set in closeTab refers to that function's local variables, so it has to be taken
    // back before another test could call it. QtTest runs this after every row, failed ones
    // included.
    void cleanup() { files::testing::setFileDialogAnswer({}); }
    void closeTab_data();
    void closeTab();
    void lastTabLeavesEmptyState();
    void closingTheWindow_data();
    void closingTheWindow();
    void middleClickClosesTabUnderPointer();
    void caretPlaceFollowsTheCurrentTab_data();
    void caretPlaceFollowsTheCurrentTab();

private:
    // "plain" opens a saved file named after its place ("a.py", "b.py", ...);
    // "new" adds an unsaved program.
    void addTabs(mainwindow::MainWindow &window, const QStringList &kinds);

    // Kept for the whole run: a later row that opens a.py writes the same file again with the same
    // text.
    QTemporaryDir m_files;
};

void TestTabs::addTabs(mainwindow::MainWindow &window, const QStringList &kinds)
{
    for (int i = 0; i < kinds.size(); ++i) {
        if (kinds.at(i) == QLatin1String("new")) {
            window.command("newAction")->trigger();
            continue;
        }
        // The letter comes from the place in the list, unsaved programs counted too: {"new",
        // "plain"} opens b.py, not a.py.
        const QString path = m_files.filePath(QString(QChar('a' + i)) + ".py");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x = 1\n");
        // Closed before opening it in the window, so that the text has left the buffer and is on
        // disk.
        f.close();
        QVERIFY(window.openFile(path));
    }
}

void TestTabs::closeTab_data()
{
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("close");
    QTest::addColumn<QString>("answer"); // the save prompt's button, empty: no prompt
    QTest::addColumn<QString>("saveAs"); // the save dialog's answer, empty: cancelled
    QTest::addColumn<int>("countAfter");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("currentAfter");

    const QStringList one{"plain"};
    const QStringList fresh{"new"};
    QTest::newRow("unmodified: no prompt") << one << 0 << 0 << ""
                                           << "" << 0 << false << "";
    // The dialog's answer has no suffix; the test then looks for kayit.py, so saving must add it.
    QTest::newRow("Evet, saved") << fresh << 0 << 0 << "Evet"
                                 << "kayit" << 0 << false << "";
    // Agreeing to save and then leaving the file dialog counts as a cancel: the program is still
    // unsaved and its tab stays.
    QTest::newRow("Evet, save cancelled: tab stays") << fresh << 0 << 0 << "Evet"
                                                     << "" << 1 << true << "Program*";
    QTest::newRow("Hayır") << fresh << 0 << 0 << "Hayır"
                           << "" << 0 << false << "";
    QTest::newRow("Vazgeç") << fresh << 0 << 0 << "Vazgeç"
                            << "" << 1 << true << "Program*";
    // With a, b and c open and a current, closing index 1 leaves a and c. The tab that moved into
    // index 1 becomes current, so c.py is expected and not a.py.
    QTest::newRow("not current: right neighbour follows")
        << QStringList{"plain", "plain", "plain"} << 0 << 1 << ""
        << "" << 2 << false << "c.py";
    // The tab about to be closed is brought to the front for its prompt and is still there after
    // the cancel, though a.py was current before.
    QTest::newRow("not current, Vazgeç: closed tab stays current")
        << QStringList{"plain", "new"} << 0 << 1 << "Vazgeç"
        << "" << 2 << true << "Program*";
}

void TestTabs::closeTab()
{
    QFETCH(QStringList, tabs);
    QFETCH(int, current);
    QFETCH(int, close);
    QFETCH(QString, answer);
    QFETCH(QString, saveAs);
    QFETCH(int, countAfter);
    QFETCH(bool, cancelled);
    QFETCH(QString, currentAfter);

    test::WindowFixture fx;
    auto &window = fx.window();
    addTabs(window, tabs);
    auto *notebook = test::notebook(window);
    // Adding tabs may change the current one, so the row's choice is made after they are all
    // there.
    notebook->setCurrentIndex(current);
    const QString target = m_files.filePath(saveAs);
    files::testing::setFileDialogAnswer(
        [&] { return saveAs.isEmpty() ? QStringList() : QStringList{target}; });
    // Must listen before the close. The signal is expected once in the cancelled rows too: it
    // tells of the attempt, not of a tab that is gone.
    QSignalSpy closing(notebook, &mainwindow::TabWidget::closingTab);
    bool prompted = false;
    QString prompt;
    // Two hooks for one box: the first notes that it came and keeps its text, the second presses
    // the button. Rows without an answer set neither, so prompted stays false.
    if (!answer.isEmpty()) {
        widgets::testing::onNextModal([&](QWidget *box) {
            prompted = true;
            if (auto *message = qobject_cast<QMessageBox *>(box))
                prompt = message->text();
        });
        widgets::testing::answerNextModal(answer);
    }

    notebook->closeTab(close);

    QCOMPARE(closing.count(), 1);
    QCOMPARE(prompted, !answer.isEmpty());
    // The prompt names the tab's file.
    if (prompted)
        QVERIFY2(prompt.contains(
                     QStringLiteral("Dosya Kaydedilmedi: <b>Program</b><br><br>Şimdi Kaydet?")),
                 qPrintable(prompt));
    QCOMPARE(notebook->count(), countAfter);
    QCOMPARE(notebook->cancelButton, cancelled);
    // Without tabs the current index is -1 and there is no title to compare.
    if (countAfter > 0)
        QCOMPARE(notebook->tabText(notebook->currentIndex()), currentAfter);
    if (!saveAs.isEmpty())
        QVERIFY(QFile::exists(target + ".py"));
}

void TestTabs::lastTabLeavesEmptyState()
{
    test::WindowFixture fx;
    auto &window = fx.window();
    addTabs(window, {"plain"});
    QVERIFY(test::namedChild<mainwindow::HoverButton>(window, "btnRun")->isEnabled());
    QVERIFY(window.command("saveAction")->isEnabled());
    // Taken before the close, to be compared with what the notebook holds afterwards.
    editor::CodeEditor *editor = test::notebook(window)->textPad;

    window.command("closeAction")->trigger();

    QCOMPARE(window.windowTitle(), QStringLiteral("Kelva Kod Editörü"));
    QVERIFY(!test::namedChild<mainwindow::HoverButton>(window, "btnRun")->isEnabled());
    QVERIFY(!window.command("saveAction")->isEnabled());
    QVERIFY(!test::notebook(window)->getCurrentTextPad());
    // With no tab left the two ways to an editor differ: getCurrentTextPad gives none, textPad
    // still gives the closed tab's editor.
    QCOMPARE(test::notebook(window)->textPad.data(), editor);
    QCOMPARE(test::notebook(window)->codeView->count(), 0);
}

void TestTabs::closingTheWindow_data()
{
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("tabsLeft");

    QTest::newRow("no tab") << QStringList() << "" << true << 0;
    QTest::newRow("three unmodified") << QStringList{"plain", "plain", "plain"} << "" << true << 0;
    // One answer is enough for two modified tabs: the first Vazgeç ends the closing, and neither
    // tab is lost.
    QTest::newRow("two modified, Vazgeç") << QStringList{"new", "new"} << "Vazgeç" << false << 2;
    QTest::newRow("modified then unmodified, Hayır")
        << QStringList{"new", "plain"} << "Hayır" << true << 0;
}

void TestTabs::closingTheWindow()
{
    QFETCH(QStringList, tabs);
    QFETCH(QString, answer);
    QFETCH(bool, closes);
    QFETCH(int, tabsLeft);

    test::WindowFixture fx;
    auto &window = fx.window();
    window.show();
    addTabs(window, tabs);
    if (!answer.isEmpty())
        widgets::testing::answerNextModal(answer);
    QCOMPARE(window.close(), closes);
    QCOMPARE(test::notebook(window)->count(), tabsLeft);
    // Holds after Vazgeç as well: a refused window close must not leave the flag set for a later
    // tab close.
    QVERIFY(!test::notebook(window)->cancelButton);
}

void TestTabs::middleClickClosesTabUnderPointer()
{
    test::WindowFixture fx;
    auto &window = fx.window();
    // Shown first, so that the tab bar is laid out and tabRect gives usable places.
    window.show();
    addTabs(window, {"plain", "plain"});
    QTabBar *bar = test::notebook(window)->tabBar();
    test::notebook(window)->setCurrentIndex(0);

    // Tab 0 is current and the press lands on tab 1. That a.py is left shows that the pointer
    // decides, not the current tab; the press alone closes, without a release.
    QTest::mousePress(bar, Qt::MiddleButton, {}, bar->tabRect(1).center());
    QCOMPARE(test::notebook(window)->count(), 1);
    QCOMPARE(test::notebook(window)->tabText(0), QStringLiteral("a.py"));

    // Beside the tabs, on the notebook's own free strip: nothing closes.
    QTest::mousePress(test::notebook(window), Qt::MiddleButton, {},
                      QPoint(test::notebook(window)->width() - 5, 5));
    QCOMPARE(test::notebook(window)->count(), 1);
}

// The caret's place on the bar is the current tab's: a place shown by another tab's keys
// does not stay standing over a tab whose caret is elsewhere. A note on the bar stays.
void TestTabs::caretPlaceFollowsTheCurrentTab_data()
{
    // The steps to take after the typing, split at a comma and a blank and done in order.
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Yeni") << "new"
                          << "Satır: 1 Sütun: 0";
    // Its text clears the bar, as every change of the text does.
    QTest::newRow("a file opened") << "open"
                                   << "";
    QTest::newRow("Yeni, a key there, back to the first tab") << "new, key, back"
                                                              << "Satır: 2 Sütun: 3";
    QTest::newRow("the last tab closed") << "close"
                                         << "";
    QTest::newRow("a note on the bar stays") << "note, new"
                                             << "b.py kaydedildi";
}

void TestTabs::caretPlaceFollowsTheCurrentTab()
{
    QFETCH(QString, then);
    QFETCH(QString, expected);

    test::WindowFixture fx;
    auto &window = fx.window();
    window.show();
    addTabs(window, {"new"});
    auto *bar = test::namedChild<QStatusBar>(window, "mainStatusBar");
    // Digits and Return only: no completion list opens.
    editor::CodeEditor *typed = test::currentEditor(window);
    // Two digits, Return and three digits leave the caret on the second line after three
    // characters. Lines count from 1 and columns from 0, hence 2 and 3.
    QTest::keyClicks(typed, "12");
    QTest::keyClick(typed, Qt::Key_Return);
    QTest::keyClicks(typed, "345");
    QCoreApplication::processEvents();
    QCOMPARE(bar->currentMessage(), QStringLiteral("Satır: 2 Sütun: 3"));

    for (const QString &step : then.split(QStringLiteral(", "))) {
        if (step == QLatin1String("new"))
            window.command("newAction")->trigger();
        else if (step == QLatin1String("open"))
            addTabs(window, {"plain"}); // a.py, its caret at the start
        else if (step == QLatin1String("key"))
            QTest::keyClicks(test::currentEditor(window), "6");
        else if (step == QLatin1String("back"))
            test::notebook(window)->setCurrentWidget(typed);
        else if (step == QLatin1String("close")) {
            // The first tab holds typed text, so closing it asks; the answer has to be waiting
            // before the command runs.
            widgets::testing::answerNextModal("Hayır");
            window.command("closeAction")->trigger();
        } else if (step == QLatin1String("note"))
            bar->showMessage(QStringLiteral("b.py kaydedildi"), 3000);
        QCoreApplication::processEvents();
    }
    QCOMPARE(bar->currentMessage(), expected);
}

// Makes the QApplication that widgets need. The moc output is included below because the Q_OBJECT
// class stands in this source file.
QTEST_MAIN(TestTabs)
#include "tst_tabs.moc"
