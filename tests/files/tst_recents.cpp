/*
 * Tests the store of recent files down to the bytes it writes: the order of entries after adding
 * and removing, the JSON form, the reset at first start, and what stays untouched when something
 * fails. The usual path is a new program folder, a store on its Data/recents.json with a fixed
 * clock, a starting list written to disk, one call on the store, and a comparison of the file.
 * Python's json module serves as the oracle for the byte form, so /usr/bin/python3 has to be
 * there. A failing addItem reports on standard output, a failing removeItem in a modal box that
 * the test must answer.
 */
#include "config/configuration.h"
#include "files/recentmanager.h"
#include "filestest.h"
#include "support/fixturesettings.h"
#include "support/testenv.h"

#include <QtTest>

using namespace kelva;
using Json = nlohmann::ordered_json;

namespace {

// The moment the stores take as the present, so that written dates can be compared as exact text.
const QDateTime Now(QDate(2026, 12, 21), QTime(11, 30, 0));

// stamp(0) is the date an entry added now gets; a larger number gives an older one.
QString stamp(int minutesAgo)
{
    return Now.addSecs(-60 * minutesAgo).toString(QLatin1String(files::RecentManager::DateFormat));
}

// A recents file of entries "p<i>" (path "/p<i>.py"), entry i stamped i + 1 minutes ago.
QByteArray listOf(int count)
{
    Json files = Json::array();
    // Newest first, the order the store keeps: with count 10, "/p0.py" is one minute old and
    // "/p9.py", the oldest, ten.
    for (int i = 0; i < count; ++i)
        files.push_back({{"filename", QString("p%1.py").arg(i).toStdString()},
                         {"filepath", QString("/p%1.py").arg(i).toStdString()},
                         {"opendate", stamp(i + 1).toStdString()}});
    return QByteArray::fromStdString(Json{{"files", files}}.dump());
}

QStringList pathsIn(const QByteArray &bytes)
{
    QStringList out;
    // parse throws on bytes that are not JSON, so this is for files expected to be good. The
    // document is named because the loop refers into it.
    const Json doc = Json::parse(bytes.toStdString());
    for (const auto &entry : doc["files"])
        out << QString::fromStdString(entry["filepath"].get<std::string>());
    return out;
}

// What Python's json.load then json.dump make of the bytes: the store's form is a fixpoint.
QByteArray pythonRoundTrip(const QByteArray &bytes)
{
    // By default Python writes ", " and ": " between items and escapes what is not ASCII. A file
    // in the store's form must come back byte for byte.
    return test::python(
        QStringLiteral("import json,sys; json.dump(json.loads(sys.argv[1]), sys.stdout)"),
        {QString::fromUtf8(bytes)});
}

} // namespace

class TestRecents : public QObject
{
    Q_OBJECT

private slots:
    void emptyListIsThirteenBytes();
    void escapesMatchPythonBytes();
    void addItem_data();
    void addItem();
    void foreignMembersKeepTheirPlace();
    void removeItem_data();
    void removeItem();
    void firstStartReset_data();
    void firstStartReset();
    void defaultStoreUsesSettingsPath();

private:
    // A store on an explicit path, with the clock replaced before any operation. The list file
    // need not exist yet.
    files::RecentManager store(const test::ProgramFolder &folder)
    {
        files::RecentManager rm(folder.file("Data/recents.json"));
        rm.clock = [] { return Now; };
        return rm;
    }
};

void TestRecents::emptyListIsThirteenBytes()
{
    test::ProgramFolder folder;
    auto rm = store(folder);
    // Three entries to begin with, so the call has to empty an existing list and not just create a
    // missing one.
    folder.write("Data/recents.json", listOf(3));
    rm.createRecentJson();
    QCOMPARE(folder.read("Data/recents.json"), QByteArray("{\"files\": []}"));
}

