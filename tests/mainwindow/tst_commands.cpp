/*
 * Drives the main window's commands and checks what they leave behind: tabs, enabled actions,
 * usage records, stored settings and message boxes. Tests that need a window build their own
 * WindowFixture, find widgets by object name and trigger actions through command(). A modal box
 * holds up the call that opens it, so its answer is armed before that call. The restart and file
 * dialog seams outlive a single test, and cleanup() empties them.
 */
#include "chatpanel/ucchatbotview.h"
#include "editor/codeeditor.h"
#include "files/filedialogs.h"
#include "mainwindow/hoverbutton.h"
#include "mainwindow/shortcuttable.h"
#include "mainwindow/tabmenu.h"
#include "mainwindow/tabwidget.h"
#include "mainwindow/toolbar.h"
#include "portal/portalhost.h"
#include "settings/restart.h"
#include "support/modalanswer.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using namespace kelva;

namespace {
// Reads the file afresh on each call, so it sees records added since the last one. A file that
// cannot be opened, or that holds no JSON array, gives an empty array; last().toObject() is then
// an empty object, and the caller's comparison fails instead of crashing.
QJsonArray records(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).array()
                                       : QJsonArray();
}

// Keeps the order of the list, so comparisons against it check the sequence of the actions as well
// as their presence.
QStringList actionTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (const QAction *a : actions)
        texts << a->text();
    return texts;
}
} // namespace

// QtTest runs the private slots in the order they are declared, so moving a declaration here
// changes the run order.
class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row, also when a check failed and
    // returned early. The restart seam of fontReset() captures a local by reference, so it must
    // not survive that test.
    void cleanup()
    {
        settings::testing::setRestartSeam({});
        files::testing::setFileDialogAnswer({});
    }
    void frameAfterStart();
    void ribbonPages();
    void documentActionsFollowTabs();
    void ribbonRecords();
    // Before the font-reset rows, whose answer of a later box may still wait for one.
    void downloadReachesItsOpenTab_data();
    void downloadReachesItsOpenTab();
    void fontReset_data();
    void fontReset();
    void versionBox();
    void versionBoxWithoutRelease();
    void shortcutTable();
    void robotTogglesChatPanel();
    void runButtonIsRound();
};

void TestCommands::frameAfterStart()
{
    test::WindowFixture fx;
    auto &w = fx.window();
    QVERIFY(!w.isVisible());
    QCOMPARE(test::notebook(w)->count(), 0);
    QVERIFY(!test::currentEditor(w));
    QVERIFY(!test::namedChild<mainwindow::HoverButton>(w, "btnRun")->isEnabled());
    QCOMPARE(w.windowTitle(), QStringLiteral("Kelva Kod Editörü"));
    QCOMPARE(w.minimumSize(), QSize(1250, 800));
    const auto *chat = test::namedChild<chatpanel::UcChatBotView>(w, "Form");
    // The window has not been shown, so isVisible() would be false for the panel and the robot
    // label alike. isVisibleTo() asks whether each would appear once the window does.
    QVERIFY(!chat->isVisibleTo(&w));
    QVERIFY(test::namedChild<QLabel>(w, "LabelFold")->isVisibleTo(&w));
    QCOMPARE(chat->width(), 335);
    QCOMPARE(QDir::currentPath(), QDir::homePath());
}

void TestCommands::ribbonPages()
{
    test::WindowFixture fx;
    auto &w = fx.window();
    const QTabWidget *tabs = test::namedChild<QTabWidget>(w, "KelvaTabs");
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Dosya"));
    QCOMPARE(tabs->tabText(3), QStringLiteral("Yardım"));
    const auto *ribbon = test::namedChild<mainwindow::ToolBar>(w, "ribbonActions");
    // QToolBar lists separators among its actions too, so adding one changes these counts just as
    // a new command would.
    QCOMPARE(ribbon->toolbarFile->actions().size(), 14);
    QCOMPARE(ribbon->toolbarSettings->actions().size(), 2);
    QCOMPARE(ribbon->toolbarCloud->actions().size(), 4);
    QCOMPARE(ribbon->toolbarHelp->actions().size(), 2);
    // Ctrl+W has no button: it hangs on the always shown ToolBar widget, and so do the
    // actions of the other pages whose function keys act from every page.
    QCOMPARE(actionTexts(ribbon->actions()),
             (QStringList{"Kapat", "Ayarlar", "Paket Yöneticisi", "Kelva Hakkında"}));
    QCOMPARE(w.command("closeAction")->shortcut(), QKeySequence("Ctrl+W"));
    QCOMPARE(w.command("settingsAction")->shortcut(), QKeySequence("F9"));
    QVERIFY(w.command("flowchartAction")->shortcut().isEmpty());
    // F1 is the window's own help key alone.
    QVERIFY(w.command("helpAction")->shortcut().isEmpty());
    // Only actions attached to the window itself are looked at here. The count must be exactly
    // one: with two active actions on the same key Qt reports the shortcut as ambiguous and
    // triggers neither.
    int f1 = 0;
    for (const QAction *a : w.actions())
        f1 += a->shortcut() == QKeySequence(Qt::Key_F1);
    QCOMPARE(f1, 1);
}

