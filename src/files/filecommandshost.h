#pragma once

#include <QString>

#include <memory>

class QStatusBar;
class QTabWidget;
class QWidget;

namespace kelva::editor {
class CodeEditor;
}

namespace kelva::config {
class Settings;
}

namespace kelva::files {

class RecentManager;

// What the file commands need of the window that holds the editor tabs. The main window
// implements it; tests use a small fake. Every call comes on the GUI thread.
class FileCommandsHost
{
public:
    virtual ~FileCommandsHost() = default;

    // The window: parent of the dialogs, its title follows the current editor.
    virtual QWidget *window() = 0;
    virtual QTabWidget *editorTabs() = 0;
    virtual QStatusBar *fileStatusBar() = 0;

    // The window's current editor (null before the first tab), and making one current.
    virtual editor::CodeEditor *currentEditor() = 0;
    virtual void setCurrentEditor(editor::CodeEditor *editor) = 0;

    // A new editor of the window's own kind, not yet in a tab.
    virtual editor::CodeEditor *createEditor() = 0;
    // Appends the editor as the last tab (titled after its file), makes that tab current
    // and the editor the current one.
    virtual void addEditorTab(editor::CodeEditor *editor) = 0;

    // True while an online exam has been started: no program may be created or opened.
    virtual bool examRunning() const = 0;
    // Set while an open command loads files, so that loading marks no tab as changed.
    virtual void setOpeningFiles(bool on) = 0;

    // One usage record with the action and the file.
    virtual void logAction(const QString &action, const QString &file) = 0;
    // Switches the actions that need an open program, and the run button.
    virtual void setFileActionsEnabled(bool on) = 0;
    // Clears the selection of the outline list.
    virtual void clearOutlineSelection() = 0;

    // The window's recent-files store; the recent-files popup replaces it when it opens.
    virtual std::unique_ptr<RecentManager> &recentStore() = 0;
    // Reads the window's settings afresh from the file.
    virtual void reloadSettings() = 0;
    // The program's settings.
    virtual config::Settings &settings() = 0;
};

} // namespace kelva::files
