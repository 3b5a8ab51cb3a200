// The start page's recent list, its rows and the empty-list placeholder.

#include "config/configuration.h"
#include "startpagetest.h"

#include "startpage/startpage.h"
#include "startpage/ucemptyrecent.h"
#include "support/fixturesettings.h"
#include "widgets/cardrow.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QtTest>

using kelva::startpage::StartPage;
using kelva::widgets::CardRow;
using namespace kelva::test;

namespace {

// Feeds the start page hand-written recents.json files and checks the rows, the placeholder, the
// answers to clicks and the file left on disk. entry and store build the JSON text with the same
// spacing the page writes, so whole files can be compared byte for byte; entry puts its arguments
// in unescaped, which lets a test pass a JSON escape. init prepares a program folder, a fake
// interpreter and the "second" flag. A test then writes the store before it builds the page,
// because the list is loaded during start-up, and waits for isBuilt before it looks at the rows.
QByteArray entry(const QString &name, const QString &path,
                 const QString &date = "01/02/2026 10:11:12")
{
    return QStringLiteral(R"({"filename": "%1", "filepath": "%2", "opendate": "%3"})")
        .arg(name, path, date)
        .toUtf8();
}

// Two entries A and B give {"files": [A, B]}. An empty list gives {"files": []}, the same bytes
// the page writes for an emptied store.
QByteArray store(const QList<QByteArray> &entries)
{
    QByteArray joined;
    for (const QByteArray &e : entries)
        joined += (joined.isEmpty() ? "" : ", ") + e;
    return "{\"files\": [" + joined + "]}";
}

// The titles come from the row widgets, as the user sees them, and not from the item data. The
// cast is unchecked, so every item must have a CardRow set.
QStringList rowTitles(const QListWidget *list)
{
    QStringList titles;
    for (int i = 0; i < list->count(); ++i)
        titles << static_cast<CardRow *>(list->itemWidget(list->item(i)))->lbl_title->text();
    return titles;
}

} // namespace

class TestRecentList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadsTheStore_data();
    void loadsTheStore();
    void missingFlagDoesNotStopStartUp();
    void clickOnExistingFileHandsOver();
    void missingFileRemoval_data();
    void missingFileRemoval();
    void removingTheLastRowKeepsTheTitle();
    void rowsShowTextsLiterally();
    void placeholderFitsTheFixedPopup();

private:
    QString storePath() const { return folder->file("Data/recents.json"); }
    // Goes through the settings file, so the program folder must exist first and the page must be
    // built afterwards. "first" makes the page empty the store once; "second" makes it keep the
    // entries.
    void setFlag(const QString &value)
    {
        kelva::config::Configuration::fromDisk().updateConfig("PreferenceRecent", "prefrecent",
                                                              value);
    }

    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<QTemporaryDir> scratch;
};

void TestRecentList::init()
{
    folder = std::make_unique<ProgramFolder>();
    scratch = std::make_unique<QTemporaryDir>();
    // With its default answers the fake interpreter passes the appJar check, so no offer box comes
    // before the page.
    setSelectedPython(FakePython{}.write(scratch->path()));
    // With "first", the page would throw away the entries a test has just written.
    setFlag("second");
}

void TestRecentList::cleanup()
{
    scratch.reset();
    folder.reset();
}

void TestRecentList::loadsTheStore_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no store file
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("placeholder");
    QTest::addColumn<int>("errorLines");

    const QList<QByteArray> three{entry("a.py", "/x/a.py"), entry("b.py", "/x/b.py"),
                                  entry("c.py", "/x/c.py")};
    QTest::newRow("no store") << QByteArray() << "second" << QStringList{} << true << 0;
    // Three good entries are dropped without an error line, because the flag alone decides this.
    QTest::newRow("first run empties") << store(three) << "first" << QStringList{} << true << 0;
    QTest::newRow("three entries")
        << store(three) << "second" << QStringList{"a.py", "b.py", "c.py"} << false << 0;
    // Loading stops at the first incomplete entry: a.py stays, b.py has no date and gets no row,
    // and c.py is not reached although it is complete. One error line is printed for the whole
    // stop.
    QTest::newRow("second lacks opendate")
        << store({entry("a.py", "/x/a.py"), R"({"filename": "b.py", "filepath": "/x/b.py"})",
                  entry("c.py", "/x/c.py")})
        << "second" << QStringList{"a.py"} << false << 1;
    // A store that is there but cannot be used costs one error line, while a store that does not
    // exist, as in the first row, is normal and costs none.
    QTest::newRow("not JSON") << QByteArray("{files: [") << "second" << QStringList{} << true << 1;
    QTest::newRow("no files member") << QByteArray("{}") << "second" << QStringList{} << true << 1;
}

