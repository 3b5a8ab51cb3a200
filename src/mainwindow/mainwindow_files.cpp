// The file commands of the window: new, close, open, save, save as, the example program,
// print, find and replace, the recent-files popup, the box folder, and making an editor
// the current one. Everything but closing a tab is done by files::FileCommands, which
// reaches the window through WindowFileHost.

#include "mainwindow/mainwindow.h"

#include "config/configuration.h"
#include "editor/codeeditor.h"
#include "files/filecommands.h"
#include "files/fileio.h"
#include "files/recentmanager.h"
#include "files/recentpopup.h"
#include "mainwindow/codeview.h"
#include "mainwindow/loggingeditor.h"
#include "mainwindow/tabwidget.h"
#include "mainwindow/usagelog.h"
#include "startpage/ucemptyrecent.h"

#include <QStatusBar>

namespace kelva::mainwindow {

// The window as the file commands see it.
class WindowFileHost : public files::FileCommandsHost
{
public:
    explicit WindowFileHost(MainWindow &window) : m_w(window) {}

    QWidget *window() override { return &m_w; }
    QTabWidget *editorTabs() override { return m_w.m_notebook; }
    QStatusBar *fileStatusBar() override { return m_w.m_statusBar; }
    editor::CodeEditor *currentEditor() override { return m_w.textPad; }
    void setCurrentEditor(editor::CodeEditor *editor) override { m_w.textPad = editor; }
    editor::CodeEditor *createEditor() override { return m_w.createEditor(); }
    void addEditorTab(editor::CodeEditor *editor) override
    {
        // Every editor handed back here was made by createEditor above.
        m_w.addEditorTab(static_cast<LoggingEditor *>(editor));
    }
    bool examRunning() const override { return m_w.examRunning(); }
    void setOpeningFiles(bool on) override { m_w.m_isNewPythonFile = on; }
    void logAction(const QString &action, const QString &file) override
    {
        m_w.m_usageLog->record(action, file, std::nullopt, true);
    }
    void setFileActionsEnabled(bool on) override { m_w.changeToolbarButtonActive(on); }
    void clearOutlineSelection() override
    {
        if (m_w.codeView)
            m_w.codeView->refresh();
    }
    std::unique_ptr<files::RecentManager> &recentStore() override { return m_w.rm; }
    void reloadSettings() override { m_w.c = std::make_unique<config::Configuration>(); }

private:
    MainWindow &m_w;
};

files::FileCommands &MainWindow::fileCommands()
{
    if (!m_fileCommands) {
        m_fileCommands = new files::FileCommands(std::make_unique<WindowFileHost>(*this), this);
        files::RecentPopup::setPlaceholderFactory(
            [](QWidget *parent) { return new startpage::UcEmptyRecent(parent); });
    }
    return *m_fileCommands;
}

LoggingEditor *MainWindow::createEditor()
{
    return new LoggingEditor(this, logAndInd.get(), menus);
}

void MainWindow::addEditorTab(LoggingEditor *editor)
{
    m_notebook->newTab(editor);
    m_notebook->setCurrentIndex(m_notebook->count() - 1);
    textPad = editor;
    m_notebook->textPad = editor;
}

void MainWindow::closeCurrentTab()
{
    m_notebook->closeTab(m_notebook->currentIndex());
}

bool MainWindow::writeEditor(editor::CodeEditor *editor, const QString &path, QString *error)
{
    try {
        files::writeFileAtomically(path, editor->text().toUtf8());
        return true;
    } catch (const files::FileError &e) {
        *error = e.text();
        return false;
    }
}

void MainWindow::newFile() { fileCommands().newProgram(); }
bool MainWindow::open(bool starter, const QString &getPath) { return fileCommands().open(starter, getPath); }
void MainWindow::openPythonFiles() { fileCommands().openPythonFiles(); }
bool MainWindow::openFile(const QString &filePath) { return fileCommands().openFile(filePath); }
bool MainWindow::save() { return fileCommands().save(); }
bool MainWindow::saveAs() { return fileCommands().saveAs(); }
bool MainWindow::saveAsExample() { return fileCommands().saveAsExample(); }
void MainWindow::refresh(editor::CodeEditor *editor) { fileCommands().refresh(editor); }
void MainWindow::onPrint() { fileCommands().onPrint(); }
void MainWindow::onSearch() { fileCommands().onSearch(); }
void MainWindow::history() { fileCommands().history(); }
void MainWindow::kelvaBox() { fileCommands().kelvaBox(); }

} // namespace kelva::mainwindow
