#include "config/configuration.h"
#include "config/settings.h"
#include "core/process.h"
#include "core/strformat.h"
#include "core/tempdir.h"
#include "fakebin.h"
#include "support/testenv.h"

#include <QThread>
#include <QtTest>

using kelva::config::Configuration;
using kelva::config::Settings;

namespace {

// Stands in for every terminal: drops its own options up to -e, -x or --, then runs the
// rest as the command.
const QByteArray kTerminal = R"(while [ $# -gt 0 ]; do
  case "$1" in -e|-x|--) shift; break;; esac; shift
done
exec "$@")";

// Records its arguments one per line and fails like a Python program.
const QByteArray kPython = R"(for a in "$@"; do printf '%s\n' "$a"; done > "$(dirname "$0")/args"
echo 'Traceback (most recent call last):' >&2)";

// Puts the stand-in terminals on PATH; returns the stand-in interpreter.
QString addStandIns(const FakeBin &bin)
{
    for (const char *t : {"mate-terminal", "xfce4-terminal", "gnome-terminal", "konsole", "xterm"})
        bin.add(t, kTerminal);
    return bin.add("python 3", kPython);
}

bool waitForContent(const QString &path)
{
    for (int i = 0; i < 250; ++i) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && f.size() > 0)
            return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace

// The Run and Interpreter templates shipped in kelva.ini, filled the way the Run and
// Interpreter commands fill them, started through a real shell with stand-in terminals.
class TestRunTemplates : public QObject
{
    Q_OBJECT
private slots:
    void runSendsErrorsToThePrivateFileAndTheTerminal_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("file");
        for (const char *label : {"mate", "pardus", "gnome", "kde", "xterm"}) {
            QTest::addRow("%s plain", label) << label << "prog.py";
            QTest::addRow("%s hostile", label) << label << "it's a; $(touch pwned) `x` \"q\".py";
        }
    }
    void runSendsErrorsToThePrivateFileAndTheTerminal()
    {
        QFETCH(QString, label);
        QFETCH(QString, file);
        kelva::test::ProgramFolder folder;
        FakeBin bin(false, "bin dir");
        const QString python = addStandIns(bin);
        QTemporaryDir runDir;
        qputenv(kelva::core::kRunDirVariable, runDir.path().toUtf8());
        QTemporaryDir work;
        const QString program = work.filePath(file);

        const QString line =
            kelva::core::shellFill(Configuration::fromDisk().getRun(label), {program, python});
        QVERIFY(line.endsWith(" &"));
        const auto result = kelva::core::runProcess("/bin/sh", {"-c", line}, 10000);
        QVERIFY(result.succeeded());
        // The end marker comes once the program's error output is closed.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(runDir.filePath("hata.bitti")), 5000);
        QVERIFY(waitForContent(runDir.filePath("hata.txt")));
        QFile errors(runDir.filePath("hata.txt"));
        QVERIFY(errors.open(QIODevice::ReadOnly));
        QVERIFY(errors.readAll().startsWith("Traceback"));
        // The learner still sees the error in the terminal, not only Kelva's copy of it.
        QVERIFY(result.errText().contains("Traceback"));
        QFile args(bin.path() + "/args");
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(args.readAll()), program + '\n');
        QVERIFY(!QFile::exists("pwned") && !QFile::exists(work.filePath("pwned")));
        qunsetenv(kelva::core::kRunDirVariable);
    }

    void interpreterTemplatesTakeTheInterpreter()
    {
        kelva::test::ProgramFolder folder;
        FakeBin bin(false, "bin dir");
        const QString python = addStandIns(bin);
        Configuration c = Configuration::fromDisk();
        for (const char *label : {"mate", "pardus", "gnome", "kde", "xterm"}) {
            QFile::remove(bin.path() + "/args");
            const QString line = kelva::core::shellFill(c.getInterpreter(label), {python});
            QVERIFY2(kelva::core::runProcess("/bin/sh", {"-c", line}, 10000).succeeded(), label);
            QVERIFY2(QFile::exists(bin.path() + "/args"), label);
        }
    }
};

QTEST_GUILESS_MAIN(TestRunTemplates)
#include "tst_runtemplates.moc"