void TestRecents::escapesMatchPythonBytes()
{
    test::ProgramFolder folder;
    auto rm = store(folder);
    const QString name = QStringLiteral("ödev ğüşıİç.py");
    // Takes in a quote, a backslash, a tab, an emoji beyond 16 bits and the character 0x7f, which
    // Python escapes although it is ASCII.
    const QString path = QStringLiteral("/home/öğr/a \"q\" \\ \t \x7f 😀/ödev ğüşıİç.py");
    QVERIFY(rm.addItem(name, path));

    const QByteArray written = folder.read("Data/recents.json");
    const QByteArray expected = test::python(
        QStringLiteral("import json,sys; json.dump({'files': [{'filename': sys.argv[1], "
                       "'filepath': sys.argv[2], 'opendate': sys.argv[3]}]}, sys.stdout)"),
        {name, path, stamp(0)});
    QCOMPARE(written, expected);
    QVERIFY(written.contains("\\u00f6dev"));
    QVERIFY(written.contains("\\ud83d\\ude00"));
    QVERIFY(written.contains("/home/"));
    QCOMPARE(pathsIn(written), QStringList{path});
}

void TestRecents::addItem_data()
{
    QTest::addColumn<QByteArray>("before"); // empty: no file
    QTest::addColumn<QString>("path");      // the name given is always "given.py"
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("after"); // with result false the file stays unchanged
    QTest::addColumn<QString>("firstName");

    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QString("/p%1.py").arg(i);
    QStringList renewed = ten;
    // Only the renewed entry moves: p5, then p0 to p4, then p6 to p9.
    renewed.move(5, 0);
    // The new entry and the nine newest old ones; "/p9.py" falls off the end.
    QStringList full = QStringList{"/new.py"} + ten.mid(0, 9);
    // The list before has twelve entries, p0 to p11. Adding one drops "/p11.py" and keeps twelve;
    // the list is not cut down to the store's limit of 10.
    QStringList twelve = QStringList{"/new.py"} + ten + QStringList{"/p10.py"};

    // "/x.py" stands here twice, one and three minutes old. Renewing the first dates it now and
    // leaves the other behind "/y.py", which is two minutes old. The name "x" in front, not "x2",
    // tells which of them moved.
    const QByteArray dup = QByteArray::fromStdString(
        Json{{"files",
              {{{"filename", "x"}, {"filepath", "/x.py"}, {"opendate", stamp(1).toStdString()}},
               {{"filename", "y"}, {"filepath", "/y.py"}, {"opendate", stamp(2).toStdString()}},
               {{"filename", "x2"}, {"filepath", "/x.py"}, {"opendate", stamp(3).toStdString()}}}}}
            .dump());
    // Its date equals the clock's, so the dates cannot decide and the entry already listed stays
    // in front.
    const QByteArray sameSecond = QByteArray::fromStdString(
        Json{{"files",
              {{{"filename", "a"}, {"filepath", "/a.py"}, {"opendate", stamp(0).toStdString()}}}}}
            .dump());
    // "yesterday" cannot be read as a date and sorts behind the readable ones. "/one.py" has
    // single-digit fields that are still read, so it moves ahead of "/odd.py".
    const QByteArray oddDate = QByteArray::fromStdString(
        Json{{"files",
              {{{"filename", "odd"}, {"filepath", "/odd.py"}, {"opendate", "yesterday"}},
               {{"filename", "one"}, {"filepath", "/one.py"}, {"opendate", "1/2/2026 3:04:05"}}}}}
            .dump());
    const QByteArray noDate = "{\"files\": [{\"filename\": \"a\", \"filepath\": \"/a.py\"}]}";

    QTest::newRow("no file: one entry")
        << QByteArray() << "/new.py" << true << QStringList{"/new.py"} << "given.py";
    QTest::newRow("listed path renewed, name kept")
        << listOf(10) << "/p5.py" << true << renewed << "p5.py";
    QTest::newRow("full list drops its oldest")
        << listOf(10) << "/new.py" << true << full << "given.py";
    QTest::newRow("longer list keeps its length")
        << listOf(12) << "/new.py" << true << twelve << "given.py";
    QTest::newRow("only the first duplicate renewed")
        << dup << "/x.py" << true << QStringList{"/x.py", "/y.py", "/x.py"} << "x";
    QTest::newRow("same second: new one after")
        << sameSecond << "/b.py" << true << QStringList{"/a.py", "/b.py"} << "a";
    QTest::newRow("unreadable date sorts last, short fields read")
        << oddDate << "/new.py" << true << QStringList{"/new.py", "/one.py", "/odd.py"}
        << "given.py";
    // In this row and the two after it the list cannot be used, so addItem returns false and
    // leaves the bytes as they were rather than starting a new list.
    QTest::newRow("not JSON: untouched")
        << QByteArray("{\"files\": [") << "/new.py" << false << QStringList() << "";
    QTest::newRow("entry without date: untouched")
        << noDate << "/new.py" << false << QStringList() << "";
    QTest::newRow("no files member: untouched")
        << QByteArray("{}") << "/new.py" << false << QStringList() << "";
}

