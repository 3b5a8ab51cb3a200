// The snippet panel on a small fixture catalogue: its buttons, the category choices by
// click and arrow, the loading of trees, and what a bad data file does.

#include "snippettestutil.h"
#include "support/fixturesettings.h"

#include "snippets/menubutton.h"
#include "snippets/uclmmenus.h"

#include <QListWidget>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace kelva::snippets;
using kelva::test::ProgramFolder;

namespace {

// The names are out of alphabetical order on purpose of the checks: buttons that followed sorted
// keys would put "Alfa" first. The escaped "\n" becomes a line break in the button text, and the
// third icon names a picture that does not exist.
const QByteArray Catalogue =
    "{\"Zeta\\nZ\": {\"jsonfile\": \"a.json\", \"icon\": \":/icon/images/temel.png\"},"
    " \"Alfa\": {\"jsonfile\": \"b.json\", \"icon\": \":/icon/images/loops.png\","
    "            \"forceNewPage\": false},"
    " \"Gama\": {\"jsonfile\": \"sub/c.json\", \"icon\": \"no-such-picture.png\"}}";

// Each category file has one topic, which makes the expected topic list short: x, y and z in
// catalogue order. K/a.html is the one help page; the id "#z" has no page name at all.
void writeFixture(const ProgramFolder &folder, int fontSize = 10,
                  const QByteArray &catalogue = Catalogue)
{
    kelva::test::writeSnippetSettings(folder, fontSize);
    const QString tree = QStringLiteral("Data/TreeMenuFiles/");
    folder.write(tree + "menus.json", catalogue);
    folder.write(tree + "a.json", "{\"K/a.html#x Konu A\": {\"Alt\": \"print(1)\"}}");
    folder.write(tree + "b.json", "{\"K/a.html#y Konu B\": \"print(2)\"}");
    folder.write(tree + "sub/c.json", "{\"#z Konu C\": {\"Alt C\": \"print(3)\"}}");
    folder.write("Data/HtmlHelpFiles/K/a.html", "<html></html>");
}

// Records every category change after the panel's own work, as a logging subclass does.
class RecordingMenus : public UcLMMenus
{
public:
    using UcLMMenus::UcLMMenus;

    // The record is added after the base call returns, so a category change that never gets
    // through this method leaves no entry. The flag is written as a number: button 2 gives
    // "b.json,2,1".
    void MenuActionClick(const QString &jsonFile, int index, bool newPage) override
    {
        UcLMMenus::MenuActionClick(jsonFile, index, newPage);
        calls << QStringLiteral("%1,%2,%3").arg(jsonFile).arg(index).arg(newPage);
    }

    QStringList calls;
};

// styleCodes looks this text up as a whole, so it must match the panel's style sheets character
// for character, spaces included.
QString plain(const char *colour, int size)
{
    return QStringLiteral("background-color: %1; color: white; font: %2pt; padding-top:10px;")
        .arg(QLatin1String(colour))
        .arg(size);
}

// One letter per button: A/N active/normal at the editor size, a/n the arrows' 10 pt,
// H the first style with its hover rule.
QString styleCodes(const UcLMMenus &panel, int size)
{
    // At 10 pt the arrows' styles equal the others; the later entries win.
    const QMap<QString, QChar> codes{{plain("#6b899f", 10), 'a'},
                                     {plain("#394b58", 10), 'n'},
                                     {plain("#6b899f", size), 'A'},
                                     {plain("#394b58", size), 'N'},
                                     {QStringLiteral("QToolButton {%1}\nQToolButton:hover {%2}\n")
                                          .arg(plain("#394b58", size), plain("#6b899f", size)),
                                      'H'}};
    // A style sheet that matches none of the entries shows as "?", so a changed style fails the
    // comparison at the place of its button.
    QString out;
    for (QToolButton *button : panel.toolButtons)
        out += codes.value(button->styleSheet(), QLatin1Char('?'));
    return out;
}

// Rows are listed depth first, a parent before its children, and children are looked for under
// column 0. A missing model gives an empty list, not a crash, because the loop tests the pointer
// first.
QStringList rowPaths(const QAbstractItemModel *model, const QModelIndex &parent = {})
{
    QStringList out;
    for (int row = 0; model && row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        out << kelva::test::pathOf(index) << rowPaths(model, index);
    }
    return out;
}

} // namespace

