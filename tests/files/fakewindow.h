/*
 * Lets file commands run in tests without the program's main window. One object implements both
 * host interfaces, so commands and editors share the same tabs, status bar, settings and opening
 * flag. Some requests only leave a trace in plain fields, which a test reads afterwards. The
 * fixture hands the window over to the commands, keeps a bare pointer for the test, and links the
 * window back so that an editor's refresh request reaches them.
 */
#pragma once

// A window stand-in for the file commands: a real tab widget, status bar and editors,
// recording what the commands ask of the window.

#include "config/configuration.h"
#include "editor/codeeditor.h"
#include "editor/editorhost.h"
#include "files/filecommands.h"
#include "files/filecommandshost.h"
#include "files/recentmanager.h"
#include "support/fixturesettings.h"

#include <QFileInfo>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>

namespace kelva::test {

class FakeWindow : public editor::EditorHost, public files::FileCommandsHost
{
public:
    QWidget win;
    QTabWidget *tabs = new QTabWidget(&win);
    QStatusBar *bar = new QStatusBar(&win);
    QPointer<editor::CodeEditor> current;
    bool exam = false;
    bool opening = false;
    bool actionsOn = false;
    int outlineClears = 0;
    int settingsReloads = 0;
    QStringList logged;
    FixtureSettings programSettings;
    // Built from programSettings, so it must stay declared after it: members are initialised in
    // declaration order.
    std::unique_ptr<files::RecentManager> rm =
        std::make_unique<files::RecentManager>(*programSettings);
    files::FileCommands *commands = nullptr;

    // The tab is added before the text, and opening is true around setText, so an editor asking
    // isNewPythonFile during the load gets true. The flag ends false whatever it was before.
    editor::CodeEditor *addProgram(const QString &text, const std::optional<QString> &file = {})
    {
        auto *e = createEditor();
        e->setFilename(file);
        addEditorTab(e);
        opening = true;
        e->setText(text);
        opening = false;
        return e;
    }
    QString status() const { return bar->currentMessage(); }

    // FileCommandsHost
    QWidget *window() override { return &win; }
    QTabWidget *editorTabs() override { return tabs; }
    QStatusBar *fileStatusBar() override { return bar; }
    editor::CodeEditor *currentEditor() override { return current; }
    void setCurrentEditor(editor::CodeEditor *editor) override { current = editor; }
    editor::CodeEditor *createEditor() override { return new editor::CodeEditor(this, &win); }
    void addEditorTab(editor::CodeEditor *editor) override
    {
        const auto file = editor->filename();
        // A filename of /tmp/a.py gives the label a.py; an editor without one gets Program*.
        tabs->addTab(editor, file ? QFileInfo(*file).fileName() : QStringLiteral("Program*"));
        tabs->setCurrentIndex(tabs->count() - 1);
        current = editor;
    }
    bool examRunning() const override { return exam; }
    void setOpeningFiles(bool on) override { opening = on; }
    void logAction(const QString &action, const QString &file) override
    {
        logged << action + QLatin1Char('|') + file;
    }
    void setFileActionsEnabled(bool on) override { actionsOn = on; }
    void clearOutlineSelection() override { ++outlineClears; }
    std::unique_ptr<files::RecentManager> &recentStore() override { return rm; }
    void reloadSettings() override { ++settingsReloads; }

    // EditorHost
    QStatusBar *editorStatusBar() override { return bar; }
    QTabWidget *notebook() override { return tabs; }
    bool isNewPythonFile() const override { return opening; }
    void refresh(editor::CodeEditor *editor) override
    {
        // Null until the fixture has built the commands, and again during its teardown.
        if (commands)
            commands->refresh(editor);
    }
    void updateCodeView(const editor::Outline &) override {}
    void onCode() override {}
    void onCodeCheck() override {}
    void startShellCommand(const QString &) override {}
    void openHelpPage(const QUrl &) override {}

    // Both hosts
    config::Settings &settings() override { return *programSettings; }
};

// The commands over a fresh fake window; the window lives as long as the commands.
struct CommandsFixture
{
    CommandsFixture()
    {
        auto owned = std::make_unique<FakeWindow>();
        // Taken before the move, which leaves owned empty.
        window = owned.get();
        commands = std::make_unique<files::FileCommands>(std::move(owned));
        window->commands = commands.get();
    }
    // Runs before the members are destroyed, so a refresh arriving while the commands go away
    // finds null instead of a dying object.
    ~CommandsFixture() { window->commands = nullptr; }

    FakeWindow *window;
    std::unique_ptr<files::FileCommands> commands;
};

} // namespace kelva::test