void TestRecentList::loadsTheStore()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, flag);
    QFETCH(QStringList, rows);
    QFETCH(bool, placeholder);
    QFETCH(int, errorLines);

    // The row with empty content has to start without a store, whatever the new folder holds. The
    // result is ignored because there may be nothing to remove.
    QFile::remove(storePath());
    if (!content.isEmpty())
        folder->write("Data/recents.json", content);
    setFlag(flag);

    FakeHost host;
    // Set up before the page, since the error lines are printed while the page loads its list.
    StdoutCapture out;
    StartPage page(&host, {QStringLiteral("kelva")});
    QTRY_VERIFY(page.isBuilt());
    // Taken before the checks, because Qt Test reports failures on standard output as well.
    const QString printed = out.text();

    QCOMPARE(rowTitles(page.lw_recent), rows);
    QCOMPARE(printed.count(QStringLiteral("error: ")), errorLines);
    // The placeholder object exists only when there is nothing to show, and it replaces both the
    // list and its title.
    QCOMPARE(page.emptyrecent != nullptr, placeholder);
    QCOMPARE(page.lw_recent->isVisible(), !placeholder);
    QCOMPARE(page.lbl_title_recent->isVisible(), !placeholder);
    if (!placeholder)
        QCOMPARE(page.lbl_title_recent->text(), QStringLiteral("Son Kullanılan Dosyalar"));
    QVERIFY(!page.lw_recent->currentIndex().isValid());
    // Every row widget stands in the list; none was left behind on the page.
    int recentRows = 0;
    // The search also finds the menu's rows, so the kind has to be compared; each match adds 1.
    // For "second lacks opendate" the sum must be 1, which shows that no widget was left over for
    // b.py.
    for (const CardRow *row : page.findChildren<CardRow *>())
        recentRows += row->kind() == kelva::widgets::CardKind::StartRecent;
    QCOMPARE(recentRows, rows.size());
    // A missing store is created and a first-run store is overwritten, both as an empty list.
    if (content.isEmpty() || flag == "first")
        QCOMPARE(folder->read("Data/recents.json"), QByteArray("{\"files\": []}"));
    // The flag moves on by itself, so the next start keeps its entries.
    if (flag == "first")
        QCOMPARE(kelva::test::storedSetting("PreferenceRecent", "prefrecent"),
                 QStringLiteral("second"));
}

void TestRecentList::missingFlagDoesNotStopStartUp()
{
    QByteArray ini = folder->read("Config/kelva.ini");
    ini.replace("[PreferenceRecent]\nprefrecent = second\n", "");
    // replace() does nothing when the text does not match exactly, so this makes sure the flag is
    // really gone.
    QVERIFY(!ini.contains("prefrecent"));
    folder->write("Config/kelva.ini", ini);
    folder->write("Data/recents.json", store({entry("a.py", "/x/a.py")}));

    FakeHost host;
    StdoutCapture out;
    StartPage page(&host, {QStringLiteral("kelva")});
    QTRY_VERIFY(page.isBuilt());
    // A missing flag is reported but not taken for "first": the entry is still loaded.
    QCOMPARE(rowTitles(page.lw_recent), QStringList{"a.py"});
    QVERIFY(out.text().contains(QStringLiteral("error: ")));
}

