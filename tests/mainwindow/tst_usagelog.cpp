/*
 * Checks the usage log from the bytes of a single append up to the records a running window
 * writes. The lower tests call appendRecord on files in a temporary folder: a record must join the
 * JSON array, and a failed write must leave the old content readable. The upper tests go through
 * UsageLog, which takes the current editor and the open exam's log from callbacks and reads its
 * switches from the settings. The last test covers timing: key records wait for the event loop,
 * yet must keep their order and the counts of their moment.
 */
#include "core/jsonwriter.h"
#include "editor/codeeditor.h"
#include "mainwindow/tabwidget.h"
#include "mainwindow/usagelog.h"
#include "run/errorgridlog.h"
#include "support/filesizelimit.h"
#include "support/fixturesettings.h"
#include "windowfixture.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelva;
using mainwindow::detail::appendRecord;

namespace {

// A missing file and an empty one both give empty bytes; tests that must tell them apart ask
// QFile::exists as well.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is closed when f goes out of scope, so the bytes are on disk for the call that follows.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The whole file must parse: a cut record or text after the closing bracket makes it false.
bool isJsonArray(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError && doc.isArray();
}

// A file that is missing or does not parse gives an empty array, so callers check the size or
// isEmpty where that matters.
QJsonArray records(const QString &path)
{
    return QJsonDocument::fromJson(readAll(path)).array();
}

} // namespace

class TestUsageLog : public QObject
{
    Q_OBJECT

private slots:
    void goldenBytes();
    void appendKeepsArray_data();
    void appendKeepsArray();
    void fullDiskLeavesTheLogAsItWas_data();
    void fullDiskLeavesTheLogAsItWas();
    void unwritableLogFailsQuietly();
    void fileName();
    void switches_data();
    void switches();
    void recordOfTheCurrentEditor();
    void noEditorNoFile();
    void eachWindowLogsItsOwnEditor();
    void keyRecordsKeepTheirMomentAndOrder();
};

// Appends three records to one new file and compares the result with a stored file byte for byte,
// so spacing, key order, escapes and the separators between records all count.
void TestUsageLog::goldenBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.json");
    QString error;

    // Fixed id and time, so that the bytes are the same on every run. The action mixes a tab, a
    // quote, a backslash, a control character, Turkish letters and a character outside the 16-bit
    // range, all of which the writer must escape or keep in one settled way.
    nlohmann::ordered_json first = mainwindow::detail::buildRecord(
        123456789012, "2024-03-05T14:07:09.123",
        QStringLiteral("Basılan Tuş: \t\"\\\x04 çğıöşü ") + QString::fromUtf8("😀"), 5, 1);
    // Added after the built keys; ordered_json keeps the order of insertion, so it is written
    // after them.
    first["file"] = nullptr;
    QVERIFY(appendRecord(path, core::dumpJsonIndented(first), &error));
    QVERIFY(isJsonArray(readAll(path)));

    // Ten errors, numbered 1 to 10 in the text and 0 to 9 in the last field, with both kinds of
    // quote marks in the text.
    std::vector<run::ErrorGridEntry> entries;
    for (int i = 1; i <= 10; ++i)
        entries.push_back({QStringLiteral("ad \"tanımlı\" 'değil' %1").arg(i),
                           QStringLiteral("/tmp/a.py"), i - 1});
    nlohmann::ordered_json second =
        mainwindow::detail::buildRecord(123456789012, "2024-03-05T14:07:10.000", "Hata", 0, 1);
    second["hata listesi"] = run::errorGrid(entries);
    QVERIFY(appendRecord(path, core::dumpJsonIndented(second), &error));
    QVERIFY(isJsonArray(readAll(path)));

    nlohmann::ordered_json third =
        mainwindow::detail::buildRecord(123456789012, "2024-03-05T14:07:11.999", "Hata", 0, 1);
    // An empty error list is still written under its key; the golden file fixes its form.
    third["hata listesi"] = run::errorGrid({});
    QVERIFY(appendRecord(path, core::dumpJsonIndented(third), &error));

    QCOMPARE(readAll(path), readAll(QStringLiteral(KELVA_TEST_DATA "/usagelog_golden.json")));
}

