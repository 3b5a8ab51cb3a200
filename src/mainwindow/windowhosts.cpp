/*
 * Connects the editors, panels, diagnostics, start page, portal, exam window and file commands to
 * the main window, each through a host object of its own. Most calls pass straight to the window
 * `w` or to one of its parts, so the state lives there and is shared: what one host changes, such
 * as the current editor or the opening flag, another reads. The methods with logic of their own
 * mainly cover a notebook, editor or outline that is not there.
 */
#include "mainwindow/windowhosts.h"

#include "config/configuration.h"
#include "config/settings.h"
#include "editor/codeeditor.h"
#include "mainwindow/codeview.h"
#include "mainwindow/examlist.h"
#include "mainwindow/loggingeditor.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/tabmenu.h"
#include "mainwindow/tabwidget.h"
#include "mainwindow/usagelog.h"
#include "portal/portalsession.h"

#include <QAction>
#include <QTabBar>
#include <QTabWidget>

namespace kelva::mainwindow {

// --- the editors ---

QStatusBar *WindowEditorHost::editorStatusBar()
{
    return w.m_statusBar;
}
QTabWidget *WindowEditorHost::notebook()
{
    return w.m_notebook;
}
bool WindowEditorHost::isNewPythonFile() const
{
    // The same flag that WindowFileHost::setOpeningFiles switches, so editors can tell that files
    // are being opened.
    return w.m_isNewPythonFile;
}
void WindowEditorHost::refresh(editor::CodeEditor *editor)
{
    w.refresh(editor);
}
void WindowEditorHost::updateCodeView(const editor::Outline &outline)
{
    // This and the two calls below need the outline to exist already; they do not test for it as
    // clearOutlineSelection does.
    w.codeView->updateCodeView(outline);
}
void WindowEditorHost::onCode()
{
    w.codeView->onCode();
}
void WindowEditorHost::onCodeCheck()
{
    w.codeView->onCodeCheck();
}
void WindowEditorHost::startShellCommand(const QString &command)
{
    w.startShellCommand(command);
}
void WindowEditorHost::openHelpPage(const QUrl &page)
{
    w.openHelpPage(page);
}

// --- the window's own panels ---

bool WindowPanelHost::save()
{
    return w.save();
}
void WindowPanelHost::refresh(editor::CodeEditor *editor)
{
    w.refresh(editor);
}
bool WindowPanelHost::examRunning() const
{
    return w.examRunning();
}
void WindowPanelHost::showNoProgram()
{
    w.setWindowTitle(QStringLiteral("Kelva Kod Editörü"));
    // The same switch as WindowFileHost::setFileActionsEnabled, so a later call there with true
    // brings the commands back.
    w.changeToolbarButtonActive(false);
}
CodeView *WindowPanelHost::outline()
{
    return w.codeView;
}
void WindowPanelHost::showStatus(const QString &text)
{
    w.showStatus(text);
}
QDialog *WindowPanelHost::openDeadCodeCheck(editor::CodeEditor *editor, CodeView *view)
{
    return w.runDeadCodeCheck(editor, view);
}
QDialog *WindowPanelHost::openStyleCheck(editor::CodeEditor *editor, CodeView *view)
{
    return w.runStyleCheck(editor, view);
}
void WindowPanelHost::compile(const QString &fileName)
{
    w.compileToByteCode(fileName);
}
void WindowPanelHost::startInterpreter()
{
    w.interpreter();
}
void WindowPanelHost::refreshUndoRedo()
{
    // Without a current editor both conditions are false and both commands are disabled.
    editor::CodeEditor *current = w.textPad;
    w.command(QStringLiteral("redoAction"))->setEnabled(current && current->isRedoAvailable());
    w.command(QStringLiteral("undoAction"))->setEnabled(current && current->isUndoAvailable());
}
void WindowPanelHost::showFirstRibbonPage()
{
    // The ribbon may not be there yet, in which case there is no page to show.
    if (w.tab_widget)
        w.tab_widget->KelvaTabs->setCurrentIndex(0);
}
UsageLog &WindowPanelHost::usageLog()
{
    // Returns a reference, so the window's log must have been created before a panel records
    // anything.
    return *w.m_usageLog;
}

// --- the diagnostics ---

std::optional<QString> WindowDiagnosticsHost::fileNameOf(QsciScintilla *editor) const
{
    // The diagnostics know an editor only as a QsciScintilla, while the file name belongs to
    // CodeEditor. A null pointer or another kind of editor fails the cast and gives std::nullopt,
    // the same answer as an editor that has no file name.
    if (auto *e = qobject_cast<editor::CodeEditor *>(editor))
        return e->filename();
    return std::nullopt;
}

// --- the start page ---

QWidget *WindowStartPageHost::mainWidget()
{
    return &w;
}
bool WindowStartPageHost::openPath(const QString &path)
{
    return w.open(true, path);
}
void WindowStartPageHost::newProgram()
{
    w.newFile();
}
bool WindowStartPageHost::openPrograms(const QString &programFolder)
{
    w.open(false, programFolder);
    // The result does not tell whether a program was opened: it is false only if an exam is
    // running once the call is done.
    return !w.examRunning();
}
bool WindowStartPageHost::exampleProgram()
{
    return w.saveAsExample();
}
void WindowStartPageHost::showHelp()
{
    w.showHelp();
}

// --- the portal session ---

void WindowPortalHost::setToken(const QString &token)
{
    w.m_session->setToken(token);
}
void WindowPortalHost::clearToken()
{
    w.m_session->clearToken();
}
// Asked for by the sign-in and the sign-out.
void WindowPortalHost::refreshExams()
{
    w.m_examList->setExamImage();
}
// A file that is open already is shown in its tab rather than in a second one.
void WindowPortalHost::openProgram(const QString &path)
{
    if (!w.showOpenTab(path))
        w.openFile(path);
}
void WindowPortalHost::programDownloaded(const QString &path)
{
    w.takeDownloaded(path);
}

// --- the exam window ---

int WindowExamHost::editorTabCount()
{
    // Before the notebook exists the count is 0, the same as for a notebook without tabs.
    return w.m_notebook ? w.m_notebook->count() : 0;
}
bool WindowExamHost::hasCurrentEditor()
{
    // The pointer alone is not enough: closed editors live on as hidden children of the notebook,
    // so textPad can still point to one after the last tab is gone. The current index is -1 then.
    return w.m_notebook && w.m_notebook->currentIndex() >= 0 && w.textPad;
}
QString WindowExamHost::currentEditorText()
{
    // Empty text can mean an empty editor or none at all; hasCurrentEditor tells the two apart.
    return w.textPad ? w.textPad->text() : QString();
}
std::optional<QString> WindowExamHost::currentEditorFile()
{
    return w.textPad ? w.textPad->filename() : std::nullopt;
}
void WindowExamHost::setCurrentEditorFile(const QString &path)
{
    if (w.textPad)
        w.textPad->setFilename(path);
}
void WindowExamHost::openEmptyEditor()
{
    w.newFile();
}
// Over the editor's top right corner, below its tab bar and clear of its scroll bar:
// the ribbon, the header's buttons and the exam window's own title bar and buttons lie
// above it, the chat panel's robot to its right.
std::optional<QPoint> WindowExamHost::countdownPlace(const QSize &size)
{
    // Without a notebook on a visible window there is no screen position to work from, so the
    // caller gets none.
    if (!w.m_notebook || !w.isVisible())
        return std::nullopt;
    const int gap = 24;
    const QPoint corner =
        w.m_notebook->mapToGlobal(QPoint(w.m_notebook->width(), w.m_notebook->tabBar()->height()));
    // The position is that of the countdown's top left corner. With the notebook's corner at
    // (1200, 180) and a size of 150 by 40, x is 1200 - 150 - 24 = 1026 and y is 180 + 12 = 192.
    return QPoint(corner.x() - size.width() - gap, corner.y() + gap / 2);
}
void WindowExamHost::clearOpenExam()
{
    w.m_examList->clearOpenExam();
}
void WindowExamHost::examWindowClosed(exam::ExamWindow *window)
{
    w.m_examList->examWindowClosed(window);
}
void WindowExamHost::refreshExams()
{
    // The same refresh that the portal host asks for after a sign-in or sign-out.
    w.m_examList->setExamImage();
}

// --- the file commands ---

QWidget *WindowFileHost::window()
{
    return &w;
}
QTabWidget *WindowFileHost::editorTabs()
{
    return w.m_notebook;
}
QStatusBar *WindowFileHost::fileStatusBar()
{
    return w.m_statusBar;
}
editor::CodeEditor *WindowFileHost::currentEditor()
{
    return w.textPad;
}
void WindowFileHost::setCurrentEditor(editor::CodeEditor *editor)
{
    w.textPad = editor;
}
// addEditorTab below casts without a check, so only editors obtained here may be passed to it; any
// other type would be undefined behaviour.
editor::CodeEditor *WindowFileHost::createEditor()
{
    return w.createEditor();
}
void WindowFileHost::addEditorTab(editor::CodeEditor *editor)
{
    // Every editor handed back here was made by createEditor above.
    w.addEditorTab(static_cast<LoggingEditor *>(editor));
}
bool WindowFileHost::examRunning() const
{
    return w.examRunning();
}
void WindowFileHost::setOpeningFiles(bool on)
{
    w.m_isNewPythonFile = on;
}
void WindowFileHost::logAction(const QString &action, const QString &file)
{
    // The last argument marks this as an action of the window, so it also reaches the log of a
    // running exam. An empty `file` leaves the file key out of the record.
    w.m_usageLog->logfunc(action, file, std::nullopt, true);
}
void WindowFileHost::setFileActionsEnabled(bool on)
{
    w.changeToolbarButtonActive(on);
}
void WindowFileHost::clearOutlineSelection()
{
    if (w.codeView)
        w.codeView->refresh();
}
// Hands out the owning pointer itself, so the file commands can create or replace the store while
// the window stays its owner.
std::unique_ptr<files::RecentManager> &WindowFileHost::recentStore()
{
    return w.rm;
}
void WindowFileHost::reloadSettings()
{
    // Reloads the window's settings object in place, so references handed out earlier stay valid.
    w.settings().reload();
}

// This and the accessors below return the window's settings by reference, not a copy, so a change
// made through one host is visible through the others.
config::Settings &WindowEditorHost::settings()
{
    return w.settings();
}
config::Settings &WindowDiagnosticsHost::settings()
{
    return w.settings();
}
config::Settings &WindowStartPageHost::settings()
{
    return w.settings();
}
config::Settings &WindowPortalHost::settings()
{
    return w.settings();
}
config::Settings &WindowExamHost::settings()
{
    return w.settings();
}
config::Settings &WindowFileHost::settings()
{
    return w.settings();
}

} // namespace kelva::mainwindow