void TestRecentList::clickOnExistingFileHandsOver()
{
    const QString file = scratch->path() + "/odev.py";
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(file).open(QIODevice::WriteOnly);
    folder->write("Data/recents.json", store({entry("odev.py", file)}));

    FakeHost host;
    StartPage page(&host, {QStringLiteral("kelva")});
    QTRY_VERIFY(page.isBuilt());
    emit page.lw_recent->itemClicked(page.lw_recent->item(0));
    // The order counts: the file is opened in the host before its window is shown.
    QCOMPARE(host.calls, (QStringList{"open:" + file, "show"}));
    QVERIFY(!page.isVisible());
    QVERIFY(host.window.isVisible());
}

void TestRecentList::missingFileRemoval_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("yes") << "Evet";
    QTest::newRow("no") << "Hayır";
}

void TestRecentList::missingFileRemoval()
{
    QFETCH(QString, answer);
    const QString kept = scratch->path() + "/kept.py";
    QFile(kept).open(QIODevice::WriteOnly);
    // Two entries for the same lost file: only the first goes. Non-ASCII stays escaped.
    const QByteArray before =
        store({entry("gone.py", "/nowhere/gone.py", "1"), entry("kept.py", kept),
               entry("gone.py", "/nowhere/gone.py", "2"), entry("\\u00e7.py", "/x/\\u00e7.py")});
    // The dates "1" and "2" tell the two lost entries apart. The doubled backslash puts a
    // six-character JSON escape into the file, which the row shows as ç and which must be written
    // back as an escape.
    folder->write("Data/recents.json", before);

    FakeHost host;
    StartPage page(&host, {QStringLiteral("kelva")});
    QTRY_VERIFY(page.isBuilt());
    // Must be in place before the click: the question is asked inside the emit, which returns only
    // after an answer.
    BoxScript boxes({answer});
    emit page.lw_recent->itemClicked(page.lw_recent->item(0));

    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts.first().contains(QStringLiteral("listesinden çıkarmak ister misiniz")));
    QVERIFY(host.calls.isEmpty());
    QVERIFY(page.isVisible());
    // The path is remembered with either answer, so it does not show that anything was removed.
    QCOMPARE(page.removeItemPath, QStringLiteral("/nowhere/gone.py"));
    if (answer == "Hayır") {
        // After "Hayır" the file must be the same byte for byte, and all four rows stay.
        QCOMPARE(folder->read("Data/recents.json"), before);
        QCOMPARE(page.lw_recent->count(), 4);
        return;
    }
    QCOMPARE(folder->read("Data/recents.json"),
             store({entry("kept.py", kept), entry("gone.py", "/nowhere/gone.py", "2"),
                    entry("\\u00e7.py", "/x/\\u00e7.py")}));
    QCOMPARE(rowTitles(page.lw_recent), (QStringList{"kept.py", "gone.py", "ç.py"}));
    // The titles cannot tell which of the two gone.py rows went. The remaining one carries date
    // "2", so the clicked row was taken out of the list as well as out of the file.
    QCOMPARE(page.lw_recent->item(1)->data(Qt::UserRole).toMap().value("opendate").toString(),
             QStringLiteral("2"));
}

void TestRecentList::removingTheLastRowKeepsTheTitle()
{
    folder->write("Data/recents.json", store({entry("gone.py", "/nowhere/gone.py")}));
    FakeHost host;
    StartPage page(&host, {QStringLiteral("kelva")});
    QTRY_VERIFY(page.isBuilt());
    BoxScript boxes({QStringLiteral("Evet")});
    emit page.lw_recent->itemClicked(page.lw_recent->item(0));
    // The placeholder is chosen while loading, not after a removal: the emptied list and its title
    // stay visible and no placeholder is made.
    QCOMPARE(page.lw_recent->count(), 0);
    QVERIFY(page.lbl_title_recent->isVisible());
    QVERIFY(page.lw_recent->isVisible());
    QVERIFY(!page.emptyrecent);
}