// The word <missing> in the first column means that no file is made. Starts that hold no record
// all end as [{}], whatever blank followed the bracket.
void TestUsageLog::appendKeepsArray_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QByteArray>("movedAside");

    const QByteArray none;
    QTest::newRow("missing") << QByteArray("<missing>") << QByteArray("[{}]") << none;
    QTest::newRow("empty file") << QByteArray("") << QByteArray("[{}]") << none;
    QTest::newRow("fresh exam log") << QByteArray("[\n") << QByteArray("[{}]") << none;
    QTest::newRow("bare bracket") << QByteArray("[") << QByteArray("[{}]") << none;
    QTest::newRow("empty array") << QByteArray("[]") << QByteArray("[{}]") << none;
    QTest::newRow("one record") << QByteArray("[{\"a\": 1}]") << QByteArray("[{\"a\": 1},\n{}]")
                                << none;
    // The line break after the opening bracket stays when a record follows it. The closing bracket
    // alone gives way, to a comma, a line break, the new record and a new bracket.
    QTest::newRow("array on lines")
        << QByteArray("[\n{\"a\": 1}]") << QByteArray("[\n{\"a\": 1},\n{}]") << none;
    // Valid JSON, but it ends in a line break and not in the bracket. Such a file is not extended:
    // its old bytes go to the .damaged file unchanged and a new array starts.
    QTest::newRow("tail not ours")
        << QByteArray("[{\"a\": 1}]\n") << QByteArray("[{}]") << QByteArray("[{\"a\": 1}]\n");
    QTest::newRow("cut short") << QByteArray("[{\"a\": 1},\n{\"b\"") << QByteArray("[{}]")
                               << QByteArray("[{\"a\": 1},\n{\"b\"");
}

void TestUsageLog::appendKeepsArray()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QByteArray, movedAside);
    QTemporaryDir dir;
    const QString path = dir.filePath("log.json");
    if (before != "<missing>")
        writeAll(path, before);
    QString error;
    // The shortest possible record, so that the expected bytes show the joining and little else.
    QVERIFY(appendRecord(path, "{}", &error));
    QCOMPARE(readAll(path), after);
    // No .damaged file reads as empty, which is what the rows with nothing moved aside expect.
    QCOMPARE(readAll(path + ".damaged"), movedAside);
}

void TestUsageLog::fullDiskLeavesTheLogAsItWas_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("movedAside");

    const QByteArray none;
    QTest::newRow("missing") << QByteArray("<missing>") << none;
    QTest::newRow("fresh exam log") << QByteArray("[\n") << none;
    QTest::newRow("empty array") << QByteArray("[]") << none;
    QTest::newRow("one record") << QByteArray("[{\"a\": 1}]") << none;
    QTest::newRow("tail not ours") << QByteArray("[{\"a\": 1}]\n") << QByteArray("[{\"a\": 1}]\n");
}

// A record that does not fit leaves no part of itself behind, and the next one that fits
// still joins the same array.
void TestUsageLog::fullDiskLeavesTheLogAsItWas()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, movedAside);
    QTemporaryDir dir;
    const QString path = dir.filePath("log.json");
    const bool missing = before == "<missing>";
    if (!missing)
        writeAll(path, before);
    // 214 bytes in all, far more than the 16 bytes of room given below. For the row with one
    // record the file has 10 bytes and may grow to 26, so a write can begin but cannot finish.
    const std::string record = "{\"action\": \"" + std::string(200, 'x') + "\"}";
    QString error;
    {
        // Holds for this block; the append after it must find the room again.
        test::FileSizeLimit full(static_cast<rlim_t>(missing ? 0 : before.size()) + 16);
        QVERIFY(!appendRecord(path, record, &error));
    }
    QVERIFY(!error.isEmpty());
    // A log that was missing must not appear as an empty or partial file. One with a foreign tail
    // was already moved aside when the write failed, so its old place is empty too.
    QCOMPARE(QFile::exists(path), !missing && movedAside.isEmpty());
    QCOMPARE(readAll(path), movedAside.isEmpty() && !missing ? before : QByteArray());
    QCOMPARE(readAll(path + ".damaged"), movedAside);

    // With room again the append works from whatever the failure left: the old array, or no file
    // at all.
    QVERIFY(appendRecord(path, "{}", &error));
    QVERIFY(isJsonArray(readAll(path)));
    QCOMPARE(records(path).last().toObject(), QJsonObject());
}

