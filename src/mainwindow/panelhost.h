#pragma once

#include <QString>

class QDialog;

namespace kelva::editor {
class CodeEditor;
}
namespace kelva::mainwindow {

class CodeView;
class UsageLog;

// The window as its own panels see it: the notebook of editors, the code outline and
// the editor of each tab. The window's adapter forwards to its commands.
class PanelHost
{
public:
    virtual ~PanelHost() = default;

    // --- the notebook ---
    // Saves the current tab as "Kaydet" does; true when the text was written.
    virtual bool save() = 0;
    // `editor` became the current one.
    virtual void refresh(editor::CodeEditor *editor) = 0;
    virtual bool examRunning() const = 0;
    // The last tab is gone: the window's title and its document commands go back to
    // their state without a program.
    virtual void showNoProgram() = 0;
    virtual CodeView *outline() = 0;

    // --- the outline's checks ---
    // A short message in the status bar.
    virtual void showStatus(const QString &text) = 0;
    // The check's list, shown beside the window; it deletes itself when closed. Throws
    // when the check could not run.
    virtual QDialog *openDeadCodeCheck(editor::CodeEditor *editor, CodeView *view) = 0;
    virtual QDialog *openStyleCheck(editor::CodeEditor *editor, CodeView *view) = 0;
    virtual void compile(const QString &fileName) = 0;

    // --- the editors ---
    virtual void startInterpreter() = 0;
    // Undo and redo follow what the current editor can do.
    virtual void refreshUndoRedo() = 0;
    virtual void showFirstRibbonPage() = 0;
    virtual UsageLog &usageLog() = 0;
};

} // namespace kelva::mainwindow
