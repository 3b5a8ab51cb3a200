/*
 * Checks the popup of recent files against lists the tests write themselves: the look and
 * shortening of its rows, the placeholder for an empty or broken list, and a click on a file that
 * exists or is gone. The popup reads the list while it is being built, so each test writes
 * Data/recents.json first, then makes the settings, the store and the popup in that order. A fresh
 * program folder for each test function and data row keeps one list from reaching the next test.
 */
#include "config/configuration.h"
#include "files/recentmanager.h"
#include "files/recentpopup.h"
#include "filestest.h"
#include "support/fixturesettings.h"
#include "support/testenv.h"
#include "widgets/cardrow.h"

#include <QLabel>
#include <QListWidget>
#include <QTextDocumentFragment>
#include <QtTest>

using namespace kelva;
using Json = nlohmann::ordered_json;

class TestRecentPopup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_folder.reset(); }
    void shortening_data();
    void shortening();
    void rowLooks();
    void emptyOrBrokenListShowsThePlaceholder_data();
    void emptyOrBrokenListShowsThePlaceholder();
    void existingFileOpensByItsFullPath();
    void missingFileOffersRemoval_data();
    void missingFileOffersRemoval();

private:
    void writeList(const QStringList &paths);
    std::unique_ptr<test::ProgramFolder> m_folder;
};

void TestRecentPopup::init()
{
    m_folder = std::make_unique<test::ProgramFolder>();
    // With the flag at "first", RecentManager::removeAllItemNotExist would empty the list;
    // "second" leaves the tests' entries alone.
    config::Configuration::fromDisk().updateConfig("PreferenceRecent", "prefrecent", "second");
}

void TestRecentPopup::writeList(const QStringList &paths)
{
    // An ordered_json keeps members as inserted, and each braced group of name and value pairs
    // becomes one object.
    Json files = Json::array();
    for (const QString &p : paths)
        files.push_back({{"filename", QFileInfo(p).fileName().toStdString()},
                         {"filepath", p.toStdString()},
                         {"opendate", "21/12/2026 10:00:00"}});
    m_folder->write("Data/recents.json", QByteArray::fromStdString(Json{{"files", files}}.dump()));
}

void TestRecentPopup::shortening_data()
{
    // A text longer than limit is cut to its first keep characters and "..." is added. With limit
    // 28 and keep 25, a name of 29 characters ends up as 25 + 3 = 28.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("keep");
    QTest::addColumn<QString>("shown");

    const QString name28 = QString(27, 'n') + "ş";
    QTest::newRow("name of 28 whole") << name28 << 28 << 25 << name28;
    QTest::newRow("name of 29 cut") << name28 + "x" << 28 << 25 << QString(25, 'n') + "...";
    // Each emoji takes two QChars, so this text has size() 56 but counts as 28 characters.
    // Measuring by size() would cut it.
    QString emoji;
    for (int i = 0; i < 28; ++i)
        emoji += QStringLiteral("😀");
    QTest::newRow("28 emoji are 28 characters") << emoji << 28 << 25 << emoji;
    // For paths limit and keep are both 75, so a cut path is longer than the limit: 76 characters
    // become 75 + 3 = 78.
    const QString path75 = "/" + QString(74, 'p');
    QTest::newRow("path of 75 whole") << path75 << 75 << 75 << path75;
    QTest::newRow("path of 76 cut") << path75 + "ğ" << 75 << 75 << path75 + "...";
}

void TestRecentPopup::shortening()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(int, keep);
    QFETCH(QString, shown);
    QCOMPARE(files::RecentPopup::shortened(text, limit, keep), shown);
}

// The popup's rows take [Size] historymenusize: the name bold at that size + 5, the path
// and the date at + 3; the texts are shown as plain text, the path also as its tooltip.
void TestRecentPopup::rowLooks()
{
    config::Configuration::fromDisk().updateConfig("Size", "historymenusize", "9");
    m_folder->write(
        "Data/recents.json",
        R"({"files": [{"filename": "<b>a.py", "filepath": "/x/<i>b</i>/a.py", "opendate": "21/12/2026 10:00:00"}]})");
    kelva::test::FixtureSettings settings;
    files::RecentManager store(settings);
    QWidget window;
    files::RecentPopup popup(&window, store, settings, [](const QString &) { return true; });
    QCOMPARE(popup.lw_recent->count(), 1);
    auto *row =
        qobject_cast<widgets::CardRow *>(popup.lw_recent->itemWidget(popup.lw_recent->item(0)));
    QVERIFY(row);
    QCOMPARE(row->kind(), widgets::CardKind::RecentPopup);
    QCOMPARE(row->mainWindow, &window);
    QCOMPARE(row->cursor().shape(), Qt::PointingHandCursor);
    // From the stored size 9: 9 + 5 = 14 for the name, 9 + 3 = 12 for the path and the date.
    QCOMPARE(row->lbl_title->font().pointSize(), 14);
    QVERIFY(row->lbl_title->font().bold());
    QCOMPARE(row->lbl_description->font().pointSize(), 12);
    QCOMPARE(row->lbl_date->font().pointSize(), 12);
    QCOMPARE(row->lbl_title->text(), "<b>a.py");
    QCOMPARE(row->lbl_description->text(), "/x/<i>b</i>/a.py");
    QCOMPARE(row->lbl_date->text(), "21/12/2026 10:00:00");
    // text() gives back the raw string whatever the format, so the comparisons above would pass
    // even if the label drew the tags as markup. Only the format shows that it does not.
    for (QLabel *label : {row->lbl_title, row->lbl_description, row->lbl_date})
        QCOMPARE(label->textFormat(), Qt::PlainText);
    // A tooltip has no format of its own; Qt guesses from the text whether it is rich. Read as
    // HTML, it gives this path back only if the tags in it were escaped.
    QCOMPARE(QTextDocumentFragment::fromHtml(row->lbl_description->toolTip()).toPlainText(),
             "/x/<i>b</i>/a.py");
}

