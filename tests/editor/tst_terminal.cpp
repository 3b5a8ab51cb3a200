/*
 * Triggers the editor's "Terminal Aç" action under two system names written to a temporary
 * settings folder. For the first, a stub xterm placed at the front of PATH is really started, and
 * it writes its arguments to a marker file that the test reads back. The second name yields no
 * command, so the test expects a red status message and nothing started.
 */
#include "editortestkit.h"

#include <QProcess>
#include <QtTest>

using kelva::editor::CodeEditor;

namespace {

// Runs the commands for real, as the window does.
class RunningHost : public kelva::test::FakeHost
{
public:
    void startShellCommand(const QString &command) override
    {
        // The base class keeps the record in shellCommands, so a test can compare the command text
        // as well as its effect.
        FakeHost::startShellCommand(command);
        QProcess::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    }
};

QAction *entry(CodeEditor &e, const QString &text)
{
    for (QAction *a : e.actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

class TerminalTest : public QObject
{
    Q_OBJECT

private slots:
    void opensTheSystemsTerminal();
    void missingTerminalEntry();
};

void TerminalTest::opensTheSystemsTerminal()
{
    kelva::test::EditorFolder folder;
    folder.set(QStringLiteral("System"), QStringLiteral("system"), QStringLiteral("xterm"));

    QTemporaryDir bin;
    const QString marker = bin.path() + "/ran";
    QFile script(bin.path() + "/xterm");
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho \"xterm $*\" > \"$KELVA_TEST_MARKER\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ":" + oldPath);
    qputenv("KELVA_TEST_MARKER", marker.toUtf8());

    RunningHost host;
    CodeEditor e(&host);
    e.onMarginClicked(1, 0, Qt::NoModifier);
    entry(e, QStringLiteral("Terminal Aç"))->trigger();

    // The standard settings' command for the desktop, as shipped.
    const QString terminal = kelva::config::Configuration::setStandard().get("Terminal", "xterm");
    QCOMPARE(host.shellCommands, QStringList{terminal});
    // The process is detached, so the test has to poll. It waits for content, because the shell
    // creates the file empty before echo writes to it.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker).size() > 0, 5000);
    QFile ran(marker);
    QVERIFY(ran.open(QIODevice::ReadOnly));
    // The stub joins its arguments with spaces through $*, so quoting around the font name would
    // not show here; trimmed() removes the line break from echo.
    QCOMPARE(ran.readAll().trimmed(), QByteArray("xterm -u8 -fa DejaVu Sans Mono -fs 11"));
    // Opening the terminal must leave the breakpoint from the margin click in place.
    QVERIFY(e.hasBreakpoint());
    qputenv("PATH", oldPath);
}

void TerminalTest::missingTerminalEntry()
{
    kelva::test::EditorFolder folder;
    folder.set(QStringLiteral("System"), QStringLiteral("system"), QStringLiteral("amiga"));
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    entry(e, QStringLiteral("Terminal Aç"))->trigger();
    QVERIFY(host.shellCommands.isEmpty());
    QCOMPARE(host.bar.currentMessage(),
             QStringLiteral("Bu sistem için terminal komutu bulunamadı!"));
    QVERIFY(host.bar.styleSheet().contains(QLatin1String("rgba(255,0,0,255)")));
}

QTEST_MAIN(TerminalTest)
#include "tst_terminal.moc"