void TestCommands::documentActionsFollowTabs()
{
    test::WindowFixture fx;
    auto &w = fx.window();
    const auto *ribbon = test::namedChild<mainwindow::ToolBar>(w, "ribbonActions");
    QStringList disabled;
    // Refills the one shared list on each call, going through the bars in ribbon order, so the
    // expected lists below have to follow that order.
    const auto collect = [&] {
        disabled.clear();
        for (QToolBar *bar : {ribbon->toolbarFile, ribbon->toolbarSettings, ribbon->toolbarCloud,
                              ribbon->toolbarHelp})
            for (const QAction *a : bar->actions())
                if (!a->isEnabled())
                    disabled << a->text();
    };
    collect();
    QCOMPARE(disabled,
             (QStringList{"Kaydet", "Farklı Kaydet", "Yazdır", "Geri Al", "İleri Al", "Yakınlaştır",
                          "Uzaklaştır", "Bul & Değiştir", "Python Yorumlayıcıyı Başlat",
                          "Akış şeması oluştur", "Debugger"}));
    w.command("newAction")->trigger();
    collect();
    // One empty tab enables everything except undo and redo, which have no edit to work on yet.
    QCOMPARE(disabled, (QStringList{"Geri Al", "İleri Al"}));
    QVERIFY(test::namedChild<mainwindow::HoverButton>(w, "btnRun")->isEnabled());
}

void TestCommands::ribbonRecords()
{
    test::WindowFixture fx;
    auto &w = fx.window();
    w.command("newAction")->trigger();
    test::currentEditor(w)->setText(QStringLiteral("abc"));
    w.command("newAction")->trigger();
    // Written before the new tab existed: it counts the earlier tab's text.
    QJsonObject last = records(w.usageLog().path()).last().toObject();
    QCOMPARE(last.value("action").toString(), QStringLiteral("Eylem: Yeni"));
    QCOMPARE(last.value("totalchars").toInt(), 3);
    QCOMPARE(test::notebook(w)->count(), 2);

    const int before = records(w.usageLog().path()).size();
    // An empty list stands for a dialog closed without a choice. Such an opening must leave no
    // record.
    files::testing::setFileDialogAnswer([] { return QStringList(); });
    w.command("openAction")->trigger();
    QCOMPARE(records(w.usageLog().path()).last().toObject().value("action").toString(),
             QStringLiteral("Eylem: Yeni"));
    // The last action's text alone could not tell a second "Yeni" record from the earlier one, so
    // the size is compared as well.
    QCOMPARE(records(w.usageLog().path()).size(), before);

    // Only the record is wanted here, not the find dialog.
    QObject::disconnect(w.command("findAction"), nullptr, &w, nullptr);
    // The disconnect removed only the connections whose receiver is the window. The record still
    // has to arrive, so recording must not depend on one of those.
    w.command("findAction")->trigger();
    QCOMPARE(records(w.usageLog().path()).last().toObject().value("action").toString(),
             QStringLiteral("Eylem: Bul & Değiştir"));
}

// "<Escape>" is a marker that fontReset() turns into a key press, not a button text. An empty
// saveAnswer means that no second box is armed. In the last row the reset is accepted but the save
// prompt is cancelled, and that must call off the whole reset.
void TestCommands::fontReset_data()
{
    QTest::addColumn<QString>("answer");     // the reset question
    QTest::addColumn<QString>("saveAnswer"); // the save prompt of the modified tab
    QTest::addColumn<bool>("resets");

    QTest::newRow("Hayır") << "Hayır"
                           << "" << false;
    QTest::newRow("Escape") << "<Escape>"
                            << "" << false;
    QTest::newRow("Evet, tab not saved") << "Evet"
                                         << "Hayır" << true;
    QTest::newRow("Evet, then Vazgeç") << "Evet"
                                       << "Vazgeç" << false;
}