void TestUsageLog::unwritableLogFailsQuietly()
{
    QTemporaryDir dir;
    // A plain file stands where the log's folder should be, so no file can be made beneath it.
    writeAll(dir.filePath("file"), "x");
    QString error;
    QVERIFY(!appendRecord(dir.filePath("file/log.json"), "{}", &error));
    QVERIFY(!error.isEmpty());

    // Through the logger, the key still types and nothing escapes.
    test::WindowFixture fx;
    fx.set("Logging", "log_folder", dir.filePath("file"));
    auto &window = fx.window();
    window.command("newAction")->trigger();
    QTest::keyClick(test::currentEditor(window), Qt::Key_A);
    QCOMPARE(test::currentEditor(window)->text(), QStringLiteral("a"));
    QVERIFY(!QFile::exists(window.usageLog().path()));
}

void TestUsageLog::fileName()
{
    test::WindowFixture fx;
    QTemporaryDir logs;
    // Not there yet: the log has to make the folder itself.
    const QString folder = logs.filePath("yeni");
    fx.set("Logging", "log_folder", folder);
    const kelva::test::FixtureSettings settings;
    // Without callbacks for an editor or an exam; the name needs neither.
    const mainwindow::UsageLog log(settings, {});
    const QString path = log.path();
    QCOMPARE(QFileInfo(path).absolutePath(), folder);
    QVERIFY(QFileInfo(folder).isDir());
    // The system id, the date and the time to the millisecond, as in
    // 42-2024_03_05-14_07_09.123.json. Anchored at both ends, so nothing may stand before or
    // after.
    const QRegularExpression name(
        QStringLiteral("^%1-\\d{4}_\\d{2}_\\d{2}-\\d{2}_\\d{2}_\\d{2}\\.\\d{3}\\.json$")
            .arg(mainwindow::generate_system_id()));
    QVERIFY2(name.match(QFileInfo(path).fileName()).hasMatch(), qPrintable(path));
}

void TestUsageLog::switches_data()
{
    QTest::addColumn<QString>("logging");
    QTest::addColumn<QString>("examLogging");
    QTest::addColumn<bool>("examStarted");
    QTest::addColumn<bool>("examCopy");
    QTest::addColumn<bool>("usageGrows");
    QTest::addColumn<bool>("examGrows");

    QTest::newRow("both on, exam started") << "True"
                                           << "True" << true << true << true << true;
    QTest::newRow("exam not started") << "True"
                                      << "True" << false << true << true << false;
    QTest::newRow("not the window's own action") << "True"
                                                 << "True" << true << false << true << false;
    // The two logs are switched apart from each other: the exam log grows although the usage log
    // is off.
    QTest::newRow("usage off") << "False"
                               << "True" << true << true << false << true;
    QTest::newRow("exam off") << "True"
                              << "False" << true << true << true << false;
    QTest::newRow("both off") << "False"
                              << "False" << true << true << false << false;
    // The switch is compared as text: with a small first letter it counts as off, for both logs.
    QTest::newRow("not exactly True") << "true"
                                      << "true" << true << true << false << false;
}