// The page's rows are filled in order (name, path, date) and take the interface font
// from the settings: the titles bold at its size + 2 (recent files) and + 4 (menu).
void TestRecentList::rowsShowTextsLiterally()
{
    kelva::config::Configuration::fromDisk().setEditorFont(QStringLiteral("DejaVu Sans"));
    // A label that took this for rich text would draw a bold x and try to load an image from a
    // device that never ends.
    const QString name = QStringLiteral("<b>x</b><img src=/dev/zero>.py");
    const QString path = QStringLiteral("/home/öğrenci/<i>ders</i>/") + name;
    folder->write("Data/recents.json", store({entry(name, path, "21/12/2026 09:05:00")}));
    FakeHost host;
    StartPage page(&host, {QStringLiteral("kelva")});
    QTRY_VERIFY(page.isBuilt());
    QCOMPARE(page.lw_recent->count(), 1);
    auto *row = qobject_cast<CardRow *>(page.lw_recent->itemWidget(page.lw_recent->item(0)));
    QVERIFY(row);
    QCOMPARE(row->kind(), kelva::widgets::CardKind::StartRecent);
    QCOMPARE(row->mainWindow, &page);
    QCOMPARE(row->lbl_title->text(), name);
    QCOMPARE(row->lbl_description->text(), path);
    QCOMPARE(row->lbl_date->text(), QStringLiteral("21/12/2026 09:05:00"));
    // The tooltip is read as HTML, so the path must be escaped there; turned back into plain text
    // it has to give the same path.
    QCOMPARE(QTextDocumentFragment::fromHtml(row->lbl_description->toolTip()).toPlainText(), path);
    // The base size is 10: the title gets 10 + 2 = 12, the description stays at 10, and the menu
    // title further down gets 10 + 4 = 14.
    QCOMPARE(row->lbl_title->font().pointSize(), 12);
    QCOMPARE(row->lbl_description->font().pointSize(), 10);
    QCOMPARE(row->lbl_date->font().family(), QStringLiteral("DejaVu Sans"));

    auto *menu = qobject_cast<CardRow *>(page.lw_menu->itemWidget(page.lw_menu->item(0)));
    QVERIFY(menu);
    QCOMPARE(menu->kind(), kelva::widgets::CardKind::StartMenu);
    QCOMPARE(menu->lbl_title->font().pointSize(), 14);
    QVERIFY(menu->lbl_title->font().bold());
    QCOMPARE(menu->lbl_description->font().pointSize(), 10);
    QCOMPARE(menu->lbl_title->font().family(), QStringLiteral("DejaVu Sans"));
    QVERIFY(!menu->lbl_icon->pixmap(Qt::ReturnByValue).isNull());
}

void TestRecentList::placeholderFitsTheFixedPopup()
{
    QDialog popup(nullptr, Qt::Popup | Qt::FramelessWindowHint);
    // Equal minimum and maximum sizes keep the window at 415 by 218, so a placeholder that needs
    // more room cannot stretch it.
    popup.setMinimumSize(415, 218);
    popup.setMaximumSize(415, 218);
    auto *layout = new QVBoxLayout(&popup);
    const kelva::test::FixtureSettings settings;
    auto *empty = new kelva::startpage::UcEmptyRecent(settings, &popup);
    layout->addWidget(empty);
    popup.show();
    // The layout gives the placeholder its final geometry when the window is shown, so the size
    // checks have to wait for that.
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    QCOMPARE(popup.size(), QSize(415, 218));
    // Without wrapping, the long text would ask for more width than the popup has.
    QVERIFY(empty->lbl_info->wordWrap());
    QVERIFY(empty->lbl_info->font().bold());
    QCOMPARE(empty->lbl_info->font().pointSize(), 10);
    QVERIFY(empty->lbl_info->text().startsWith(QStringLiteral("Açık Dosya Bulunamadı! \n ")));
    QVERIFY(!empty->lbl_image->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(empty->geometry().width() <= 415 && empty->geometry().height() <= 218);
}

QTEST_MAIN(TestRecentList)
#include "tst_recentlist.moc"