void TestRecents::addItem()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, path);
    QFETCH(bool, result);
    QFETCH(QStringList, after);
    QFETCH(QString, firstName);

    test::ProgramFolder folder;
    auto rm = store(folder);
    if (!before.isEmpty())
        folder.write("Data/recents.json", before);

    // Begins after the setup, so that only what addItem prints is counted.
    test::CapturedOutput out;
    QCOMPARE(rm.addItem("given.py", path), result);
    const QByteArray written = folder.read("Data/recents.json");
    if (!result) {
        QCOMPARE(written, before);
        QCOMPARE(out.lines().size(), 1);
        QVERIFY(out.text().startsWith("error: "));
        return;
    }
    QVERIFY(out.text().isEmpty());
    QCOMPARE(pathsIn(written), after);
    QCOMPARE(QString::fromStdString(Json::parse(written.toStdString())["files"][0]["filename"]),
             firstName);
    QCOMPARE(written, pythonRoundTrip(written));
    // The store keeps the date of the last add as text, also when a listed entry was renewed.
    QCOMPARE(rm.datetime, stamp(0));
}

void TestRecents::foreignMembersKeepTheirPlace()
{
    test::ProgramFolder folder;
    auto rm = store(folder);
    // Members the store has no use for stand before the list, inside an entry and after the list.
    // They must come back with the same values in the same places.
    folder.write(
        "Data/recents.json",
        "{\"version\": 2, \"files\": [{\"filename\": \"a\", \"extra\": [1, 2.5], \"filepath\": "
        "\"/a.py\", \"opendate\": \"01/01/2020 00:00:00\"}], \"note\": \"\\u015f\"}");
    QVERIFY(rm.addItem("b.py", "/b.py"));
    QCOMPARE(folder.read("Data/recents.json"),
             QByteArray("{\"version\": 2, \"files\": [{\"filename\": \"b.py\", \"filepath\": "
                        "\"/b.py\", \"opendate\": \"")
                 + stamp(0).toLatin1()
                 + "\"}, {\"filename\": \"a\", \"extra\": [1, 2.5], \"filepath\": \"/a.py\", "
                   "\"opendate\": \"01/01/2020 00:00:00\"}], \"note\": \"\\u015f\"}");
}

void TestRecents::removeItem_data()
{
    QTest::addColumn<QByteArray>("before"); // empty: no file
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("after");

    // Entries are found by path alone; dates that are not complete, as here, do not stop a
    // removal.
    const QByteArray dup =
        "{\"files\": [{\"filename\": \"x\", \"filepath\": \"/x.py\", \"opendate\": \"1\"}, "
        "{\"filename\": \"y\", \"filepath\": \"/y.py\", \"opendate\": \"2\"}, {\"filename\": "
        "\"x\", \"filepath\": \"/x.py\", \"opendate\": \"3\"}]}";
    QTest::newRow("first duplicate only")
        << dup << "/x.py" << true << QStringList{"/y.py", "/x.py"};
    // A path that is not in the list counts as success, and the file keeps its entries.
    QTest::newRow("unlisted: rewritten as is")
        << dup << "/z.py" << true << QStringList{"/x.py", "/y.py", "/x.py"};
    QTest::newRow("no file: box, nothing created")
        << QByteArray() << "/x.py" << false << QStringList();
    QTest::newRow("not JSON: box") << QByteArray("nope") << "/x.py" << false << QStringList();
}

