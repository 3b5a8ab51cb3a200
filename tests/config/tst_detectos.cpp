/*
 * Checks how the program finds Python interpreters and the desktop's label, how it records them in
 * the settings file, and how a start mends that file. A typical test lays out a temporary program
 * folder and a folder of fake executables, runs detect() or prepareAtStartup(), and then reads the
 * result back through Configuration::fromDisk() or as raw bytes. The tests share the process
 * environment, so the desktop variables are cleared before each test row and put back after it.
 * The expected version numbers come from the small shell scripts that stand for the interpreters,
 * never from a Python installed on the machine.
 */
#include "config/detectos.h"
#include "config/settings.h"
#include "config/startup.h"
#include "configtestutil.h"
#include "core/tempdir.h"
#include "fakebin.h"
#include "support/capturedstdout.h"
#include "support/testenv.h"

#include <QElapsedTimer>

#include <sys/stat.h>

using kelva::config::Configuration;
using kelva::config::detectos;
using kelva::config::IniDocument;
using kelva::config::Settings;
using kelva::test::ProgramFolder;

namespace {

const char kIni[] = "Config/kelva.ini";
// Body of the fake python3. The 3.10.12 it prints is the version that the tests below expect to
// find in the settings.
const QByteArray kGoodPython = "echo 'Python 3.10.12'";

// The shipped settings with one key changed, as a learner's file would hold them.
QByteArray shippedWith(const char *section, const char *key, const char *value)
{
    // Read from the source tree and not from a ProgramFolder, because a _data function calls this
    // before its test has made a folder.
    QFile file(QStringLiteral(KELVA_DATA_SOURCE "/Config/kelva.dist.ini"));
    // QVERIFY returns without a value and so cannot be used in a function that returns bytes;
    // qFatal ends the run instead.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no shipped settings");
    IniDocument doc = IniDocument::parseUtf8(file.readAll());
    doc.set(section, key, value);
    return doc.toUtf8();
}

// The written form without one section.
QByteArray without(const QByteArray &written, const char *section)
{
    // Works only on the output of toUtf8(), where a section ends with an empty line. The first
    // "\n\n" after the header closes the section, and skipping two bytes from there lands on the
    // next header: cutting Font from "[Font]\na = 1\n\n[Size]\n" leaves "[Size]\n". If the section
    // is absent, start is -1 and the text is returned as it came.
    const QByteArray head = QByteArray("[") + section + "]\n";
    const int start = written.indexOf(head);
    const int end = written.indexOf("\n\n", start);
    return start < 0 ? written : written.left(start) + written.mid(end + 2);
}

// Runs the detection with short time-outs.
void detect()
{
    // A new object each time, so a second detect() in a test stands for the next start and knows
    // only what the file holds.
    detectos d;
    d.processTimeoutMs = 2000;
    d.writeIni();
}

// Takes the three desktop variables out of the environment for as long as it lives and then
// restores them, so that the session the tests are run from cannot decide a label.
class DesktopEnv
{
public:
    DesktopEnv()
    {
        for (const char *v : kVars) {
            m_saved << qgetenv(v);
            // Kept apart from the value, because qgetenv gives an empty array both for an unset
            // variable and for one set to nothing, and the two must be restored differently.
            m_wasSet << qEnvironmentVariableIsSet(v);
            qunsetenv(v);
        }
    }
    ~DesktopEnv()
    {
        // The index pairs kVars with m_saved and m_wasSet, which the constructor filled in the
        // same order. The bound has to follow the length of kVars.
        for (int i = 0; i < 3; ++i)
            if (m_wasSet[i])
                qputenv(kVars[i], m_saved[i]);
            else
                qunsetenv(kVars[i]);
    }
    static void set(const char *var, const QString &value)
    {
        // A null string leaves the variable unset, while an empty one sets it to nothing. The rows
        // "unset" and "empty" of label_data depend on this difference.
        if (!value.isNull())
            qputenv(var, value.toUtf8());
    }

private:
    static constexpr const char *kVars[] = {"XDG_MENU_PREFIX", "XDG_CURRENT_DESKTOP",
                                            "DESKTOP_SESSION"};
    QList<QByteArray> m_saved;
    QList<bool> m_wasSet;
};

} // namespace