void TestCommands::fontReset()
{
    QFETCH(QString, answer);
    QFETCH(QString, saveAnswer);
    QFETCH(bool, resets);

    test::WindowFixture fx;
    auto &w = fx.window();
    w.command("newAction")->trigger();
    // Kept as raw bytes, so that the refused rows prove the settings file was not rewritten at
    // all, not merely that its values match.
    const QByteArray before = fx.folder.read("Config/kelva.ini");
    QString restarted;
    // Takes the program path that would be restarted, so the test can check it afterwards; the
    // string stays empty when no restart is asked for.
    settings::testing::setRestartSeam([&](const QString &program) { restarted = program; });

    if (answer == "<Escape>")
        widgets::testing::escapeNextModal();
    else
        widgets::testing::answerNextModal(answer);
    // The zero timer fires only when an event loop runs, which first happens inside the first box.
    // Arming the second answer right here would compete for that first box.
    if (!saveAnswer.isEmpty())
        QTimer::singleShot(0, [saveAnswer] {
            // armed once the first box is up, so that it waits for the second one
            widgets::testing::onNextModal([saveAnswer](QWidget *box) {
                // The ampersand marks a mnemonic, so "&Hayır" has to match "Hayır". The click is
                // queued to run after this handler has returned.
                for (QAbstractButton *b : static_cast<QMessageBox *>(box)->buttons())
                    if (b->text().remove('&') == saveAnswer)
                        QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
            });
        });
    w.command("fontReset")->trigger();
    // Waits up to five seconds for the last box to go, since the checks below are about the state
    // after the whole exchange.
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 5000);

    if (resets) {
        QCOMPARE(test::storedSetting("Font", "code_font"), QStringLiteral("Consolas"));
        QCOMPARE(test::storedSetting("Size", "size"), QStringLiteral("16"));
        QCOMPARE(test::storedSetting("Font", "editor_font"), QStringLiteral("Tahoma"));
        QCOMPARE(test::storedSetting("Size", "editorsize"), QStringLiteral("10"));
        QCOMPARE(restarted, QCoreApplication::applicationFilePath());
        QCOMPARE(test::notebook(w)->count(), 0);
    } else {
        // Covers both refusals, at the reset question and at the save prompt: same settings file,
        // no restart, and the tab still open.
        QCOMPARE(fx.folder.read("Config/kelva.ini"), before);
        QVERIFY(restarted.isEmpty());
        QCOMPARE(test::notebook(w)->count(), 1);
    }
}

void TestCommands::versionBox()
{
    test::WindowFixture fx;
    auto &w = fx.window();
    QString text;
    // The text is copied while the box exists, and accept() then ends it so that trigger() can
    // return.
    widgets::testing::onNextModal([&](QWidget *box) {
        text = static_cast<QMessageBox *>(box)->text();
        static_cast<QMessageBox *>(box)->accept();
    });
    w.command("releaseInfo")->trigger();
    // The text stops after "3.11.", which leaves the patch number open: 3.11.4 and 3.11.9 would
    // both pass.
    QVERIFY2(text.contains(QStringLiteral("Kelva Editör Sürüm: 0.1<br>Python version: 3.11.")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("<br>Qt version: " QT_VERSION_STR "<br>PyQt version: ")));
}

void TestCommands::versionBoxWithoutRelease()
{
    test::WindowFixture fx;
    // The release line is taken out before fx.window() is called, so the window never works with a
    // file that has it.
    QByteArray ini = fx.folder.read("Config/kelva.ini");
    ini.replace("release = 0.1", "");
    fx.folder.write("Config/kelva.ini", ini);
    auto &w = fx.window();
    bool shown = false;
    widgets::testing::onNextModal(
        [&](QWidget *box) {
            // Closing the box here makes an unwanted one fail the check below rather than block
            // the test.
            shown = true;
            box->close();
        },
        200);
    // A box would be open, or already answered, by the time the command returns.
    w.command("releaseInfo")->trigger();
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!shown);
}