// Each test writes its fixture into a folder of its own before it builds the settings and then the
// panel. Keep that order: the panel reads the catalogue and the category files while it is
// constructed, so files changed later count for the next click and not for the buttons.
class TestPanel : public QObject
{
    Q_OBJECT

private slots:
    void buttonsFromTheCatalogue_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("10 pt") << 10;
        QTest::newRow("12 pt") << 12;
    }

    void buttonsFromTheCatalogue()
    {
        QFETCH(int, size);
        ProgramFolder folder(false);
        writeFixture(folder, size);
        const kelva::test::FixtureSettings settings;
        UcLMMenus panel(settings);

        QCOMPARE(panel.objectName(), QStringLiteral("Form"));
        QCOMPARE(panel.menuItemCount, 3);
        // Buttons are numbered from 1, while jsonFiles and the list rows count from 0: button 1
        // belongs to jsonFiles entry 0 and to row 0.
        QCOMPARE(panel.toolButtons.keys(), QList<int>({1, 2, 3}));
        QCOMPARE(panel.toolButtons.value(1)->text(), QStringLiteral("Zeta\nZ"));
        QCOMPARE(panel.toolButtons.value(2)->text(), QStringLiteral("Alfa"));
        // The flag becomes true for the entry that carries "forceNewPage", even though its value
        // is false, and stays false for the two entries without that key.
        const QList<QPair<QString, bool>> files{
            {"a.json", false}, {"b.json", true}, {"sub/c.json", false}};
        QCOMPARE(panel.jsonFiles, files);
        // The icon side is four times the font size: 40 at 10 pt and 48 at 12 pt.
        QCOMPARE(panel.toolButtons.value(1)->iconSize(), QSize(size * 4, size * 4));
        QVERIFY(!panel.toolButtons.value(1)->icon().isNull());
        QVERIFY(panel.toolButtons.value(3)->icon().isNull()); // a picture that is not there
        // The first category starts active, and the others wear the starting style with the hover
        // rule until something restyles them.
        QCOMPARE(styleCodes(panel, size), QStringLiteral("AHH"));
        QVERIFY(panel.treeView->styleSheet().contains(QStringLiteral("font: %1pt").arg(size)));
        QCOMPARE(panel.treeView->font().pointSize(), size);
        QCOMPARE(panel.activeMenu, 1);
        QCOMPARE(panel.previousActiveMenu, 1);
        QCOMPARE(panel.listWidget->currentRow(), 0);
        QVERIFY(!panel.treeView->isVisible());
        // The first category is marked as active, but its tree is not loaded before a click.
        QVERIFY(!panel.treeView->model());
        QVERIFY(!panel.upButton->isVisible());
        QVERIFY(panel.downButton->isVisible());
        QCOMPARE(panel.loadWarning(), QString());

        // Every category gives its topics to the help table, chosen or not.
        const QList<QPair<QString, QString>> topics{
            {"K/a.html#x", "Konu A"}, {"K/a.html#y", "Konu B"}, {"#z", "Konu C"}};
        QCOMPARE(panel.descriptions.entries(), topics);
        // This asks the table shared by the whole program, not the panel's own one above, and goes
        // the other way: from display text to help id.
        QCOMPARE(moduleDescriptions().keyFor("Konu C"), std::optional<QString>("#z"));
    }

    void categoryChoices_data()
    {
        QTest::addColumn<QStringList>("steps"); // "1".."3" click a button; "down", "up"
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("width");      // 0: not fixed yet
        QTest::addColumn<QString>("arrows"); // "u" up shown, "d" down shown
        QTest::addColumn<QString>("styles");
        QTest::addColumn<int>("calls");

        QTest::newRow("start") << QStringList() << 1 << 0 << "d"
                               << "AHH" << 0;
        // Category 1 is already active at the start, yet its first click opens the tree, because
        // the tree is still hidden. Whether a click on the active category opens or closes depends
        // on that.
        QTest::newRow("first click opens") << QStringList{"1"} << 1 << 427 << "d"
                                           << "AHH" << 1;
        // Closing narrows the panel from 427 to 115 and still counts as a call, since the category
        // is loaded again.
        QTest::newRow("click again closes") << QStringList{"1", "1"} << 1 << 115 << "d"
                                            << "AHH" << 2;
        QTest::newRow("third click opens") << QStringList{"1", "1", "1"} << 1 << 427 << "d"
                                           << "AHH" << 3;
        // Choosing another category does not close an open tree; the next row shows that it does
        // open a closed one.
        QTest::newRow("open tree stays open") << QStringList{"2", "3"} << 3 << 427 << "d"
                                              << "NNA" << 2;
        QTest::newRow("closed tree opens") << QStringList{"2", "2", "3"} << 3 << 427 << "d"
                                           << "NNA" << 3;
        // An arrow restyles the button it leaves and the button it reaches. The third is untouched
        // and keeps its hover style, which gives "nAH".
        QTest::newRow("down") << QStringList{"down"} << 2 << 427 << "ud"
                              << "nAH" << 1;
        QTest::newRow("down to the end") << QStringList{"down", "down"} << 3 << 427 << "u"
                                         << "nnA" << 2;
        // The third press makes no call: the arrow is hidden by then, but click() works on a
        // hidden button too, so the panel must hold the limit itself.
        QTest::newRow("down at the end") << QStringList{"down", "down", "down"} << 3 << 427 << "u"
                                         << "nnA" << 2;
        QTest::newRow("down, up") << QStringList{"down", "up"} << 1 << 427 << "d"
                                  << "AnH" << 2;
        QTest::newRow("up at the start") << QStringList{"up"} << 1 << 0 << "d"
                                         << "AHH" << 0;
        // The click on 3 leaves the arrows as they were, so "down" is still shown at the last
        // category. Pressing it finds nothing further, makes no call and hides it, and "up" was
        // never shown.
        QTest::newRow("a click moves no arrow") << QStringList{"3", "down"} << 3 << 427 << ""
                                                << "NHA" << 1;
    }

    void categoryChoices()
    {
        QFETCH(QStringList, steps);
        ProgramFolder folder(false);
        // At 12 pt the arrows' 10 pt styles differ from the styles set by a click, so the letters
        // a and n can be told from A and N. At 10 pt they could not.
        writeFixture(folder, 12);
        const kelva::test::FixtureSettings settings;
        RecordingMenus panel(settings);
        // Naming the panel here lets the clicks fix its width. The null that follows must not undo
        // this, or the width checks below would fail.
        panel.solGenislik(&panel);
        panel.solGenislik(nullptr); // keeps the panel

        for (const QString &step : steps) {
            if (step == QLatin1String("down"))
                panel.downButton->click();
            else if (step == QLatin1String("up"))
                panel.upButton->click();
            else
                panel.toolButtons.value(step.toInt())->click();
        }
        QTEST(panel.activeMenu, "active");
        QFETCH(int, width);
        // One expected number covers both facts: 427 goes with an open tree, 115 with a closed
        // one, and 0 means that no width has been fixed, in which case the maximum is still Qt's
        // default.
        QCOMPARE(panel.treeView->isVisible(), width == 427);
        if (width)
            QCOMPARE(panel.minimumWidth(), width);
        QCOMPARE(panel.maximumWidth(), width ? width : QWIDGETSIZE_MAX);
        // "u" is added before "d", so the data rows must write both arrows as "ud".
        QString arrows;
        if (panel.upButton->isVisible())
            arrows += 'u';
        if (panel.downButton->isVisible())
            arrows += 'd';
        QTEST(arrows, "arrows");
        QTEST(styleCodes(panel, 12), "styles");
        QTEST(int(panel.calls.size()), "calls");
    }

    void clickPassesFileNumberAndFlag()
    {
        ProgramFolder folder(false);
        writeFixture(folder);
        const kelva::test::FixtureSettings settings;
        RecordingMenus panel(settings);
        panel.toolButtons.value(2)->click();
        QVERIFY(panel.forceNewPage);
        panel.toolButtons.value(3)->click();
        QVERIFY(!panel.forceNewPage);
        // The two clicks differ in every part of the record, which shows that file, number and
        // flag belong to the button pressed and are not left over from the click before.
        QCOMPARE(panel.calls, QStringList({"b.json,2,1", "sub/c.json,3,0"}));
        // The code text of an entry becomes a child row of its own below the entry's name, so one
        // topic with one entry gives three levels.
        QCOMPARE(rowPaths(panel.treeView->model()),
                 QStringList({"Konu C", "Konu C/Alt C", "Konu C/Alt C/print(3)"}));
        // A key starting with "#" names the help folder itself, which exists.
        QVERIFY(panel.treeView->model()->index(0, 1).data(Qt::DecorationRole).isValid());
        QCOMPARE(panel.treeView->columnWidth(0), 260);
        QVERIFY(!panel.treeView->hasAutoScroll());
    }

    void sameCategoryTwiceGivesAnEqualTree()
    {
        ProgramFolder folder(false);
        writeFixture(folder);
        const kelva::test::FixtureSettings settings;
        UcLMMenus panel(settings);
        panel.toolButtons.value(1)->click();
        const QStringList rows = rowPaths(panel.treeView->model());
        // The second click closes the tree but also builds a new model, so the old one has to be
        // watched from here.
        QPointer<QAbstractItemModel> old = panel.treeView->model();
        panel.toolButtons.value(1)->click();
        // Objects given to deleteLater go when the event loop handles their event. No loop runs in
        // this test, so the events are sent by hand; without this the old model would still be
        // there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(old.isNull());
        QCOMPARE(rows, QStringList({"Konu A", "Konu A/Alt", "Konu A/Alt/print(1)"}));
        QCOMPARE(rowPaths(panel.treeView->model()), rows);
        // The two lists grow differently: treeViewWay still has one entry after two loads, while
        // treeViewRootData gets "Konu A" once for each load.
        QCOMPARE(panel.treeViewWay.size(), 1);
        QCOMPARE(panel.treeViewRootData, QStringList({"Konu A", "Konu A"}));
        QVERIFY(childNodes().contains(QStringLiteral("print(1)")));
    }

    void badCategoryFileKeepsThePanel_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        // The text after the three mark bytes is valid JSON, so the mark alone makes the file
        // unreadable to the panel.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"#a B\": \"x\"}");
        // This is valid JSON too, but an array, which has no topic keys to build a tree from.
        QTest::newRow("not an object") << QByteArray("[\"x\"]");
    }

    void badCategoryFileKeepsThePanel()
    {
        QFETCH(QByteArray, bytes);
        ProgramFolder folder(false);
        writeFixture(folder);
        const kelva::test::FixtureSettings settings;
        // The failure message appears in a main window's status bar, so the panel needs such a
        // window around it. setCentralWidget also takes ownership of the panel, which is why it is
        // made with new.
        QMainWindow window;
        auto *panel = new RecordingMenus(settings);
        window.setCentralWidget(panel);
        panel->solGenislik(panel);
        window.show();
        // A good category is opened first, so that there is a tree, a style and a record that the
        // failures could damage.
        panel->toolButtons.value(1)->click();
        const QStringList rows = rowPaths(panel->treeView->model());

        // The file is spoiled after the panel was built without trouble, so the fault is met at
        // the click. badCategoryFileOnlyLosesItsTopics covers a file that is already missing at
        // the start.
        QFile::remove(folder.file("Data/TreeMenuFiles/b.json"));
        if (!bytes.isEmpty())
            folder.write("Data/TreeMenuFiles/b.json", bytes);
        panel->toolButtons.value(2)->click(); // a button
        // From category 1 the arrow also leads to category 2, so both ways of choosing meet the
        // same bad file.
        panel->downButton->click();           // an arrow

        QCOMPARE(rowPaths(panel->treeView->model()), rows);
        QCOMPARE(panel->activeMenu, 1);
        QCOMPARE(panel->previousActiveMenu, 1);
        QCOMPARE(panel->listWidget->currentRow(), 0);
        // The styles, the list row and both menu numbers must stay together at the old category; a
        // panel that changed one of them before reading the file would fail here.
        QCOMPARE(styleCodes(*panel, 10), QStringLiteral("AHH"));
        QVERIFY(!panel->forceNewPage);
        QVERIFY(panel->treeView->isVisible());
        QVERIFY(panel->downButton->isVisible());
        QCOMPARE(panel->calls, QStringList({"a.json,1,0"})); // no record for a failure
        QCOMPARE(window.statusBar()->currentMessage(),
                 QStringLiteral("Kategori dosyası okunamadı: b.json"));
        QVERIFY(window.statusBar()->styleSheet().contains(QStringLiteral("rgba(255,0,0,255)")));
    }

    void badCatalogueGivesAnEmptyPanel_data()
    {
        QTest::addColumn<QByteArray>("catalogue");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF" + Catalogue);
        // The first entry is complete, yet the panel ends up with no buttons at all: one bad entry
        // discards the whole catalogue, not just itself.
        QTest::newRow("second entry without icon")
            << QByteArray("{\"A\": {\"jsonfile\": \"a.json\", \"icon\": \"x\"},"
                          " \"B\": {\"jsonfile\": \"b.json\"}}");
        QTest::newRow("not JSON") << QByteArray("{");
    }

    void badCatalogueGivesAnEmptyPanel()
    {
        QFETCH(QByteArray, catalogue);
        ProgramFolder folder(false);
        writeFixture(folder, 10, catalogue);
        const kelva::test::FixtureSettings settings;
        QMainWindow window;
        auto *panel = new UcLMMenus(settings);
        window.setCentralWidget(panel);

        QCOMPARE(panel->menuItemCount, 0);
        QCOMPARE(panel->listWidget->count(), 0);
        QVERIFY(panel->toolButtons.isEmpty());
        QCOMPARE(panel->activeMenu, 0);
        // With no categories the arrows are hidden but can still be clicked from code. They must
        // leave the active number at 0 and not reach for a first entry.
        panel->downButton->click();
        panel->upButton->click();
        QCOMPARE(panel->activeMenu, 0);
        QVERIFY(!panel->treeView->model());

        // The warning is ready before the window is shown, so a caller can fetch it as soon as the
        // panel exists.
        QCOMPARE(panel->loadWarning(), QStringLiteral("Kod örnekleri yüklenemedi: menus.json"));
        window.show();
        QVERIFY(!panel->upButton->isVisible());
        QVERIFY(!panel->downButton->isVisible());
        // The message may reach the status bar a little after the window is shown, so this check
        // repeats while events are handled.
        QTRY_COMPARE(window.statusBar()->currentMessage(), panel->loadWarning());
    }

    // An empty object is a valid catalogue. The panel is as bare as with a broken one, but there
    // must be no warning.
    void emptyCatalogue()
    {
        ProgramFolder folder(false);
        writeFixture(folder, 10, "{}");
        const kelva::test::FixtureSettings settings;
        UcLMMenus panel(settings);
        QCOMPARE(panel.menuItemCount, 0);
        QCOMPARE(panel.activeMenu, 0);
        QVERIFY(!panel.downButton->isVisible());
        QCOMPARE(panel.loadWarning(), QString());
    }

    void badCategoryFileOnlyLosesItsTopics()
    {
        ProgramFolder folder(false);
        writeFixture(folder);
        const kelva::test::FixtureSettings settings;
        // The file goes before the panel is built, so the panel meets the gap while it collects
        // topics. The button for it remains, the topics of the other two files are kept, and the
        // warning names the missing file.
        QFile::remove(folder.file("Data/TreeMenuFiles/b.json"));
        UcLMMenus panel(settings);
        QCOMPARE(panel.menuItemCount, 3);
        const QList<QPair<QString, QString>> topics{{"K/a.html#x", "Konu A"}, {"#z", "Konu C"}};
        QCOMPARE(panel.descriptions.entries(), topics);
        QCOMPARE(panel.loadWarning(), QStringLiteral("Kod örnekleri yüklenemedi: b.json"));
    }

    // With one category the down arrow is shown at first although there is nowhere to go. The
    // first press finds the end, hides the arrow and loads nothing.
    void singleCategory()
    {
        ProgramFolder folder(false);
        writeFixture(folder, 10, "{\"A\": {\"jsonfile\": \"a.json\", \"icon\": \"x\"}}");
        const kelva::test::FixtureSettings settings;
        RecordingMenus panel(settings);
        QVERIFY(panel.downButton->isVisible());
        panel.downButton->click();
        QVERIFY(!panel.downButton->isVisible());
        QVERIFY(!panel.upButton->isVisible());
        QVERIFY(panel.calls.isEmpty());
    }
};

// The panel is made of widgets, so this main has to create a full QApplication.
QTEST_MAIN(TestPanel)
#include "support/fixturesettings.h"
#include "tst_panel.moc"
