// The start page's window, menu and command-line hand-over, through a fake main window.

#include "config/configuration.h"
#include "startpagetest.h"

#include "startpage/startmenu.h"
#include "startpage/startpage.h"
#include "widgets/cardrow.h"
#include "widgets/splashscreen.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>

using kelva::startpage::StartPage;
using namespace kelva::test;

// Checks how the start page looks when built and what it passes on from its buttons, menu and
// command line. A FakeHost stands in for the main window and records each request as a word such
// as "open:" with a path, or "show". A hand-over has one form throughout: "show" is the last call,
// the page disappears and the host's window appears. Each test builds the page, waits for isBuilt,
// acts, and compares the recorded calls. The tables use "@" and "HOME" for folders known only at
// run time, which the tests fill in.
class TestStartPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buildsTheWindow();
    void closeButtonText_data();
    void closeButtonText();
    void closeButtonEndsThePage();
    void commandLine_data();
    void commandLine();
    void menuEntry_data();
    void menuEntry();
    void helpEntryOpensHelpOnEveryRelease();

private:
    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<QTemporaryDir> scratch;
};

// Qt Test runs this before every data row too, so a setting changed by one row, such as the system
// name in closeButtonText, does not reach the next.
void TestStartPage::init()
{
    folder = std::make_unique<ProgramFolder>();
    scratch = std::make_unique<QTemporaryDir>();
    // appJar is "installed": no offer comes before the page.
    setSelectedPython(FakePython{}.write(scratch->path()));
}

void TestStartPage::cleanup()
{
    scratch.reset();
    folder.reset();
}

void TestStartPage::buildsTheWindow()
{
    FakeHost host;
    StartPage page(&host, {QStringLiteral("kelva")});
    QTRY_VERIFY(page.isBuilt());

    QVERIFY(page.isVisible());
    // Without arguments the page waits for the user: the host has been asked for nothing and its
    // window stays hidden.
    QVERIFY(host.calls.isEmpty());
    QVERIFY(!host.window.isVisible());
    QCOMPARE(page.objectName(), QStringLiteral("StartPage"));
    QVERIFY(page.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(page.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(!page.isModal());
    QCOMPARE(page.windowTitle(), QStringLiteral("Kelva Kod Editörü"));
    QCOMPARE(page.size(), QSize(1004, 660));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The page is centred on the whole screen, panels included. On a 1920 by 1080 screen that is
    // (1920 - 1004) / 2 = 458 and (1080 - 660) / 2 = 210.
    QCOMPARE(page.pos(), kelva::widgets::centredPosition(screen, QSize(1004, 660)));

    QCOMPARE(page.pnl_left->objectName(), QStringLiteral("pnl_left"));
    QCOMPARE(page.pnl_right->objectName(), QStringLiteral("pnl_right"));
    QCOMPARE(page.closePushButton->parentWidget(), page.pnl_left);
    QCOMPARE(page.closePushButton->pos(), QPoint(0, 0));
    QCOMPARE(page.closePushButton->size(), QSize(30, 30));

    // Four rows in order, each carrying only its code; nothing current or selectable.
    QListWidget *menu = page.lw_menu;
    QCOMPARE(menu->count(), 4);
    // The codes decide what a click does, while the titles are only shown. Changing a code here
    // means changing the click handling and the table in menuEntry_data as well.
    const QStringList codes{"example", "new", "open", "skip"};
    const QStringList titles{"Örnek Uygulama", "Yeni", "Aç", "Atla"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(menu->item(i)->data(Qt::UserRole).toString(), codes.at(i));
        auto *entry = qobject_cast<kelva::widgets::CardRow *>(menu->itemWidget(menu->item(i)));
        QVERIFY(entry);
        QCOMPARE(entry->lbl_title->text(), titles.at(i));
        // A QListWidget gives a row the height of its item's size hint and does not ask the widget
        // set on it, so a smaller hint would cut the card off.
        QCOMPARE(menu->item(i)->sizeHint(), entry->sizeHint());
    }
    // With nothing current and nothing selectable, no entry looks chosen before the user clicks.
    QVERIFY(!menu->currentIndex().isValid());
    QCOMPARE(menu->selectionMode(), QAbstractItemView::NoSelection);
}

void TestStartPage::closeButtonText_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("text");
    // Exactly "windows" gives "r". An empty name, another system and even "Windows" with a capital
    // give "X", so the comparison is case-sensitive.
    QTest::newRow("windows") << "windows"
                             << "r";
    QTest::newRow("empty") << ""
                           << "X";
    QTest::newRow("mate") << "mate"
                          << "X";
    QTest::newRow("capital") << "Windows"
                             << "X";
}

void TestStartPage::closeButtonText()
{
    QFETCH(QString, system);
    QFETCH(QString, text);
    // Set before the page is built, so that the page finds this name when it chooses the button's
    // text.
    kelva::config::Configuration::fromDisk().setSystem(system);
    FakeHost host;
    StartPage page(&host, {QStringLiteral("kelva")});
    QTRY_VERIFY(page.isBuilt());
    QCOMPARE(page.closePushButton->text(), text);
}

void TestStartPage::closeButtonEndsThePage()
{
    FakeHost host;
    StartPage page(&host, {QStringLiteral("kelva")});
    QTRY_VERIFY(page.isBuilt());
    // The spy has to be connected before the click. Closing ends the dialog as accepted, exactly
    // once, and is not a hand-over: neither window is visible afterwards.
    QSignalSpy accepted(&page, &QDialog::accepted);
    page.closePushButton->click();
    QCOMPARE(accepted.count(), 1);
    QVERIFY(!page.isVisible());
    QVERIFY(!host.window.isVisible());
}

void TestStartPage::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments"); // "@" stands for the scratch folder
    QTest::addColumn<bool>("fromLaunchDir");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("pageVisible");
    QTest::addColumn<bool>("notFoundBox");

    QTest::newRow("no argument") << QStringList{} << false << QStringList{} << true << false;
    QTest::newRow("existing file") << QStringList{"@/odev.py"} << false
                                   << QStringList{"open:@/odev.py", "show"} << false << false;
    // The second path does not exist, yet no box is expected: it is neither opened nor checked.
    QTest::newRow("only the first counts")
        << QStringList{"@/odev.py", "@/missing.py"} << false
        << QStringList{"open:@/odev.py", "show"} << false << false;
    // The test is for existence, not for a regular file, so a folder is passed to the host like a
    // file.
    QTest::newRow("folder") << QStringList{"@"} << false << QStringList{"open:@", "show"} << false
                            << false;
    // The page stays open after the box, so the user can still pick an entry from the menu.
    QTest::newRow("missing") << QStringList{"@/missing.py"} << false << QStringList{} << true
                             << true;
    QTest::newRow("relative from the launch folder")
        << QStringList{"odev.py"} << true << QStringList{"open:@/odev.py", "show"} << false
        << false;
    // A pipe passes the existence test but is never read: reading it would block.
    QTest::newRow("pipe") << QStringList{"@/pipe"} << false << QStringList{"show"} << false
                          << false;
}