class TestDetectOs : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row as well as before each plain test, so a variable set
    // by one row of label() is gone in the next.
    void init() { m_desktop = std::make_unique<DesktopEnv>(); }
    // Destroying the object is what restores the variables; without it the next init() would save
    // the test's own values as the originals.
    void cleanup() { m_desktop.reset(); }

    void label_data()
    {
        // The columns stand in the order of precedence that the rows show: menu prefix, then
        // current desktop, then session, and "xterm" when none of them is known.
        QTest::addColumn<QString>("menuPrefix"); // null: not set
        QTest::addColumn<QString>("currentDesktop");
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("label");
        // The prefix is matched without regard to case and wins over a current desktop that is
        // also known.
        QTest::newRow("MATE-") << "MATE-"
                               << "KDE" << QString() << "mate";
        // The label need not be the desktop's own name: xfce is reported as "pardus", here by
        // prefix and further down by current desktop.
        QTest::newRow("xfce-") << "xfce-" << QString() << QString() << "pardus";
        QTest::newRow("gnome-") << "gnome-" << QString() << QString() << "gnome";
        QTest::newRow("KDE-") << "KDE-" << QString() << QString() << "kde";
        // "xterm-" counts as a known prefix; if it were passed over, GNOME would give "gnome".
        QTest::newRow("xterm-") << "xterm-"
                                << "GNOME" << QString() << "xterm";
        // The dash is part of the prefix. This row and the next one rule out a looser search for
        // "mate" anywhere in the value.
        QTest::newRow("mate (no dash)") << "mate" << QString() << QString() << "xterm";
        QTest::newRow("xmate-") << "xmate-" << QString() << QString() << "xterm";
        QTest::newRow("empty") << "" << QString() << QString() << "xterm";
        QTest::newRow("unset") << QString() << QString() << QString() << "xterm";
        // The variable may hold several names separated by colons, and a known one is found behind
        // an unknown one.
        QTest::newRow("desktop list") << QString() << "ubuntu:GNOME" << QString() << "gnome";
        // An unknown prefix does not end the search; the current desktop is still asked.
        QTest::newRow("unknown prefix, desktop") << "lxde-"
                                                 << "XFCE" << QString() << "pardus";
        // X-Cinnamon is not known, so the session decides, and "plasma" there means "kde".
        QTest::newRow("session plasma") << QString() << "X-Cinnamon"
                                        << "plasma"
                                        << "kde";
        QTest::newRow("session mate") << QString() << QString() << "mate"
                                      << "mate";
        QTest::newRow("nothing known") << QString() << "X-Cinnamon"
                                       << "cinnamon"
                                       << "xterm";
    }
    void label()
    {
        QFETCH(QString, menuPrefix);
        QFETCH(QString, currentDesktop);
        QFETCH(QString, session);
        QFETCH(QString, label);
        DesktopEnv::set("XDG_MENU_PREFIX", menuPrefix);
        DesktopEnv::set("XDG_CURRENT_DESKTOP", currentDesktop);
        DesktopEnv::set("DESKTOP_SESSION", session);
        QCOMPARE(detectos::osEnvironment(), label);
    }

    void versionFromString()
    {
        QCOMPARE(detectos::getVersionFromString("Python 3.10.12\n"), QString("3.10.12"));
        QCOMPARE(detectos::getVersionFromString("Python 3.9.2\n"), QString("3.9.2"));
        // Three numbers are required, so "1.5" is passed over and the search goes on to "2.7.18".
        QCOMPARE(detectos::getVersionFromString("v1.5 then 2.7.18"), QString("2.7.18"));
        // A single number is no version, and the result is an empty string.
        QCOMPARE(detectos::getVersionFromString("Python 3"), QString());
    }

    void interpreters_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("versions");
        QTest::addColumn<bool>("found");
        QTest::newRow("good") << kGoodPython << "3.10.12" << true;
        // A failing exit code discards the interpreter even though the version it printed is well
        // formed.
        QTest::newRow("exit 1") << QByteArray("echo 'Python 3.10.12'; exit 1") << "" << false;
        // The version is accepted from standard error as well, as long as the script succeeds.
        QTest::newRow("stderr only") << QByteArray("echo 'Python 3.9.2' >&2") << "3.9.2" << true;
        QTest::newRow("no version") << QByteArray("echo hello") << "" << false;
        // Sleeps far beyond the 500 ms that interpreters() allows, so it must be given up and left
        // out of the result.
        QTest::newRow("sleeping") << QByteArray("sleep 30") << "" << false;
    }
    void interpreters()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, versions);
        QFETCH(bool, found);
        ProgramFolder folder(false);
        FakeBin bin;
        const QString python = bin.add("python3", script);
        detectos d;
        d.processTimeoutMs = 500;
        QElapsedTimer clock;
        clock.start();
        const auto [v, exes] = d.findPythonVersion();
        // Ten times the time-out leaves room for a slow machine, yet is well below the 30 seconds
        // that waiting for the sleeping script would take.
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(v, versions);
        // The full path is expected, not the bare name "python3"; with nothing found, both strings
        // are empty.
        QCOMPARE(exes, found ? python : QString());
    }

    void noWhichFindsNothing()
    {
        ProgramFolder folder(false);
        // The script added below is the one that the "good" row finds. Only the flag given to
        // FakeBin differs, and with it both results must be empty.
        FakeBin bin(true);
        bin.add("python3", kGoodPython);
        QCOMPARE(detectos().findPythonVersion(), std::make_pair(QString(), QString()));
    }

    void firstStartWritesDefaultsWithFindings()
    {
        ProgramFolder folder(false);
        FakeBin bin;
        const QString python = bin.add("python3", kGoodPython);
        QVERIFY(QDir(folder.file("Config")).removeRecursively()); // made when writing
        detect();
        // Starts from the built-in defaults and changes just the five keys that detection fills.
        // The file is then compared byte for byte, so the order of the keys and every untouched
        // default count too.
        IniDocument expected = Configuration::setStandard();
        expected.set("System", "system", "xterm");
        expected.set("System", "installed_pythons_versions", "3.10.12");
        expected.set("System", "installed_pythons_exes", python);
        // "Otomatik Seç" from the first start on: the found interpreter, as an update writes it.
        expected.set("System", "selected_python_version", " 3");
        expected.set("System", "selected_python_exe", "python3");
        QCOMPARE(folder.read(kIni), expected.toUtf8());
    }

    void firstStartCarriesShippedKeys()
    {
        ProgramFolder folder;
        FakeBin bin;
        bin.add("python3", kGoodPython);
        // Only the settings file goes; the shipped copy beside it stays and is where the values
        // checked below can come from.
        QFile::remove(folder.file(kIni));
        detect();
        Configuration c = Configuration::fromDisk();
        QCOMPARE(c.getSystem(), QString("xterm"));
        QCOMPARE(c.getSelectedPythonExe(), QString("python3"));
        // From here on the checks ask only that a usable value is present, so a change of the
        // shipped text does not break them.
        QVERIFY(c.getServerAddress().startsWith("https://"));
        QVERIFY(c.getHistoryMenuFontSize() > 0);
        QVERIFY(!c.getReleaseInfo().isEmpty());
        QVERIFY(!c.getDurationExamsRefresh().isEmpty());
        QVERIFY(!c.getDataDirPath("data_directory").isEmpty());
    }

    void unchangedFindingsTouchNothing()
    {
        ProgramFolder folder;
        // A percent sign and a quote in the folder: stored as found, read back unchanged.
        FakeBin bin(false, "py%'dir");
        bin.add("python3", kGoodPython);
        detect();
        // A percent sign starts a reference in this format, so it is stored doubled and get()
        // makes it single again. The folder py%'dir is therefore py%%'dir in the file and py%'dir
        // in the value read back.
        QVERIFY(folder.read(kIni).contains("py%%'dir/python3"));
        QCOMPARE(Configuration::fromDisk().getInstalledPythonsExes(), bin.path() + "/python3");

        // Set an hour back so that a rewrite shows: a file written again right after the first
        // write could carry nearly the same time.
        const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
        {
            // setFileTime needs an open file, and the block closes it again before the next
            // detection reads it.
            QFile f(folder.file(kIni));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        const QByteArray before = folder.read(kIni);
        detect();
        QCOMPARE(folder.read(kIni), before);
        // Equal bytes alone would also result from writing the same text again; the unchanged time
        // shows that nothing was written.
        QCOMPARE(QFileInfo(folder.file(kIni)).lastModified(), old);
    }

    // A file that holds no interpreter choice (one written by an older start) gets the
    // found one at the next start under "Otomatik Seç", with unchanged findings; the
    // learner's own mode keeps what it holds.
    void emptyChoiceIsFilledUnderAutomatic_data()
    {
        QTest::addColumn<QString>("automatic");
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("version");
        QTest::newRow("Otomatik Seç") << "True"
                                      << "python3"
                                      << "3"; // " 3" as read back
        QTest::newRow("Ben Seçeceğim") << "False"
                                       << ""
                                       << "";
    }
    void emptyChoiceIsFilledUnderAutomatic()
    {
        QFETCH(QString, automatic);
        QFETCH(QString, exe);
        QFETCH(QString, version);
        ProgramFolder folder;
        FakeBin bin;
        const QString python = bin.add("python3", kGoodPython);
        // Records the findings first, so that the second run below finds them unchanged and the
        // empty choice is the only thing left to act on.
        detect();
        {
            // The changes have to reach the file, because this object is gone before the next
            // detection starts.
            Configuration c = Configuration::fromDisk();
            c.updateConfig("System", "automatic_selection", automatic);
            c.updateConfig("System", "selected_python_exe", "");
            c.updateConfig("System", "selected_python_version", "");
        }
        detect();
        const Configuration c = Configuration::fromDisk();
        // Under "False" the two keys stay empty although an interpreter was found.
        QCOMPARE(c.getSelectedPythonExe(), exe);
        QCOMPARE(c.getSelectedPythonVersion(), version);
        QCOMPARE(c.getInstalledPythonsExes(), python);
        QCOMPARE(c.getAutoSelectState(), automatic);
    }

    // Kelva's own environment is listed after PATH's interpreters while it answers, once
    // also when PATH leads to it; a relative XDG_DATA_HOME counts as unset.
    void ownEnvironmentIsListed_data()
    {
        QTest::addColumn<bool>("relativeDataHome");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("onPath");
        // The plain case: the environment answers and PATH does not lead to it, so it comes second
        // in both lists.
        QTest::newRow("listed") << false << true << false;
        QTest::newRow("relative XDG_DATA_HOME") << true << true << false;
        // The file exists and is executable but exits with 1, so being present is not enough to be
        // listed.
        QTest::newRow("broken environment") << false << false << false;
        QTest::newRow("activated environment") << false << true << true;
    }
    void ownEnvironmentIsListed()
    {
        QFETCH(bool, relativeDataHome);
        QFETCH(bool, answers);
        QFETCH(bool, onPath);
        ProgramFolder folder(false);
        FakeBin bin;
        const QString python = bin.add("python3", kGoodPython);
        // For the relative row the variable is set to "data", yet the expected path is the default
        // below the home folder, .local/share.
        const QString data =
            relativeDataHome ? folder.home() + "/.local/share" : folder.home() + "/data";
        qputenv("XDG_DATA_HOME", relativeDataHome ? QByteArray("data") : data.toUtf8());
        const QString own = data + "/kelva/python/bin/python3";
        QCOMPARE(detectos::ownEnvironmentDir(), data + "/kelva/python");
        QCOMPARE(detectos::ownEnvironmentPython(), own);
        QVERIFY(QDir().mkpath(data + "/kelva/python/bin"));
        QFile script(own);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(answers ? "#!/bin/sh\necho 'Python 3.11.2'\n" : "#!/bin/sh\nexit 1\n");
        // Has to be closed before the detection runs it: the text must have reached the disk, and
        // Linux refuses to execute a file that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Put in front of the fake folder, so a search for python3 meets the environment's own
        // interpreter first.
        if (onPath)
            qputenv("PATH", (data + "/kelva/python/bin:" + qEnvironmentVariable("PATH")).toUtf8());

        detectos d;
        d.processTimeoutMs = 2000;
        const auto [versions, exes] = d.findPythonVersion();
        if (onPath) {
            // One entry only: the environment's interpreter hides the fake one on PATH and is not
            // added a second time as Kelva's own.
            QCOMPARE(exes, own);
            QCOMPARE(versions, QString("3.11.2"));
        } else {
            // Both lists are joined with semicolons and run in step: the first version, 3.10.12,
            // belongs to the first path, and 3.11.2 to the second.
            QCOMPARE(exes, answers ? python + ";" + own : python);
            QCOMPARE(versions, answers ? QString("3.10.12;3.11.2") : QString("3.10.12"));
        }
    }

    // An update of the findings keeps the learner's choice of Kelva's own environment
    // while it is found; any other choice becomes "python3" as before.
    void ownEnvironmentChoiceSurvivesAnUpdate_data()
    {
        QTest::addColumn<QString>("automatic");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("kept");
        // The choice is kept only when both conditions hold: the learner chooses by hand and the
        // environment still answers. Each of the other two rows breaks one of them.
        QTest::newRow("Ben Seçeceğim") << "False" << true << true;
        QTest::newRow("Otomatik Seç") << "True" << true << false;
        QTest::newRow("environment removed") << "False" << false << false;
    }
    void ownEnvironmentChoiceSurvivesAnUpdate()
    {
        QFETCH(QString, automatic);
        QFETCH(bool, present);
        QFETCH(bool, kept);
        ProgramFolder folder(false);
        FakeBin bin;
        const QString python = bin.add("python3", kGoodPython);
        const QString own = detectos::ownEnvironmentPython();
        if (present) {
            QVERIFY(QDir().mkpath(QFileInfo(own).absolutePath()));
            QFile script(own);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\necho 'Python 3.11.2'\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The system, version and path here differ from what will be found, so the findings count
        // as changed and an update takes place. The chosen version is 3.11.1 while the script
        // answers 3.11.2, which shows whether a kept choice gets its version renewed.
        folder.write(kIni,
                     ("[System]\nsystem = mate\ninstalled_pythons_versions = 3.9.2\n"
                      "installed_pythons_exes = /old/python3\nselected_python_version = 3.11.1\n"
                      "selected_python_exe = "
                      + own + "\nautomatic_selection = " + automatic + "\n")
                         .toUtf8());
        detect();
        const Configuration c = Configuration::fromDisk();
        QCOMPARE(c.getInstalledPythonsExes(), present ? python + ";" + own : python);
        QCOMPARE(c.getSelectedPythonExe(), kept ? own : QString("python3"));
        // A kept choice takes the version found now, 3.11.2. A replaced one is stored as " 3" and
        // loses its leading space when read.
        QCOMPARE(c.getSelectedPythonVersion(), kept ? QString("3.11.2") : QString("3"));
        QCOMPARE(c.getAutoSelectState(), automatic);
    }

    void changedFindingsUpdateFiveKeys()
    {
        ProgramFolder folder(false);
        FakeBin bin;
        const QString python = bin.add("python3", kGoodPython);
        // The learner's order is unusual on purpose of the check: automatic_selection stands first
        // and three of the five keys are missing. The chosen /opt/py is not Kelva's own
        // environment, so it is replaced even though the selection is by hand.
        folder.write(kIni, "[System]\nautomatic_selection = False\nsystem = mate\n"
                           "selected_python_exe = /opt/py\n[Font]\ncode_font = Learner Mono\n");
        detect();
        // Keys already there change in place, and missing ones are added at the end of the
        // section. The two spaces before the 3 are the one after the equals sign and the one that
        // belongs to the value " 3". automatic_selection and [Font] come through unchanged.
        QCOMPARE(folder.read(kIni),
                 ("[System]\nautomatic_selection = False\nsystem = xterm\n"
                  "selected_python_exe = python3\ninstalled_pythons_versions = 3.10.12\n"
                  "installed_pythons_exes = "
                  + python
                  + "\nselected_python_version =  3\n\n"
                    "[Font]\ncode_font = Learner Mono\n\n")
                     .toUtf8());
    }

    void damagedSystemIsRepairedInPlace_data()
    {
        QTest::addColumn<QByteArray>("system");
        // The system and the version already match the findings; the missing key alone must be
        // enough to cause a repair.
        QTest::newRow("missing exes") << QByteArray("[System]\nsystem = xterm\n"
                                                    "installed_pythons_versions = 3.10.12\n");
        QTest::newRow("missing section") << QByteArray();
        // This parses, but a lone percent sign makes the lookup of the key fail, so the damage
        // shows only when the value is asked for.
        QTest::newRow("lone percent") << QByteArray("[System]\nsystem = 5% xterm\n");
    }
    void damagedSystemIsRepairedInPlace()
    {
        QFETCH(QByteArray, system);
        ProgramFolder folder;
        FakeBin bin;
        const QString python = bin.add("python3", kGoodPython);
        // Parsed and written again so that the file has the program's own layout; the damage lies
        // only in the content of [System].
        const IniDocument doc =
            IniDocument::parseUtf8(system
                                   + "[Font]\ncode_font = Learner Mono\n"
                                     "[ServerAddress]\nserver_address = https://school.example\n");
        folder.write(kIni, doc.toUtf8());
        detect();
        Configuration c = Configuration::fromDisk();
        // The two values outside [System] must survive, which they would not if the repair put a
        // default file in place of this one.
        QCOMPARE(c.getCodeFont(), QString("Learner Mono"));
        QCOMPARE(c.getServerAddress(), QString("https://school.example"));
        QCOMPARE(c.getSystem(), QString("xterm"));
        QCOMPARE(c.getInstalledPythonsExes(), python);
        QCOMPARE(c.getSelectedPythonExe(), QString("python3"));
        // No row holds automatic_selection, so this value cannot come from the test's input.
        QCOMPARE(c.getAutoSelectState(), QString("True"));
    }

    void startUpMendsTheFile_data()
    {
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("movedAside");
        // A byte-order mark does not count as damage: the file is still usable, and no .bad copy
        // is made.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") << QByteArray() << false;
        QTest::newRow("torn") << QByteArray() << QByteArray("[Size\nsize = 1") << true;
        // The shipped text already has a [Font], so this second header makes the file one that the
        // strict reading refuses.
        QTest::newRow("duplicate") << QByteArray() << QByteArray("[Font]\nx = 1\n") << true;
    }
    void startUpMendsTheFile()
    {
        QFETCH(QByteArray, prefix);
        QFETCH(QByteArray, body);
        QFETCH(bool, movedAside);
        ProgramFolder folder;
        FakeBin bin;
        bin.add("python3", kGoodPython);
        // Starts from a whole file, so the prefix or the body added below is the only thing wrong
        // with it.
        Configuration shipped = Configuration::fromDisk();
        shipped.config.set("Font", "code_font", "Learner Mono");
        const QByteArray damaged = prefix + shipped.config.toUtf8() + body;
        folder.write(kIni, damaged);

        // An empty problem means that the start may go on; a file that could be mended is not a
        // reason to stop.
        QCOMPARE(kelva::config::prepareAtStartup().problem, QString());
        Configuration c = Configuration::fromDisk();
        // Whatever could still be read is the learner's, even from a damaged file.
        QCOMPARE(c.getCodeFont(), QString("Learner Mono"));
        QCOMPARE(c.getSystem(), QString("xterm"));
        QVERIFY(c.getServerAddress().startsWith("https://"));
        QCOMPARE(QFile::exists(folder.file("Config/kelva.ini.bad")), movedAside);
        // The copy set aside must hold the damaged bytes exactly as they were, including the parts
        // that could be salvaged.
        if (movedAside)
            QCOMPARE(folder.read("Config/kelva.ini.bad"), damaged);
    }

    // An empty, damaged or incomplete file comes back with the shipped templates, which
    // capture the run's errors and use the selected interpreter, and with the learner's
    // readable keys where they were.
    void startUpRebuildsFromShippedSettings_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("learnerSize"); // the file holds [Size] size = 22
        // The 22 marks a value as the learner's; where it is missing, the test expects the shipped
        // size instead.
        const QByteArray shipped = shippedWith("Size", "size", "22");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("blank lines") << QByteArray("\n\n  \n") << false;
        QTest::newRow("no [Font]") << without(shipped, "Font") << true;
        QTest::newRow("no [Run]") << without(shipped, "Run") << true;
        // Two kinds of damage at once: a section is gone and the last header has no closing
        // bracket, yet the size is still to be found.
        QTest::newRow("no [Run], torn") << without(shipped, "Run") + "[Tab" << true;
        // The bytes ff and fe never occur in valid UTF-8. The strict reading fails on them, but
        // the settings after them must still be salvaged.
        QTest::newRow("not UTF-8") << QByteArray("\xff\xfe") + shipped << true;
    }
    void startUpRebuildsFromShippedSettings()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, learnerSize);
        ProgramFolder folder;
        FakeBin bin;
        bin.add("python3", kGoodPython);
        folder.write(kIni, contents);

        kelva::test::CapturedStdout out;
        const kelva::config::StartupOutcome first = kelva::config::prepareAtStartup();
        QCOMPARE(first.problem, QString());
        QVERIFY(first.repaired);
        // What was mended is handed to the caller, which reports it; nothing is printed here.
        QCOMPARE(first.failures.size(), 1);
        // The path is followed by a space when the file was mended, and by a colon when it could
        // not be read, as folderInPlaceOfSettingsIsToldByPath expects.
        QVERIFY2(first.failures[0].startsWith("settings file " + folder.file(kIni) + " "),
                 qPrintable(first.failures[0]));
        QCOMPARE(out.text(), QString());
        Configuration c = Configuration::fromDisk();
        const IniDocument dist = IniDocument::parseUtf8(folder.read("Config/kelva.dist.ini"));
        QCOMPARE(c.getRun("xterm"), dist.get("Run", "xterm"));
        QVERIFY(c.getRun("xterm").contains("KELVA_RUN_DIR"));
        QCOMPARE(c.getInterpreter("xterm"), dist.get("Interpreter", "xterm"));
        QCOMPARE(c.getCodeFont(), dist.get("Font", "code_font"));
        QCOMPARE(c.getFontSize(), learnerSize ? QString("22") : dist.get("Size", "size"));
        QCOMPARE(c.getSystem(), QString("xterm"));
        QCOMPARE(c.getSelectedPythonExe(), QString("python3"));
        // Compares only as many sections as are shipped, so these must come first and in the
        // shipped order, while further ones may follow.
        QCOMPARE(c.config.sectionNames().mid(0, dist.sectionNames().size()), dist.sectionNames());

        // Mended once: the next start finds nothing to do.
        const kelva::config::StartupOutcome second = kelva::config::prepareAtStartup();
        QCOMPARE(second.problem, QString());
        QVERIFY(!second.repaired);
        QCOMPARE(second.failures, QStringList());
    }

    void folderInPlaceOfSettingsIsToldByPath()
    {
        ProgramFolder folder;
        FakeBin bin;
        bin.add("python3", kGoodPython);
        QVERIFY(QFile::remove(folder.file(kIni)));
        // A folder under the file's name can be neither read as settings nor mended, so the start
        // has to report a problem.
        QVERIFY(QDir().mkpath(folder.file(kIni)));
        kelva::test::CapturedStdout out;
        const kelva::config::StartupOutcome outcome = kelva::config::prepareAtStartup();
        const QString &message = outcome.problem;
        QVERIFY2(message.contains(folder.file(kIni)), qPrintable(message));
        QVERIFY2(message.startsWith("Ayar dosyası okunamadı"), qPrintable(message));
        // The failure's line goes to the caller, with the path and the reason.
        QCOMPARE(outcome.failures.size(), 1);
        QVERIFY2(outcome.failures[0].startsWith("settings file " + folder.file(kIni) + ": "),
                 qPrintable(outcome.failures[0]));
        QCOMPARE(out.text(), QString());
        QVERIFY(QFileInfo(folder.file(kIni)).isDir()); // nothing of the learner's is removed
    }

    void startUpMakesThePrivateRunFolder()
    {
        ProgramFolder folder;
        FakeBin bin;
        bin.add("python3", kGoodPython);
        QCOMPARE(kelva::config::prepareAtStartup().problem, QString());
        // prepareAtStartup() hands the folder's path on through the environment, so it can be read
        // only after that call.
        const QByteArray dir = qgetenv(kelva::core::kRunDirVariable);
        QVERIFY(!dir.isEmpty());
        struct stat st;
        // lstat does not follow links: a link in place of the folder would be judged by its own
        // mode and not by that of its target.
        QCOMPARE(lstat(dir.constData(), &st), 0);
        // The mask leaves the permission bits alone, dropping the file type. 0700 gives the owner
        // everything and the group and others nothing.
        QCOMPARE(st.st_mode & 0777, 0700u);
        QCOMPARE(kelva::core::runErrorFile(), QFile::decodeName(dir) + "/hata.txt");
    }

    void unwritableSettingsGiveOneMessage()
    {
        ProgramFolder folder(false);
        FakeBin bin;
        bin.add("python3", kGoodPython);
        // With a plain file named Config, no path below it can be created. Unlike removed write
        // permission, this also stops a run as root.
        QDir(folder.file("Config")).removeRecursively();
        folder.write("Config", "not a folder");
        const QString message = kelva::config::prepareAtStartup().problem;
        QVERIFY(!message.isEmpty());
        QVERIFY2(message.contains(folder.file(kIni)), qPrintable(message));
    }

private:
    // Held by pointer so that init() and cleanup() decide when the variables are cleared and
    // restored, once for each row.
    std::unique_ptr<DesktopEnv> m_desktop;
};

// Needs no display, since only a QCoreApplication is created.
QTEST_GUILESS_MAIN(TestDetectOs)
#include "tst_detectos.moc"
