#pragma once

#include "config/configuration.h"
#include "core/report.h"
#include "startpage/startpagehost.h"
#include "support/capturedstdout.h"
#include "support/fixturesettings.h"
#include "support/modalanswer.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryFile>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

namespace kelva::test {

// The main window as the start page sees it: records every call in order ("open:<path>",
// "new", "openDialog:<folder>", "example", "help", "show") and answers as told.
class FakeHost : public startpage::StartPageHost
{
public:
    QWidget window;
    QStringList calls;
    bool exampleResult = true;
    bool openResult = true;

    FakeHost() { window.setObjectName(QStringLiteral("fakeMainWindow")); }

    QWidget *mainWidget() override
    {
        calls << QStringLiteral("show");
        return &window;
    }
    bool openPath(const QString &path) override
    {
        calls << QStringLiteral("open:") + path;
        return true;
    }
    void newProgram() override { calls << QStringLiteral("new"); }
    bool openPrograms(const QString &folder) override
    {
        calls << QStringLiteral("openDialog:") + folder;
        return openResult;
    }
    bool exampleProgram() override
    {
        calls << QStringLiteral("example");
        return exampleResult;
    }
    void showHelp() override { calls << QStringLiteral("help"); }
    config::Settings &settings() override { return *programSettings; }

    FixtureSettings programSettings;
};

// Writes an executable /bin/sh script.
inline QString writeScript(const QString &path, const QString &body)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QStringLiteral("#!/bin/sh\n").toUtf8() + body.toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A stand-in interpreter whose `-c "import appJar"` writes `stderrText` and ends with
// `importExit`; any other call records its arguments, one a line, in `<dir>/argv`, writes
// `pipStderr`, sleeps `pipSleep` seconds and ends with `pipExit`.
struct FakePython
{
    int importExit = 0;
    QString importStderr;
    int pipExit = 0;
    QString pipStderr;
    int pipSleep = 0;

    QString write(const QString &dir) const
    {
        writeText(dir + QStringLiteral("/import_err"), importStderr);
        writeText(dir + QStringLiteral("/pip_err"), pipStderr);
        return writeScript(dir + QStringLiteral("/python"),
                           QStringLiteral("d='%1'\n"
                                          "if [ \"$1\" = \"-c\" ]; then\n"
                                          "  cat \"$d/import_err\" >&2\n"
                                          "  exit %2\n"
                                          "fi\n"
                                          "printf '%s\\n' \"$@\" > \"$d/argv\"\n"
                                          "cat \"$d/pip_err\" >&2\n"
                                          "sleep %3\n"
                                          "exit %4\n")
                               .arg(dir)
                               .arg(importExit)
                               .arg(pipSleep)
                               .arg(pipExit));
    }

    static void writeText(const QString &path, const QString &text)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text.toUtf8());
    }
};

inline void setSelectedPython(const QString &exe)
{
    config::Configuration::fromDisk().setSelectedPythonExe(exe);
}

// What the failure log of the program folder holds.
inline QString failureLog()
{
    QFile log(core::failureLogPath());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// The interpreter keys of the settings file as they stand: the choice, its mode and the
// found interpreters.
inline QStringList interpreterSettings()
{
    QStringList values;
    for (const char *key : {"selected_python_exe", "selected_python_version", "automatic_selection",
                            "installed_pythons_exes", "installed_pythons_versions"})
        values << storedSetting(QStringLiteral("System"), QLatin1String(key));
    return values;
}

using StdoutCapture = CapturedStdout;

// Answers, one after the other, the next message boxes (not other modal windows): each
// step records the box's text and presses the button given for it. Set up before the
// code that opens the boxes runs.
class BoxScript
{
public:
    explicit BoxScript(QStringList buttons, int timeoutMs = 60000)
        : m_buttons(std::move(buttons))
    {
        m_clock.start();
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, timeoutMs] { poll(timeoutMs); });
        m_timer.start();
    }

    QStringList texts;   // the plain text of every box answered, in order
    QStringList skipped; // class names of modal windows passed over

    std::function<bool(QWidget *)> ignore = [](QWidget *) { return false; };