void TestRecents::removeItem()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, path);
    QFETCH(bool, result);
    QFETCH(QStringList, after);

    test::ProgramFolder folder;
    auto rm = store(folder);
    if (!before.isEmpty())
        folder.write("Data/recents.json", before);
    QString boxText;
    // Only a failure opens the box. It is modal, so without an answer set beforehand the call
    // would not come back.
    if (!result)
        test::answerBox("Tamam", &boxText);

    const test::FixtureSettings settings;
    QCOMPARE(rm.removeItem(settings, path), result);
    const QByteArray written = folder.read("Data/recents.json");
    if (!result) {
        QVERIFY(boxText.contains("Listeden çıkarma işlemi gerçekleştirilemedi!"));
        QVERIFY(boxText.contains("critical"));
        QCOMPARE(written, before);
        // A missing file and an empty one both read as no bytes; this check tells them apart and
        // shows that a failed removal creates nothing.
        QCOMPARE(QFile::exists(rm.jsonFile), !before.isEmpty());
        return;
    }
    QCOMPARE(pathsIn(written), after);
    QCOMPARE(written, pythonRoundTrip(written));
}

void TestRecents::firstStartReset_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<int>("entriesAfter");
    QTest::addColumn<QString>("flagAfter");

    // The flag is compared with its case: "first" empties the list of three, while "First" leaves
    // it and the flag as they are.
    QTest::newRow("first: emptied, flag second") << "first" << true << 0 << "second";
    QTest::newRow("First: left alone") << "First" << true << 3 << "First";
    QTest::newRow("second: left alone") << "second" << true << 3 << "second";
    QTest::newRow("list not writable: flag stays") << "first" << false << 3 << "first";
    QTest::newRow("no flag: reaches the caller, list kept") << "" << true << 3 << "";
}

void TestRecents::firstStartReset()
{
    QFETCH(QString, flag);
    QFETCH(bool, writable);
    QFETCH(int, entriesAfter);
    QFETCH(QString, flagAfter);

    test::ProgramFolder folder;
    // An empty flag stands for a settings file without the [PreferenceRecent] section. Looking it
    // up throws, and the error leaves removeAllItemNotExist before the list is changed.
    if (flag.isEmpty())
        folder.write("Config/kelva.ini", "[JsonFiles]\nrecentjson = Data/recents.json\n");
    else
        config::Configuration::fromDisk().updateConfig("PreferenceRecent", "prefrecent", flag);
    // A store built before the flag changed must still see the file's flag.
    // Without writable, the list's folder does not exist.
    files::RecentManager rm(folder.file(writable ? "Data/recents.json" : "Data/gone/recents.json"));
    if (writable)
        folder.write("Data/recents.json", listOf(3));

    kelva::test::FixtureSettings settings;
    test::CapturedOutput out;
    if (flag.isEmpty()) {
        QVERIFY_EXCEPTION_THROWN(rm.removeAllItemNotExist(settings), config::ConfigError);
        QCOMPARE(folder.read("Data/recents.json"), listOf(3));
        return;
    }
    rm.removeAllItemNotExist(settings);
    if (writable)
        QCOMPARE(pathsIn(folder.read("Data/recents.json")).size(), entriesAfter);
    else
        QVERIFY(out.text().startsWith("error: "));
    // The flag moves to "second" only once the list has been emptied. If writing failed it is
    // still "first", so a later call would try again.
    QCOMPARE(test::storedSetting("PreferenceRecent", "prefrecent"), flagAfter);
}

void TestRecents::defaultStoreUsesSettingsPath()
{
    test::ProgramFolder folder;
    config::Configuration::fromDisk().updateConfig("JsonFiles", "recentjson", "Data/other.json");
    // Braces, since with parentheses this would declare a function. The settings object is gone
    // after this statement, so the store has to take its path and limit while it is built.
    files::RecentManager rm{kelva::test::FixtureSettings()};
    QCOMPARE(rm.jsonFile, folder.file("Data/other.json"));
    QCOMPARE(rm.limit, 10);
}

QTEST_MAIN(TestRecents)
#include "tst_recents.moc"
