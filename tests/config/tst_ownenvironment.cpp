// Kelva's own Python environment with a stand-in base interpreter: when it is made, taken
// or made again, what a failed make leaves (nothing), why it failed in the learner's
// words, and how it is chosen in the settings.

#include "config/detectos.h"
#include "config/ownenvironment.h"
#include "config/settings.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using kelva::config::Configuration;
using kelva::config::detectos;
using kelva::config::OwnEnvironment;
using kelva::config::Settings;
using kelva::test::ProgramFolder;

namespace {

// Missing parent folders are made first, so a path deep inside an environment that does not exist
// yet works. An existing file is replaced.
void writeScript(const QString &path, const QByteArray &body)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("#!/bin/sh\n" + body);
    file.close();
    // The execute bit is set after the close: Linux refuses to start a file that is still open for
    // writing, and without the bit the script could not be started at all.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// An environment's interpreter that answers the probe, or one that fails it.
QByteArray envPython(bool answers)
{
    // The answer has the shape of Python's sys.version, with the number before the first blank.
    // The test expects just "3.11.2" from it. Exit code 1 stands for an interpreter that is there
    // but does not run.
    return answers ? "echo '3.11.2 (main, May  9 2026) [GCC 12.2.0]'\n" : "exit 1\n";
}

} // namespace