private:
    void poll(int timeoutMs)
    {
        if (m_buttons.isEmpty() || m_clock.elapsed() > timeoutMs) {
            m_timer.stop();
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_last || ignore(box))
            return;
        const QString wanted = m_buttons.takeFirst();
        texts << QTextDocumentFragment::fromHtml(box->text())
                     .toPlainText()
                     .remove(QChar(0xFFFC))
                     .trimmed();
        m_last = box;
        for (QAbstractButton *button : box->buttons()) {
            if (button->text().remove(QLatin1Char('&')) == wanted) {
                // Pressed from a fresh event, so that whatever the answer opens next does
                // not run inside this timer (which would stay blocked meanwhile).
                QTimer::singleShot(0, button, &QAbstractButton::click);
                return;
            }
        }
        qWarning("box has no button %s", qPrintable(wanted));
    }

    QStringList m_buttons;
    QPointer<QMessageBox> m_last;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

// Starts the local package index on a free loopback port over `root`; stops it on
// destruction.
class LocalIndex
{
public:
    explicit LocalIndex(const QString &root)
    {
        m_server.setProgram(QStringLiteral("/usr/bin/python3"));
        m_server.setArguments({QStringLiteral(KELVA_PYPI_TOOL), QStringLiteral("serve"), root});
        m_server.start();
        if (m_server.waitForReadyRead(10000))
            m_url = QString::fromUtf8(m_server.readLine()).trimmed();
    }
    ~LocalIndex()
    {
        m_server.kill();
        m_server.waitForFinished(3000);
    }
    QString url() const { return m_url; }

private:
    QProcess m_server;
    QString m_url;
};

// Runs the package index tool; true on success.
inline bool runIndexTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("/usr/bin/python3"),
               QStringList{QStringLiteral(KELVA_PYPI_TOOL)} + arguments);
    return tool.waitForFinished(60000) && tool.exitCode() == 0;
}

// The machine's own interpreter, which the operating system manages on Debian 12.
inline const QString SystemPython = QStringLiteral("/usr/bin/python3");

// Whether SystemPython carries the operating system's EXTERNALLY-MANAGED marker.
inline bool systemPythonIsManaged()
{
    QProcess managed;
    managed.start(SystemPython,
                  {QStringLiteral("-c"),
                   QStringLiteral("import sys, sysconfig, os; sys.exit(0 if os.path.exists("
                                  "os.path.join(sysconfig.get_path('stdlib'), "
                                  "'EXTERNALLY-MANAGED')) else 1)")});
    return managed.waitForFinished(30000) && managed.exitCode() == 0;
}

// The interpreter's answer to `code`, trimmed, or a null text when it failed.
inline QString askPython(const QString &python, const QString &code)
{
    QProcess run;
    run.start(python, {QStringLiteral("-c"), code});
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit
        || run.exitCode() != 0)
        return QString();
    return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
}

// Debian's own interpreter as on a machine without python3-venv: the same program in a
// copy of its prefix below `folder` whose standard library lacks ensurepip (the part of
// the standard library that python3-venv brings), marker of the system included. Its
// path, or an empty text when it could not be laid out.
inline QString systemPythonWithoutEnsurepip(const QString &folder)
{
    const QString stdlib = askPython(
        SystemPython, QStringLiteral("import sysconfig; print(sysconfig.get_path('stdlib'))"));
    const QString program = QFileInfo(SystemPython).canonicalFilePath();
    if (stdlib.isEmpty() || program.isEmpty() || !stdlib.startsWith(QStringLiteral("/usr/lib/")))
        return QString();
    const QString prefix = folder + QStringLiteral("/usr");
    const QString copy = prefix + stdlib.mid(4);
    QDir().mkpath(prefix + QStringLiteral("/bin"));
    QDir().mkpath(copy);
    const QString python = prefix + QStringLiteral("/bin/python3");
    // A copy, not a link: the interpreter finds its prefix from where its program lies.
    if (!QFile::copy(program, python))
        return QString();
    const QDir source(stdlib);
    for (const QString &entry :
         source.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (entry != QLatin1String("ensurepip")
            && !QFile::link(source.filePath(entry), copy + '/' + entry))
            return QString();
    }
    return python;
}

// The address of a loopback port that nobody listens on: every connection is refused.
inline QString closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    server.close();
    return url;
}

} // namespace kelva::test