void TestCommands::shortcutTable()
{
    // Opened without text mode, so line endings are compared as stored and a golden file saved
    // with CRLF would differ from one with LF.
    QFile golden(QStringLiteral(KELVA_TEST_DATA "/shortcuts.html"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QCOMPARE(mainwindow::shortcutTableHtml(), QString::fromUtf8(golden.readAll()));
}

// A download that wrote over a file open in a tab: the tab shows what the file now holds,
// so that its next save does not silently put the old text back; unsaved changes in the
// tab are only dropped when the learner says so.
void TestCommands::downloadReachesItsOpenTab_data()
{
    QTest::addColumn<bool>("changed"); // the learner typed in the tab since its last save
    // Empty when no question may appear; the test then requires that none was seen.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text"); // the tab's text afterwards
    QTest::addColumn<QString>("title");
    QTest::newRow("saved tab follows at once") << false << ""
                                               << "bulut = 2\n"
                                               << "odev.py";
    // The typed line goes in at the very start, so "yerel = 3\n" stands before the old "eski =
    // 1\n", and the star stays because the tab still differs from its last save.
    QTest::newRow("changes kept when the learner says no") << true << "Hayır"
                                                           << "yerel = 3\neski = 1\n"
                                                           << "odev.py*";
    QTest::newRow("changes dropped when the learner says yes") << true << "Evet"
                                                               << "bulut = 2\n"
                                                               << "odev.py";
}

void TestCommands::downloadReachesItsOpenTab()
{
    QFETCH(bool, changed);
    QFETCH(QString, answer);
    QFETCH(QString, text);
    QFETCH(QString, title);
    test::WindowFixture fx;
    auto &w = fx.window();
    const QString path = fx.folder.file("odev.py");
    fx.folder.write("odev.py", "eski = 1\n");
    QVERIFY(w.openFile(path));
    if (changed) {
        test::currentEditor(w)->setCursorPosition(0, 0);
        test::currentEditor(w)->insert(QStringLiteral("yerel = 3\n"));
    }
    // Checks the starting point: the star must be there exactly in the rows that typed something.
    QCOMPARE(test::notebook(w)->tabText(0).endsWith('*'), changed);
    fx.folder.write("odev.py", "bulut = 2\n"); // what the download wrote
    // The question, answered as the row says (a poll of its own: it must see this box).
    auto asked = std::make_shared<int>(0);
    QTimer poll;
    poll.setInterval(10);
    // Runs from the event loop of the open question while programDownloaded() is still waiting.
    // The box is recognised by its wording, so other modal boxes are left alone.
    QObject::connect(&poll, &QTimer::timeout, [asked, answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()
            || !box->text().contains(QStringLiteral("buluttan indirildi")))
            return;
        // Several ticks may see the same box before the click takes effect, so the number is only
        // ever compared with zero.
        ++*asked;
        // The button is the timer's context object, so a click still pending when the button is
        // destroyed is dropped.
        for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
            if (b->text() == answer)
                QTimer::singleShot(0, b, &QAbstractButton::click);
    });
    poll.start();
    w.portalHost().programDownloaded(path);
    poll.stop();
    // Checks both directions: a row with an answer must have been asked, and a row without one
    // must not.
    QCOMPARE(*asked > 0, !answer.isEmpty());
    QCOMPARE(test::currentEditor(w)->text(), text);
    QCOMPARE(test::notebook(w)->tabText(0), title);
    QCOMPARE(fx.folder.read("odev.py"), QByteArray("bulut = 2\n")); // nothing written back
    QCOMPARE(test::notebook(w)->count(), 1);
}

// The panel and the robot label replace each other: one click opens the panel and hides the robot,
// and the chatPanel command reverses it. The window is shown first because isVisible() is false
// for children of a hidden window.
void TestCommands::robotTogglesChatPanel()
{
    test::WindowFixture fx;
    auto &w = fx.window();
    w.show();
    auto *robot = test::namedChild<QLabel>(w, "LabelFold");
    const auto *chat = test::namedChild<chatpanel::UcChatBotView>(w, "Form");
    // A press without a release has to be enough, and the right button has to work as well.
    QTest::mousePress(robot, Qt::RightButton);
    QVERIFY(chat->isVisible());
    QVERIFY(!robot->isVisible());
    w.command("chatPanel")->trigger();
    QVERIFY(!chat->isVisible());
    QVERIFY(robot->isVisible());
}

void TestCommands::runButtonIsRound()
{
    test::WindowFixture fx;
    auto &w = fx.window();
    w.show();
    const QRegion mask = test::namedChild<mainwindow::HoverButton>(w, "btnRun")->mask();
    // A widget without a mask returns an empty region, so this check fails if none was set. The
    // two points below lie 25 pixels from this one on both axes, about 35 along the diagonal: a
    // circle of radius 27 leaves them out, while a full square would contain them.
    QVERIFY(mask.contains(QPoint(27, 27)));
    QVERIFY(!mask.contains(QPoint(2, 2)));
    QVERIFY(!mask.contains(QPoint(52, 52)));
}

// Creates a QApplication, which the widgets need. The moc include below is required because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