void TestUsageLog::switches()
{
    QFETCH(QString, logging);
    QFETCH(QString, examLogging);
    QFETCH(bool, examStarted);
    QFETCH(bool, examCopy);
    QFETCH(bool, usageGrows);
    QFETCH(bool, examGrows);

    test::WindowFixture fx;
    auto &window = fx.window();
    // An editor must be open, since without one logfunc writes nothing.
    window.command("newAction")->trigger();
    QTemporaryDir dir;
    const QString examLog = dir.filePath("sinav.json");
    // An exam log as it stands before its first record: an opened array that no bracket closes
    // yet.
    writeAll(examLog, "[\n");
    // A log of its own, with this exam log as the open exam's once the exam is started.
    const kelva::test::FixtureSettings settings;
    // The callbacks hold references to the window, the path and the row's values; all of these are
    // declared before the log and so outlive it.
    mainwindow::UsageLog log(settings, {[&] { return test::currentEditor(window); },
                                        [&]() -> std::optional<QString> {
                                            return examStarted ? std::optional<QString>(examLog)
                                                               : std::nullopt;
                                        }});

    // Set after the log was made, so the rows pass only if the switches are read when a record
    // comes.
    fx.set("Logging", "logging", logging);
    fx.set("ExamLogging", "examLogging", examLogging);
    log.logfunc(QStringLiteral("Eylem: Test"), QStringLiteral("/tmp/a.py"),
                nlohmann::ordered_json::object(), examCopy);

    // Asking for the path makes no file; it exists once a record was written.
    QCOMPARE(QFile::exists(log.path()), usageGrows);
    QCOMPARE(readAll(examLog) != "[\n", examGrows);
    if (usageGrows) {
        const QJsonObject r = records(log.path()).last().toObject();
        QCOMPARE(r.value("file").toString(), QStringLiteral("/tmp/a.py"));
        QVERIFY(r.value("hata listesi").isObject());
    }
    if (examGrows) {
        // QJsonObject gives its keys sorted, capitals first, which is why MachineId leads the list
        // compared below.
        const QJsonObject r = records(examLog).first().toObject();
        QCOMPARE(r.value("action").toString(), QStringLiteral("Eylem: Test"));
        // The teacher sees the same record as the usage log, file and errors included;
        // without usage logging only the first five keys.
        if (usageGrows)
            QCOMPARE(r, records(log.path()).last().toObject());
        else
            QCOMPARE(r.keys(),
                     (QStringList{"MachineId", "action", "time", "totalchars", "totallines"}));
    }
}

void TestUsageLog::recordOfTheCurrentEditor()
{
    test::WindowFixture fx;
    auto &window = fx.window();
    window.command("newAction")->trigger();
    // Counts as four characters: the two before the line break, the break itself and the x. The
    // emoji is one character here, though it takes two UTF-16 units; counting those would give
    // five.
    test::currentEditor(window)->setText(QStringLiteral("ş😀\nx"));
    window.usageLog().logfunc(QStringLiteral("bir"));
    // No value at all is not the same as leaving the argument out: this record gets a file key
    // holding null, the one before gets no such key.
    window.usageLog().logfunc(QStringLiteral("iki"), std::nullopt);
    const QJsonArray all = records(window.usageLog().path());
    // Opening the tab and setting its text add no record, so the two calls stand alone.
    QCOMPARE(all.size(), 2);
    const QJsonObject first = all.at(0).toObject();
    QCOMPARE(first.keys().size(), 5);
    QCOMPARE(first.value("MachineId").toString(),
             QString::number(mainwindow::generate_system_id()));
    QCOMPARE(first.value("totalchars").toInt(), 4);
    QCOMPARE(first.value("totallines").toInt(), 2);
    QVERIFY(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{3}$")
                .match(first.value("time").toString())
                .hasMatch());
    // A key that is absent would read as undefined, and isNull is false for that; the key must be
    // there with null in it.
    QVERIFY(all.at(1).toObject().value("file").isNull());
}