void TestStartPage::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, fromLaunchDir);
    QFETCH(QStringList, calls);
    QFETCH(bool, pageVisible);
    QFETCH(bool, notFoundBox);

    const QString dir = scratch->path();
    QFile(dir + "/odev.py").open(QIODevice::WriteOnly);
    // The pipe has no writer, so an attempt to read it would hang the test instead of failing it.
    QVERIFY(::mkfifo(QFile::encodeName(dir + "/pipe").constData(), 0600) == 0);
    // The working folder is the home folder, which holds an odev.py of its own.
    QFile(folder->home() + "/odev.py").open(QIODevice::WriteOnly);
    // A relative name resolved against the working folder would also find a file. The mistake then
    // shows as a different path in the recorded calls and not as a missing file.
    QDir::setCurrent(folder->home());

    QStringList argv{QStringLiteral("kelva")};
    // replace() changes the string in place, so it works on a copy. With the scratch folder
    // /tmp/a, "@/odev.py" becomes /tmp/a/odev.py and "@" alone becomes the folder itself.
    for (const QString &a : arguments)
        argv << QString(a).replace(QLatin1Char('@'), dir);
    QStringList expected;
    for (const QString &call : calls)
        expected << QString(call).replace(QLatin1Char('@'), dir);

    FakeHost host;
    // The script has to be ready before the page, whose start-up brings the box. The longer limit
    // goes to the row that expects one.
    BoxScript boxes({QStringLiteral("Tamam")}, notFoundBox ? 5000 : 300);
    // The first element of argv is the program's name, so the file is the second. Rows that do not
    // depend on the launch folder pass an empty one.
    StartPage page(&host, argv, fromLaunchDir ? dir : QString());
    QTRY_VERIFY(page.isBuilt());

    QCOMPARE(host.calls, expected);
    QCOMPARE(page.isVisible(), pageVisible);
    // Exactly one of the two windows is visible after start-up, whichever way it went.
    QCOMPARE(host.window.isVisible(), !pageVisible);
    QCOMPARE(boxes.texts,
             notFoundBox ? QStringList{QStringLiteral("Dosya bulunamadı")} : QStringList{});
    // The menu is filled even when the page has already handed over.
    QCOMPARE(page.lw_menu->count(), 4);
}