void TestRecentPopup::emptyOrBrokenListShowsThePlaceholder_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<int>("errorLines");
    QTest::newRow("no file: made empty") << QByteArray() << 0;
    QTest::newRow("not JSON") << QByteArray("nope") << 1;
    // Valid JSON, but an entry lacking its date makes the whole list count as broken.
    QTest::newRow("entry without a date")
        << QByteArray("{\"files\": [{\"filename\": \"a\", \"filepath\": \"/a\"}]}") << 1;
}

void TestRecentPopup::emptyOrBrokenListShowsThePlaceholder()
{
    QFETCH(QByteArray, file);
    QFETCH(int, errorLines);
    if (!file.isEmpty())
        m_folder->write("Data/recents.json", file);
    kelva::test::FixtureSettings settings;
    files::RecentManager store(settings);
    QWidget window;
    int reloads = 0;

    // Must start before the popup is built, as that is when the list is read and an error printed.
    test::CapturedOutput out;
    files::RecentPopup popup(
        &window, store, settings, [](const QString &) { return true; }, [&] { ++reloads; });

    QVERIFY(popup.emptyrecent);
    QVERIFY(popup.lw_recent->isHidden());
    QCOMPARE(popup.lw_recent->count(), 0);
    QCOMPARE(out.lines().size(), errorLines);
    // The last constructor argument is called once during construction, for a missing file as well
    // as for a broken one.
    QCOMPARE(reloads, 1);
    // A missing list is created empty, while a broken one keeps its bytes.
    if (file.isEmpty())
        QCOMPARE(m_folder->read("Data/recents.json"), QByteArray("{\"files\": []}"));
    else
        QCOMPARE(m_folder->read("Data/recents.json"), file);
    QCOMPARE(popup.size(), QSize(415, 218));
}

void TestRecentPopup::existingFileOpensByItsFullPath()
{
    // The 80 letters take the path past 75 characters, so the row shows a cut one. The click must
    // open the full path, which the label no longer holds.
    const QString folder = m_folder->home() + "/" + QString(80, 'd');
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/odev.py";
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(path).open(QIODevice::WriteOnly);
    // "/gone.py" does not exist but still gets its row: a missing file matters only when it is
    // clicked.
    writeList({path, "/gone.py"});
    kelva::test::FixtureSettings settings;
    files::RecentManager store(settings);
    QWidget window;
    window.setGeometry(100, 50, 800, 600);
    QStringList opened;

    files::RecentPopup popup(&window, store, settings, [&](const QString &p) {
        opened << p;
        return true;
    });
    popup.show();
    QCOMPARE(popup.lw_recent->count(), 2);
    QCOMPARE(popup.lw_recent->currentRow(), -1);
    QVERIFY(!popup.emptyrecent);
    // A fixed offset from the window's corner: (100, 50) + (240, 107) = (340, 157).
    QCOMPARE(popup.pos(), window.geometry().topLeft() + QPoint(240, 107));
    auto *row =
        qobject_cast<widgets::CardRow *>(popup.lw_recent->itemWidget(popup.lw_recent->item(0)));
    QVERIFY(row);
    QVERIFY(row->lbl_description->text().endsWith("..."));

    popup.onClickRecentItem(popup.lw_recent->item(0));
    QCOMPARE(opened, QStringList{path});
    QVERIFY(!popup.isVisible());
}

void TestRecentPopup::missingFileOffersRemoval_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("Evet removes it") << "Evet" << QStringList{"/b.py"};
    QTest::newRow("Hayır keeps it") << "Hayır" << QStringList{"/a.py", "/b.py"};
}

void TestRecentPopup::missingFileOffersRemoval()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, left);
    writeList({"/a.py", "/b.py"});
    kelva::test::FixtureSettings settings;
    files::RecentManager store(settings);
    QWidget window;
    bool opened = false;
    files::RecentPopup popup(&window, store, settings,
                             [&](const QString &) { return opened = true; });

    QString question;
    // The question is modal and would hold up the click, so its answer has to be set before.
    test::answerBox(answer, &question);
    popup.onClickRecentItem(popup.lw_recent->item(0));

    QVERIFY(!opened);
    QVERIFY(question.contains("Dosya bulunamadı"));
    QCOMPARE(popup.lw_recent->count(), left.size());
    QStringList listed;
    // The document needs a name: a loop straight over readDocument()["files"] would run on a
    // destroyed temporary.
    const Json doc = store.readDocument();
    for (const auto &entry : doc["files"])
        listed << QString::fromStdString(entry["filepath"].get<std::string>());
    QCOMPARE(listed, left);
}

QTEST_MAIN(TestRecentPopup)
#include "tst_recentpopup.moc"