class TestOwnEnvironment : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs the state found on disk with what the base would do if asked, so a row can
    // also prove that the base was not asked.
    void makeTakeOrFail_data()
    {
        QTest::addColumn<QString>("before");  // "none", "working", "broken"
        QTest::addColumn<QByteArray>("venv"); // what the base's "-m venv" does
        QTest::addColumn<bool>("ready");
        // DIR stands for the environment's folder, whose real path differs from run to run.
        QTest::addColumn<QString>("called"); // the base's arguments after "-m venv", or ""
        QTest::addColumn<QString>("reason");

        // These shell lines run inside the base script, which has already set $dir. The printf
        // writes a second script, bin/python3, that answers with 3.11.2 as a working environment
        // would.
        const QByteArray makes =
            "mkdir -p \"$dir/bin\"\n"
            "printf '#!/bin/sh\\necho \"3.11.2 (main)\"\\n' > \"$dir/bin/python3\"\n"
            "chmod +x \"$dir/bin/python3\"\n";
        // Part of the environment is written before the error, so that there is something to clean
        // up when the make fails.
        const QByteArray full = "mkdir -p \"$dir/lib/python3.11/site-packages/pip\"\n"
                                "echo 'OSError: [Errno 28] No space left on device' >&2\nexit 1\n";
        QTest::newRow("made") << "none" << makes << true << "--system-site-packages DIR"
                              << "";
        // The base would fail here if it were called. Being ready with no recorded call shows that
        // the working environment was used untouched.
        QTest::newRow("taken as it is") << "working" << full << true << ""
                                        << "";
        // The folder already exists with a failing interpreter, so --clear is expected in the
        // call, which the "made" row does not have.
        QTest::newRow("broken one made again")
            << "broken" << makes << true << "--system-site-packages --clear DIR"
            << "";
        QTest::newRow("full disk") << "none" << full << false << "--system-site-packages DIR"
                                   << "Diskte yeterli boş yer yok.";
        // The mkdir succeeds, so the base exits with 0, yet no bin/python3 appears. A successful
        // exit alone must not count as ready.
        QTest::newRow("pip missing after the make")
            << "none" << QByteArray("mkdir -p \"$dir/bin\"\n") << false
            << "--system-site-packages DIR"
            << "Oluşturulan ortamda pip çalışmıyor.";
    }
    void makeTakeOrFail()
    {
        QFETCH(QString, before);
        QFETCH(QByteArray, venv);
        QFETCH(bool, ready);
        QFETCH(QString, called);
        QFETCH(QString, reason);
        ProgramFolder folder(false);
        const QString dir = detectos::ownEnvironmentDir();
        // For "none" nothing is written, so the environment's folder does not exist before the
        // start.
        if (before != "none")
            writeScript(dir + "/bin/python3", envPython(before == "working"));
        // The base records what it was asked ("-m venv ... DIR") and does as the row says.
        const QString base = folder.home() + "/base/python3";
        // The empty loop leaves the last argument, the folder, in $dir. The sed then turns "-m
        // venv --system-site-packages /some/path" into "-m venv --system-site-packages DIR"; its
        // delimiter is | because paths hold slashes. The call is recorded before the row's own
        // lines run, since those may exit early.
        writeScript(base, "for dir; do :; done\n"
                          "echo \"$@\" | sed \"s|$dir|DIR|\" > '"
                              + (folder.home() + "/called").toUtf8() + "'\n" + venv);

        OwnEnvironment own(base);
        // The spy must be connected before start(), or an early signal could be missed.
        QSignalSpy finished(&own, &OwnEnvironment::finished);
        own.start();
        // The wait counts only a signal that arrives while it runs, so finished has to come
        // through the event loop after start() has returned.
        QVERIFY(finished.wait(20000));
        const OwnEnvironment::Outcome outcome = own.outcome();
        QCOMPARE(outcome.ready, ready);
        // Every text starts with an empty one, so a row without a reason needs its own check that
        // none was given. The others compare the start only, as more detail may follow.
        QVERIFY2(reason.isEmpty() ? outcome.reason.isEmpty() : outcome.reason.startsWith(reason),
                 qPrintable(outcome.reason));
        QFile record(folder.home() + "/called");
        // The file exists only if the base ran, so no file reads as "not called". Trimming removes
        // the newline that echo adds.
        const QString asked = record.open(QIODevice::ReadOnly)
                                  ? QString::fromUtf8(record.readAll()).trimmed()
                                  : QString();
        QCOMPARE(asked, called.isEmpty() ? QString() : "-m venv " + called);
        if (ready) {
            QCOMPARE(outcome.python, detectos::ownEnvironmentPython());
            QCOMPARE(outcome.version, QString("3.11.2"));
        } else {
            // Nothing half-made is left for the detection to list.
            QVERIFY(!QFileInfo::exists(dir));
        }
    }

    // The outputs are texts that Python's venv or the system may print. The first one breaks its
    // sentence across lines, so the match must not depend on it being on one line.
    void failureReasons_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("starts");
        QTest::newRow("no python3-venv")
            << "The virtual environment was not created successfully because ensurepip is not\n"
               "available.  On Debian/Ubuntu systems, you need to install the python3-venv\n"
            << "Bilgisayarda Python'un sanal ortam desteği (python3-venv paketi) eksik.";
        QTest::newRow("full disk") << "OSError: [Errno 28] No space left on device: '/x'"
                                   << "Diskte yeterli boş yer yok.";
        // A used-up quota has another error number and text than a full disk, but the learner gets
        // the same reason.
        QTest::newRow("quota") << "OSError: [Errno 122] Disk quota exceeded"
                               << "Diskte yeterli boş yer yok.";
        QTest::newRow("no permission") << "PermissionError: [Errno 13] Permission denied: '/d'"
                                       << "/d klasörüne yazma izniniz yok.";
        QTest::newRow("other") << "Error: something else"
                               << "Python sanal ortamı oluşturulurken";
    }
    void failureReasons()
    {
        QFETCH(QString, output);
        QFETCH(QString, starts);
        // The second argument is the environment's folder, "/d", which the permission row expects
        // to see in the reason. No process is started.
        const QString reason = OwnEnvironment::failureReason(output, "/d");
        QVERIFY2(reason.startsWith(starts), qPrintable(reason));
    }

    // Chosen as the learner's own interpreter and listed as the detection lists it, once.
    void selectedInTheSettings()
    {
        ProgramFolder folder;
        {
            // The detection's result is laid down first: one interpreter, already selected. The
            // block ends before Settings is created, so no second Configuration is alive during
            // the selection.
            Configuration c = Configuration::fromDisk();
            c.updateConfig("System", "installed_pythons_versions", "3.11.2");
            c.updateConfig("System", "installed_pythons_exes", "/usr/bin/python3");
            c.updateConfig("System", "selected_python_exe", "python3");
        }
        Settings settings;
        const OwnEnvironment::Outcome made{true, detectos::ownEnvironmentPython(), "3.11.2", {}};
        OwnEnvironment::select(settings, made);
        // Selecting again must not append the environment to the lists a second time.
        OwnEnvironment::select(settings, made);
        QCOMPARE(settings.text(kelva::config::keys::selectedPythonExe), made.python);
        // A fresh read from disk shows that the choice was saved, not just held by the settings
        // object.
        const Configuration c = Configuration::fromDisk();
        QCOMPARE(c.getSelectedPythonExe(), made.python);
        QCOMPARE(c.getSelectedPythonVersion(), QString("3.11.2"));
        QCOMPARE(c.getAutoSelectState(), QString("False"));
        QCOMPARE(c.getInstalledPythonsExes(), "/usr/bin/python3;" + made.python);
        // The two lists run in parallel, one version for each path. Both interpreters are 3.11.2,
        // so the version stands twice: a duplicate is told by its path, not by its version.
        QCOMPARE(c.getInstalledPythonsVersions(), QString("3.11.2;3.11.2"));
    }
};

// The event loop that the wait needs comes with the core application this macro creates; no
// display is required.
QTEST_GUILESS_MAIN(TestOwnEnvironment)
#include "tst_ownenvironment.moc"