void TestStartPage::menuEntry_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("hostAnswer");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("handedOver");

    QTest::newRow("example saved") << "example" << true << QStringList{"example", "show"} << true;
    // A cancelled example is still asked for, but without "show": the page stays so that the user
    // can choose again.
    QTest::newRow("example cancelled") << "example" << false << QStringList{"example"} << false;
    QTest::newRow("new") << "new" << true << QStringList{"new", "show"} << true;
    QTest::newRow("open") << "open" << true << QStringList{"openDialog:HOME", "show"} << true;
    QTest::newRow("open refused") << "open" << false << QStringList{"openDialog:HOME"} << false;
    QTest::newRow("skip") << "skip" << true << QStringList{"show"} << true;
    // Help calls the host without handing over, so the page remains visible.
    QTest::newRow("help") << "help" << true << QStringList{"help"} << false;
    // Codes are case-sensitive: "Skip" is not "skip" and must have no effect at all.
    QTest::newRow("unknown") << "Skip" << true << QStringList{} << false;
}

void TestStartPage::menuEntry()
{
    QFETCH(QString, code);
    QFETCH(bool, hostAnswer);
    QFETCH(QStringList, calls);
    QFETCH(bool, handedOver);

    FakeHost host;
    // One answer serves both requests; a row uses whichever its code leads to.
    host.exampleResult = hostAnswer;
    host.openResult = hostAnswer;
    StartPage page(&host, {QStringLiteral("kelva")});
    QTRY_VERIFY(page.isBuilt());
    QListWidget *menu = page.lw_menu;
    QListWidgetItem *row = nullptr;
    // The row is found by its code and not by its position, so the table does not depend on the
    // menu's order.
    for (int i = 0; i < menu->count(); ++i) {
        if (menu->item(i)->data(Qt::UserRole).toString() == code)
            row = menu->item(i);
    }
    if (!row) { // a code no row carries: hand the list one
        // Constructing the item with the list appends it and gives the list ownership. "help" and
        // "Skip" take this way, as the menu's four rows carry neither.
        row = new QListWidgetItem(menu);
        row->setData(Qt::UserRole, code);
    }
    emit menu->itemClicked(row);

    QStringList expected;
    for (const QString &call : calls)
        expected << QString(call).replace(QStringLiteral("HOME"),
                                          kelva::config::Configuration::getHomeDir());
    QCOMPARE(host.calls, expected);
    QCOMPARE(page.isVisible(), !handedOver);
    QCOMPARE(host.window.isVisible(), handedOver);
    // The start folder for the file dialog must end in a slash. The condition holds at once for
    // rows that expect no call or whose first call is not openDialog.
    QVERIFY(expected.isEmpty() || !expected.first().startsWith("openDialog:")
            || expected.first().endsWith(QLatin1Char('/')));
}

void TestStartPage::helpEntryOpensHelpOnEveryRelease()
{
    FakeHost host;
    StartPage page(&host, {QStringLiteral("kelva")});
    QTRY_VERIFY(page.isBuilt());
    auto *help = qobject_cast<kelva::widgets::CardRow *>(page.btnHelp);
    QVERIFY(help);
    QCOMPARE(help->lbl_title->text(), QStringLiteral("Yardım"));
    QCOMPARE(help->contentsMargins().left(), 260);

    // Two widgets and three buttons make six releases, so the count ends at 6. Comparing after
    // each one shows at once if a press also counted or a release was handled twice.
    int expected = 0;
    for (QWidget *target :
         {static_cast<QWidget *>(help->frame), static_cast<QWidget *>(help->lbl_title)}) {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            QTest::mousePress(target, button);
            QTest::mouseRelease(target, button);
            ++expected;
            QCOMPARE(host.calls.count(QStringLiteral("help")), expected);
        }
    }
    // Repeated help requests must leave the page where it is, with no hand-over to the main
    // window.
    QVERIFY(page.isVisible());
    QVERIFY(!host.window.isVisible());
}

QTEST_MAIN(TestStartPage)
#include "tst_startpage.moc"