void TestUsageLog::noEditorNoFile()
{
    test::WindowFixture fx;
    auto &window = fx.window();
    // Asks for the exam copy as well; with no tab open there is nothing to count and no file is
    // begun.
    window.usageLog().logfunc(QStringLiteral("Eylem: Yeni"), QString(), std::nullopt, true);
    QVERIFY(!QFile::exists(window.usageLog().path()));
}

void TestUsageLog::eachWindowLogsItsOwnEditor()
{
    // A second window coming and going leaves the first one's log in place.
    test::WindowFixture fx;
    auto &window = fx.window();
    window.command("newAction")->trigger();
    test::currentEditor(window)->setText(QStringLiteral("abc"));
    {
        // The second window lives in this block and is gone before the first one logs.
        kelva::test::FixtureSettings settings;
        mainwindow::MainWindow other(settings);
        other.command("newAction")->trigger();
        test::currentEditor(other)->setText(QStringLiteral("x"));
    }
    window.usageLog().logfunc(QStringLiteral("bir"));
    const QJsonArray all = records(window.usageLog().path());
    QVERIFY(!all.isEmpty());
    // Three characters for abc; a log that had followed the other window's editor would count the
    // single x.
    QCOMPARE(all.last().toObject().value("totalchars").toInt(), 3);
}

// A key's record is written once the window has drawn the key, and still holds what the
// editor held at the key, in the order the keys and the other records came; a window
// that goes first writes what waits.
void TestUsageLog::keyRecordsKeepTheirMomentAndOrder()
{
    // Puts a record into one short text of action, characters and lines, such as "Eylem: Test 2
    // 1", so that a failed comparison is easy to read.
    auto counts = [](const QJsonValue &record) {
        const QJsonObject r = record.toObject();
        return QStringLiteral("%1 %2 %3")
            .arg(r.value("action").toString())
            .arg(r.value("totalchars").toInt())
            .arg(r.value("totallines").toInt());
    };
    test::WindowFixture fx;
    auto &window = fx.window();
    window.command("newAction")->trigger();
    editor::CodeEditor *editor = test::currentEditor(window);
    const QString path = window.usageLog().path();
    // Records already there are left out of the count, so the test does not depend on what opening
    // a tab logs.
    const int before = records(path).size();

    // No event is handled between these: nothing draws, nothing waiting is written.
    QTest::keyClick(editor, Qt::Key_A);
    QTest::keyClick(editor, Qt::Key_B);
    // A direct record must not overtake the keys before it: the waiting a and b are written first,
    // then this one. That makes the three expected below, while Return still waits.
    window.usageLog().logfunc(QStringLiteral("Eylem: Test"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Changes the text while the Return record waits. That record must still say 3 characters and
    // 2 lines, for a, b and the line break, not the counts of this longer text.
    editor->setText(QStringLiteral("başka bir metin"));
    QCOMPARE(records(path).size(), before + 3);
    // Lets the window draw, after which the waiting Return record is written.
    QCoreApplication::processEvents();

    const QJsonArray all = records(path);
    QStringList written;
    for (int i = before; i < all.size(); ++i)
        written << counts(all.at(i));
    QCOMPARE(written, (QStringList{"Basılan Tuş: a 1 1", "Basılan Tuş: b 2 1", "Eylem: Test 2 1",
                                   "Basılan Tuş: ENTER 3 2"}));

    QString otherPath;
    {
        kelva::test::FixtureSettings settings;
        mainwindow::MainWindow other(settings);
        other.command("newAction")->trigger();
        // Kept outside the block, because the window that knows the path is gone when the file is
        // read.
        otherPath = other.usageLog().path();
        // No event is handled between this key and the end of the block, so its record can reach
        // the file only as the window is destroyed.
        QTest::keyClick(test::currentEditor(other), Qt::Key_X);
    }
    QVERIFY(!records(otherPath).isEmpty());
    QCOMPARE(counts(records(otherPath).last()), QStringLiteral("Basılan Tuş: x 1 1"));
}

QTEST_MAIN(TestUsageLog)
#include "tst_usagelog.moc"
