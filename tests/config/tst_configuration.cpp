/*
 * Tests the program's ini configuration against real files in a temporary program folder.
 * fromDisk() gives each instance its own copy of the parsed file, getters answer from that copy,
 * and updateConfig() or a named setter changes the copy and writes the file. The tests therefore
 * read back in two ways: through a fresh instance, to see what reached the disk, and as raw bytes,
 * to pin the layout. Errors surface as ConfigError, and the kind is checked each time because a
 * wrong kind would hide a different failure.
 */
#include "config/configuration.h"
#include "config/settings.h"
#include "configtestutil.h"
#include "core/programdir.h"
#include "support/filesizelimit.h"
#include "support/testenv.h"

#include <csignal>
#include <sys/resource.h>

using kelva::config::Configuration;
using kelva::config::IniDocument;
using kelva::config::Settings;
using kelva::test::FileSizeLimit;
using kelva::test::ProgramFolder;

namespace {

// Relative to the program folder, whose path already ends in a slash.
const char kIni[] = "Config/kelva.ini";

// Gives an empty array if the file cannot be opened, so the comparison with the built-in defaults
// fails instead of passing unnoticed.
QByteArray goldenStandard()
{
    QFile f(QStringLiteral(KELVA_DATA_SOURCE "/Config/kelva.dist.ini"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestConfiguration : public QObject
{
    Q_OBJECT
private slots:
    void noFile()
    {
        // With false the folder starts without a configuration file; the default constructor
        // supplies the shipped ones.
        ProgramFolder folder(false);
        // A missing file is no error at this point and gives an empty configuration. The failure
        // comes with the first getter or update that needs a section, and the failed update must
        // not create the file.
        Configuration c = Configuration::fromDisk();
        QVERIFY(c.config.isEmpty());
        QVERIFY_CONFIG_ERROR(c.getSystem(), MissingSection);
        QVERIFY_CONFIG_ERROR(c.updateConfig("System", "system", "mate"), MissingSection);
        QVERIFY(!QFile::exists(folder.file(kIni)));
    }

    void paths()
    {
        ProgramFolder folder(false);
        QCOMPARE(Configuration::getHomeDir(), folder.path());
        QCOMPARE(Configuration::getDir(), folder.path() + kIni);
        // Backslashes become forward slashes, while blanks in a path stay as they are.
        QCOMPARE(Configuration::checkPath("C:\\Kelva\\Data\\x.json"),
                 QString("C:/Kelva/Data/x.json"));
        QCOMPARE(Configuration::checkPath("/a/b c"), QString("/a/b c"));
        kelva::core::setProgramDirForTests("C:\\Program Files\\Kelva");
        QCOMPARE(Configuration::getHomeDir(), QString("C:/Program Files/Kelva/"));
        // The program folder is shared state, so it is put back before the test ends.
        kelva::core::setProgramDirForTests(folder.path().toStdString());
    }

    // The defaults are the shipped file (the table the program is built with), so a start
    // without it still has every section a getter needs.
    void standardIsByteExact()
    {
        const IniDocument standard = Configuration::setStandard();
        QCOMPARE(standard.toUtf8(), goldenStandard());
        // A second call must give an equal document.
        QCOMPARE(Configuration::setStandard(), standard);

        ProgramFolder folder(false);
        folder.write(kIni, standard.toUtf8());
        Configuration c = Configuration::fromDisk();
        QCOMPARE(c.getExamLogFolder(), QString("Log"));
        QVERIFY(c.getRun("windows").contains("prompt $G & python {} & echo. &(Pause >nul |"));
        QCOMPARE(c.getDataDirPath("data_directory"), QString("Data/"));
        QCOMPARE(c.getHistoryMenuFontSize(), 10);
        QVERIFY(c.getServerAddress().startsWith("https://"));
        QVERIFY(c.getRun("xterm").contains("hata.txt")); // the run's errors are captured
    }

    void shippedFileIsComplete()
    {
        ProgramFolder folder;
        Configuration c = Configuration::fromDisk();
        QVERIFY(c.getServerAddress().startsWith("https://"));
        // The two conventions differ: the server address has no closing slash, the data folder has
        // one.
        QVERIFY(!c.getServerAddress().endsWith('/'));
        QVERIFY(c.getDataDirPath("data_directory").endsWith('/'));
        QVERIFY(c.getHistoryMenuFontSize() > 0);
        QVERIFY(c.getDurationExamsRefresh().toInt() > 0);
        QVERIFY(!c.getReleaseInfo().isEmpty());
        // Every section and key of the defaults is there as well.
        const IniDocument standard = Configuration::setStandard();
        // The section pointer is tested before it is used, so a missing section is reported by
        // name instead of crashing the test.
        for (const QString &s : standard.sectionNames())
            for (const QString &k : standard.section(s)->keys())
                QVERIFY2(c.config.section(s) && c.config.section(s)->contains(k),
                         qPrintable(s + "/" + k));
        QCOMPARE(folder.read("Config/kelva.dist.ini"), folder.read(kIni));
    }

    void keysAndSections()
    {
        ProgramFolder folder(false);
        folder.write(kIni, "[JsonFiles]\nrecentjson = Data/recents.json\n"
                           "[System]\nsystem = Windows\n"
                           "[ExamLogging]\nexamlogging = True\n");
        Configuration c = Configuration::fromDisk();
        // Keys are found whatever their case, so recentJson reaches recentjson. Section names must
        // match exactly, which is why "system" is a missing section below.
        QCOMPARE(c.getJsonPath("recentJson"), QString("Data/recents.json"));
        QCOMPARE(c.getParam("System", "SYSTEM"), QString("Windows"));
        QVERIFY_CONFIG_ERROR(c.getParam("system", "system"), MissingSection);
        QVERIFY(!c.getShell()); // exact: "Windows" is not "windows"
        // The key is folded to lower case and replaces the existing line; a second entry would
        // show in the byte comparison.
        c.updateConfig("ExamLogging", "ExamLogging", "False");
        c.updateConfig("System", "system", "windows");
        QVERIFY(c.getShell());
        QCOMPARE(folder.read(kIni), QByteArray("[JsonFiles]\nrecentjson = Data/recents.json\n\n"
                                               "[System]\nsystem = windows\n\n"
                                               "[ExamLogging]\nexamlogging = False\n\n"));
    }

    void updateAppendsAndRewrites()
    {
        ProgramFolder folder(false);
        folder.write(kIni, "; shipped comment\n[A]\nFirst = 1\n[B]\nx: 2\n");
        Configuration c = Configuration::fromDisk();
        c.updateConfig("A", "new", "");
        c.updateConfig("A", "first", "one");
        // A write rebuilds the whole file. The comment is lost, "x: 2" turns into "x = 2", and
        // each section ends in a blank line. The changed key keeps its place, while the new one
        // goes to the end of its section.
        QCOMPARE(folder.read(kIni), QByteArray("[A]\nfirst = one\nnew = \n\n[B]\nx = 2\n\n"));
        QCOMPARE(Configuration::fromDisk().getParam("A", "new"), QString());
    }

    void percentSigns()
    {
        ProgramFolder folder(false);
        folder.write(kIni, "[Font]\ncode_font = Mono\n[A]\n");
        Configuration c = Configuration::fromDisk();
        // updateConfig() takes text in the file's own notation, where %% stands for one percent
        // sign: the file holds 100%% and a getter returns 100%.
        c.updateConfig("A", "pct", "100%%");
        QVERIFY(folder.read(kIni).contains("pct = 100%%\n"));
        QCOMPARE(Configuration::fromDisk().getParam("A", "pct"), QString("100%"));

        const QByteArray before = folder.read(kIni);
        // A single percent sign is not valid in that notation. The value is refused before
        // anything is written, so the file keeps its bytes.
        QVERIFY_CONFIG_ERROR(c.updateConfig("A", "pct", "5% x"), BadValue);
        QCOMPARE(folder.read(kIni), before);

        // Outside values go through the named setters and read back unchanged.
        c.setCodeFont("50% Mono");
        QCOMPARE(Configuration::fromDisk().getCodeFont(), QString("50% Mono"));
    }

    void numbers_data()
    {
        // The accepted forms follow Python's int(): blanks around the number, a sign and single
        // underscores between digits are fine. No row expects a negative number, which leaves -1
        // free to mean failure.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: fails
        QTest::newRow("plain") << "10" << 10;
        QTest::newRow("blanks") << " 12 " << 12;
        QTest::newRow("sign") << "+3" << 3;
        QTest::newRow("underscore") << "1_0" << 10;
        QTest::newRow("decimal point") << "10.5" << -1;
        QTest::newRow("word") << "ten" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("double underscore") << "1__0" << -1;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        ProgramFolder folder(false);
        // The same text goes under both keys, so the two getters are held to the same rules.
        folder.write(kIni, "[Size]\neditorsize = " + text.toUtf8()
                               + "\nhistorymenusize = " + text.toUtf8() + "\n");
        Configuration c = Configuration::fromDisk();
        if (value < 0) {
            QVERIFY_CONFIG_ERROR(c.getEditorFontSize(), NumberFormat);
            QVERIFY_CONFIG_ERROR(c.getHistoryMenuFontSize(), NumberFormat);
        } else {
            QCOMPARE(c.getEditorFontSize(), value);
            QCOMPARE(c.getHistoryMenuFontSize(), value);
        }
    }

    void instancesKeepTheirCopyAndLoseNoUpdate()
    {
        ProgramFolder folder(false);
        folder.write(
            kIni,
            "[PreferenceRecent]\nprefrecent = first\n[System]\nselected_python_exe = python3\n");
        Configuration a = Configuration::fromDisk();
        Configuration b = Configuration::fromDisk();
        b.updateConfig("PreferenceRecent", "prefrecent", "second");
        QCOMPARE(a.getParam("PreferenceRecent", "prefrecent"), QString("first"));
        QCOMPARE(Configuration::fromDisk().getParam("PreferenceRecent", "prefrecent"),
                 QString("second"));

        // Here a still holds the old prefrecent value. Its write must change just its own key in
        // the file as it is now; writing back the whole copy would undo the update made through b.
        a.setSelectedPythonExe("/usr/bin/python3.11");
        Configuration c = Configuration::fromDisk();
        QCOMPARE(c.getParam("PreferenceRecent", "prefrecent"), QString("second"));
        QCOMPARE(c.getSelectedPythonExe(), QString("/usr/bin/python3.11"));
    }

    // The parse is shared between instances; a change on disk, made by hand or by a
    // write of the same size, still reaches the next instance.
    void changesOnDiskReachNewInstances()
    {
        ProgramFolder folder(false);
        folder.write(kIni, "[A]\nk = 1\n");
        QCOMPARE(Configuration::fromDisk().getParam("A", "k"), QString("1"));
        // Size and perhaps even the time stamp match the previous file, so neither is enough to
        // tell that a fresh file is unchanged.
        folder.write(kIni, "[A]\nk = 2\n"); // at once, same size
        QCOMPARE(Configuration::fromDisk().getParam("A", "k"), QString("2"));

        // Once the file has aged, an instance answers from the shared parse ...
        QTest::qSleep(2100);
        QCOMPARE(Configuration::fromDisk().getParam("A", "k"), QString("2"));
        // ... until the file is edited in place, same size again.
        {
            // ReadWrite opens the file without emptying it. Offset 8 is the value: four bytes for
            // [A] and its line end, then "k = ". The block closes the file, so the new byte is on
            // disk before the next read.
            QFile f(folder.file(kIni));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(8));
            QCOMPARE(f.write("3"), qint64(1));
        }
        QCOMPARE(Configuration::fromDisk().getParam("A", "k"), QString("3"));
        Configuration::fromDisk().updateConfig("A", "k", "4");
        QCOMPARE(Configuration::fromDisk().getParam("A", "k"), QString("4"));
        // A file that breaks the rules fails every instance, not only the first.
        folder.write(kIni, "[A]\nk = 1\nk = 2\n");
        // The second call shows that a failed parse does not leave an older good one to answer
        // from.
        QVERIFY_CONFIG_ERROR(Configuration::fromDisk(), Parse);
        QVERIFY_CONFIG_ERROR(Configuration::fromDisk(), Parse);
    }

    void failedWriteKeepsTheOldFile()
    {
        ProgramFolder folder(false);
        const QByteArray old = "[A]\nk = v\n";
        folder.write(kIni, old);
        Configuration c = Configuration::fromDisk();
        {
            // The old file has 10 bytes and fits under the limit of 16, but the new one with its
            // 200 letters does not, so the write breaks off. The block lifts the limit again
            // before the checks.
            FileSizeLimit limit(16);
            QVERIFY_CONFIG_ERROR(c.updateConfig("A", "long", QString(200, 'x')), Write);
        }
        QCOMPARE(folder.read(kIni), old);
        // No half-written helper file may stay beside the old one.
        QCOMPARE(QDir(folder.file("Config")).entryList(QDir::Files), QStringList{"kelva.ini"});
        // After a failed write the instance and the disk disagree, so a caller that catches the
        // error still reads the new value from this instance.
        QCOMPARE(c.getParam("A", "long"), QString(200, 'x')); // the copy has it
    }

    void unreadableFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        // k and K fold to the same key, so this is a duplicate.
        QTest::newRow("duplicate key") << QByteArray("[A]\nk = 1\nK = 2\n");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[A]\nk = 1\n");
        // The text ends inside a section header, as after an interrupted write. It has to fail as
        // a whole, because accepting the readable part would silently lose the rest.
        QTest::newRow("torn") << QByteArray("[A]\nk = 1\n[B");
    }
    void unreadableFile()
    {
        QFETCH(QByteArray, text);
        ProgramFolder folder(false);
        folder.write(kIni, text);
        // The error comes from loading, before any getter is called.
        QVERIFY_CONFIG_ERROR(Configuration::fromDisk(), Parse);
    }
};

QTEST_GUILESS_MAIN(TestConfiguration)
#include "tst_configuration.moc"
