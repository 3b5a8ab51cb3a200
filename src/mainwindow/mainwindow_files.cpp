// The file commands of the window: new, close, open, save, save as, the example program,
// print, find and replace, the recent-files popup, the box folder, and making an editor
// the current one. Everything but closing a tab is done by files::FileCommands, which
// reaches the window through its adapter, WindowFileHost.

#include "mainwindow/mainwindow.h"

#include "editor/codeeditor.h"
#include "files/filecommands.h"
#include "files/fileio.h"
#include "files/recentmanager.h"
#include "files/recentpopup.h"
#include "mainwindow/codeview.h"
#include "mainwindow/loggingeditor.h"
#include "mainwindow/runbridge.h"
#include "mainwindow/tabwidget.h"
#include "mainwindow/windowhosts.h"
#include "run/runcommands.h"
#include "startpage/ucemptyrecent.h"
#include "widgets/messagebox.h"

#include <QFileInfo>
#include <QStatusBar>

namespace kelva::mainwindow {

// The forwarders at the end of this file come through here, so whichever file command is used
// first creates the command object and registers the placeholder factory; later calls skip both.
files::FileCommands &MainWindow::fileCommands()
{
    if (!m_fileCommands) {
        m_fileCommands = new files::FileCommands(std::make_unique<WindowFileHost>(*this), this);
        // The factory is handed to a static function and is not tied to this window's lifetime. It
        // therefore holds a QPointer instead of a bare this, which would dangle once the window is
        // deleted.
        files::RecentPopup::setPlaceholderFactory(
            [self = QPointer<MainWindow>(this)](QWidget *parent) -> QWidget * {
                // A window gone since leaves the popup its plain text.
                return self ? new startpage::UcEmptyRecent(self->settings(), parent) : nullptr;
            });
    }
    return *m_fileCommands;
}

LoggingEditor *MainWindow::createEditor()
{
    return new LoggingEditor(*m_panelHost, m_editorHost.get(), logAndInd.get(), menus, this);
}

// The tab is appended, so its index is count() - 1: with three tabs already open it becomes index
// 3. In an empty notebook Qt makes the page current while adding it, and setCurrentIndex then
// changes nothing. Both textPad pointers are set here in either case, before the run commands are
// told to follow the editor.
void MainWindow::addEditorTab(LoggingEditor *editor)
{
    m_notebook->newTab(editor);
    m_notebook->setCurrentIndex(m_notebook->count() - 1);
    textPad = editor;
    m_notebook->textPad = editor;
    runCommandsOf(*this).followEditor(editor);
}

// Without an open tab the index is -1. closeTab passes over that in its range checks and goes on
// to the state without a program.
void MainWindow::closeCurrentTab()
{
    m_notebook->closeTab(m_notebook->currentIndex());
}

// The text is written as UTF-8. On a FileError its text goes into *error, so callers must pass a
// valid pointer; *error is left untouched on success, and other exceptions pass through.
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

namespace {
// canonicalFilePath resolves symbolic links, so two routes to one file compare equal, but it is
// empty for a file that does not exist. If a is missing, the absolute paths decide; if only b is
// missing, the result is false.
bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() ? ca == QFileInfo(b).canonicalFilePath()
                         : QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}
} // namespace

void MainWindow::takeDownloaded(const QString &path)
{
    QString text;
    try {
        // Reading comes before any tab is touched: a file that cannot be read leaves the tabs as
        // they are and only reports in the status bar.
        text = files::readProgramText(path);
    } catch (const files::FileError &e) {
        showStatus(e.text());
        return;
    }
    for (int i = 0; i < m_notebook->count(); ++i) {
        auto *editor = qobject_cast<editor::CodeEditor *>(m_notebook->widget(i));
        if (!editor || !editor->filename() || !sameFile(*editor->filename(), path)
            || editor->text() == text)
            continue;
        const QString name = QFileInfo(path).fileName();
        if (m_notebook->tabText(i).contains(QLatin1Char('*'))) {
            // take stays false unless the Yes callback has run, so any other way out of the
            // question keeps the unsaved text.
            bool take = false;
            widgets::CustomizeMessageBox_Yes_No(
                m_settings,
                QStringLiteral(
                    "<b>%1</b> dosyası buluttan indirildi, ancak sekmesinde kaydedilmemiş "
                    "değişiklikleriniz var.<br>Sekme indirilen dosyayı göstersin mi?<br><br>"
                    "<b>Hayır</b> derseniz değişiklikleriniz sekmede kalır; kaydederseniz "
                    "indirilen dosyanın yerine geçer.")
                    .arg(name.toHtmlEscaped()),
                [&take] { take = true; });
            if (!take)
                continue;
        }
        // The text goes in before the title is reset, so a star present by then is dropped as
        // well: "a.py*" ends as "a.py".
        editor->setText(text);
        // What the tab shows is now what the file holds.
        m_notebook->setTabText(i, name);
    }
}

// Picks the first tab, from the left, whose editor has this file. A new program without a file
// name never matches. Switching the index makes the notebook's changeTab update the outline and
// the host.
bool MainWindow::showOpenTab(const QString &path)
{
    for (int i = 0; i < m_notebook->count(); ++i) {
        auto *editor = qobject_cast<editor::CodeEditor *>(m_notebook->widget(i));
        if (editor && editor->filename() && sameFile(*editor->filename(), path)) {
            m_notebook->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void MainWindow::newFile()
{
    fileCommands().newProgram();
}
bool MainWindow::open(bool starter, const QString &getPath)
{
    return fileCommands().open(starter, getPath);
}
void MainWindow::openPythonFiles()
{
    fileCommands().openPythonFiles();
}
bool MainWindow::openFile(const QString &filePath)
{
    return fileCommands().openFile(filePath);
}
// RunBridge::save calls this and drops the result, so a cancelled or failed save is not reported
// to the run commands by that route.
bool MainWindow::save()
{
    return fileCommands().save();
}
bool MainWindow::saveAs()
{
    return fileCommands().saveAs();
}
bool MainWindow::saveAsExample()
{
    return fileCommands().saveAsExample();
}
void MainWindow::refresh(editor::CodeEditor *editor)
{
    fileCommands().refresh(editor);
}
void MainWindow::onPrint()
{
    fileCommands().onPrint();
}
void MainWindow::onSearch()
{
    fileCommands().onSearch();
}
void MainWindow::history()
{
    fileCommands().history();
}
void MainWindow::kelvaBox()
{
    fileCommands().kelvaBox();
}

} // namespace kelva::mainwindow
