/*
 * Gives each part the window holds its own narrow view of that window. A part calls its host
 * interface, the matching adapter passes the call on through its reference to MainWindow, and the
 * answer comes back the same way. The parts therefore depend on their interfaces and not on the
 * window's class. Several adapters offer the same service, such as settings(), so that each
 * interface stays complete by itself. Each adapter keeps a plain reference, so the window must
 * outlive it.
 */
#pragma once

#include "editor/editorhost.h"
#include "exam/examhost.h"
#include "files/filecommandshost.h"
#include "mainwindow/panelhost.h"
#include "portal/portalhost.h"
#include "run/writelog.h"
#include "startpage/startpagehost.h"

namespace kelva::mainwindow {

// A forward declaration is enough here because the adapters only store a reference. The code that
// defines their methods needs the complete class.
class MainWindow;

// The window as each of the parts it holds sees it: one small adapter per host
// interface, owned by the window and forwarding to its commands and panels. None of
// them holds state of its own.

class WindowEditorHost : public editor::EditorHost
{
public:
    // The reference is bound once and cannot be changed later, which also means that an adapter
    // cannot be assigned to. The constructor is explicit so that a window never turns into a host
    // by an implicit conversion.
    explicit WindowEditorHost(MainWindow &window)
        : w(window)
    {}
    QStatusBar *editorStatusBar() override;
    QTabWidget *notebook() override;
    bool isNewPythonFile() const override;
    void refresh(editor::CodeEditor *editor) override;
    void updateCodeView(const editor::Outline &outline) override;
    void onCode() override;
    void onCodeCheck() override;
    void startShellCommand(const QString &command) override;
    void openHelpPage(const QUrl &page) override;
    config::Settings &settings() override;

private:
    MainWindow &w;
};

// examRunning() lets the panels ask about the exam state at the moment they need it, instead of
// keeping a copy that could go stale.
class WindowPanelHost : public PanelHost
{
public:
    explicit WindowPanelHost(MainWindow &window)
        : w(window)
    {}
    bool save() override;
    void refresh(editor::CodeEditor *editor) override;
    bool examRunning() const override;
    void showNoProgram() override;
    CodeView *outline() override;
    void showStatus(const QString &text) override;
    QDialog *openDeadCodeCheck(editor::CodeEditor *editor, CodeView *view) override;
    QDialog *openStyleCheck(editor::CodeEditor *editor, CodeView *view) override;
    void compile(const QString &fileName) override;
    void startInterpreter() override;
    void refreshUndoRedo() override;
    void showFirstRibbonPage() override;
    UsageLog &usageLog() override;

private:
    MainWindow &w;
};

// fileNameOf() takes the editor widget and returns an optional, so an editor without a file name
// is told apart by std::nullopt rather than by a special string.
class WindowDiagnosticsHost : public run::DiagnosticsHost
{
public:
    explicit WindowDiagnosticsHost(MainWindow &window)
        : w(window)
    {}
    std::optional<QString> fileNameOf(QsciScintilla *editor) const override;
    config::Settings &settings() override;

private:
    MainWindow &w;
};

// The opening commands return a bool because the page acts on the answer: true lets it give way.
// newProgram() and showHelp() have no such answer to give.
class WindowStartPageHost : public startpage::StartPageHost
{
public:
    explicit WindowStartPageHost(MainWindow &window)
        : w(window)
    {}
    QWidget *mainWidget() override;
    bool openPath(const QString &path) override;
    void newProgram() override;
    // Like open(), the page gives way whenever no exam forbids it, a cancelled dialog too.
    bool openPrograms(const QString &programFolder) override;
    bool exampleProgram() override;
    void showHelp() override;
    config::Settings &settings() override;

private:
    MainWindow &w;
};

class WindowPortalHost : public portal::PortalHost
{
public:
    explicit WindowPortalHost(MainWindow &window)
        : w(window)
    {}
    void setToken(const QString &token) override;
    void clearToken() override;
    void refreshExams() override;
    void openProgram(const QString &path) override;
    void programDownloaded(const QString &path) override;
    config::Settings &settings() override;

private:
    MainWindow &w;
};

// The editor is reached only through texts, paths and counts, so exam code never handles an editor
// pointer. countdownPlace() is given the size to be placed and can answer that there is no place.
class WindowExamHost : public exam::ExamHost
{
public:
    explicit WindowExamHost(MainWindow &window)
        : w(window)
    {}
    int editorTabCount() override;
    bool hasCurrentEditor() override;
    QString currentEditorText() override;
    std::optional<QString> currentEditorFile() override;
    void setCurrentEditorFile(const QString &path) override;
    void openEmptyEditor() override;
    std::optional<QPoint> countdownPlace(const QSize &size) override;
    void clearOpenExam() override;
    void examWindowClosed(exam::ExamWindow *window) override;
    void refreshExams() override;
    config::Settings &settings() override;

private:
    MainWindow &w;
};

// Creating an editor, adding its tab and making it current are separate calls, which leaves the
// order to the file commands.
class WindowFileHost : public files::FileCommandsHost
{
public:
    explicit WindowFileHost(MainWindow &window)
        : w(window)
    {}
    QWidget *window() override;
    QTabWidget *editorTabs() override;
    QStatusBar *fileStatusBar() override;
    editor::CodeEditor *currentEditor() override;
    void setCurrentEditor(editor::CodeEditor *editor) override;
    editor::CodeEditor *createEditor() override;
    void addEditorTab(editor::CodeEditor *editor) override;
    bool examRunning() const override;
    void setOpeningFiles(bool on) override;
    void logAction(const QString &action, const QString &file) override;
    void setFileActionsEnabled(bool on) override;
    void clearOutlineSelection() override;
    // Returns the owning pointer itself by reference, so a caller can replace or reset the store
    // and not just use it. A plain pointer taken from it dangles after such a replacement.
    std::unique_ptr<files::RecentManager> &recentStore() override;
    void reloadSettings() override;
    config::Settings &settings() override;

private:
    MainWindow &w;
};

} // namespace kelva::mainwindow
