/*
 * Carries out the window's file commands by steering the host's tabs, editors, status bar and
 * recent-files store. Each public command runs its body inside commandEdge, which turns an
 * exception into a report line and a fallback result. Opening reads the text first, then fills a
 * new editor and hands it to the host. Saving writes to the editor's own file name and passes on
 * to saveAs when there is none or the write fails; saveAs then calls refresh, so that the title
 * and the working folder follow the new path.
 */
#include "files/filecommands.h"

#include "core/report.h"
#include "editor/codeeditor.h"
#include "files/boxfolder.h"
#include "files/filedialogs.h"
#include "files/fileio.h"
#include "files/findreplacedialog.h"
#include "files/printing.h"
#include "files/recentmanager.h"
#include "files/recentpopup.h"
#include "widgets/interfacefont.h"
#include "widgets/messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QTabWidget>

#include <cerrno>

namespace kelva::files {

namespace {
const QString ExamRunning = QStringLiteral("Aktif Sınavınız varken yeni pencere açamazsınız");
const QString NotSaved = QStringLiteral("Dosya kayıt edilemedi !");
// Starts with a space because it is appended straight to the path.
const QString Saved = QStringLiteral(" kaydedildi");
const QString NoFileTitle = QStringLiteral("Kelva Kod Editörü");
constexpr int StatusMs = 3000;

// Runs a command's body; a failure is printed as one line and the command gives `failed`.
template <class Result, class Body>
Result commandEdge(const char *what, Result failed, Body &&body)
{
    // The type of `failed` fixes the result type, so commands without a result pass 0 and have
    // their body return 0. Commands that call each other each have their own edge: an exception
    // inside openFile is reported as "open file", and open sees only the false.
    try {
        return body();
    } catch (const std::exception &e) {
        core::reportFailure(lcFiles,
                            QStringLiteral("error %1: %2")
                                .arg(QString::fromUtf8(what), QString::fromUtf8(e.what())));
    } catch (...) {
        core::reportFailure(lcFiles, QStringLiteral("error ") + QString::fromUtf8(what));
    }
    return failed;
}

// Clears the host's opening flag when the command ends, however it ends.
class OpeningFiles
{
public:
    // The flag is not counted: the end of an inner object would clear it for an outer one too. So
    // open and openPythonFiles each hold one, and openFile, which they call, holds none. When a
    // body throws, the destructor runs before commandEdge's handler reports.
    explicit OpeningFiles(FileCommandsHost &host)
        : m_host(host)
    {
        m_host.setOpeningFiles(true);
    }
    ~OpeningFiles() { m_host.setOpeningFiles(false); }

private:
    FileCommandsHost &m_host;
};

QString baseName(const QString &path)
{
    return QFileInfo(path).fileName();
}
} // namespace

const QString FileCommands::ExampleSource = QStringLiteral("print(\"Merhaba Dünya\")");

FileCommands::FileCommands(std::unique_ptr<FileCommandsHost> host, QObject *parent)
    : QObject(parent),
      m_host(std::move(host))
{}

// A dialog that was closed earlier has already been deleted through deleteLater; its QPointer then
// reads null, and deleting null does nothing. Plain pointers in this list would be deleted twice.
FileCommands::~FileCommands()
{
    // The dialogs have no parent: they go with the window's commands.
    for (const QPointer<QDialog> &dialog : qAsConst(m_findDialogs))
        delete dialog.data();
}

// Tells the learner about the refusal itself, so a caller only has to return at once. openFile
// asks again although open has asked before: it is also reached directly from the recent-files
// popup, and an exam may have begun while a file dialog was open.
bool FileCommands::refusedForExam() const
{
    if (!m_host->examRunning())
        return false;
    widgets::CustomizeMessageBox_Ok(m_host->settings(), ExamRunning, QStringLiteral("critical"));
    return true;
}

editor::CodeEditor *FileCommands::editorOfCurrentTab() const
{
    // The current editor may be a closed tab's hidden editor; only a tab's editor counts.
    if (!m_host->editorTabs()->currentWidget())
        return nullptr;
    return m_host->currentEditor();
}

void FileCommands::showStatus(const QString &text) const
{
    m_host->fileStatusBar()->showMessage(text, StatusMs);
}

QString FileCommands::withPyExtension(const QString &chosen) const
{
    // The comparison is case-sensitive: "odev.py" is kept, "odev" becomes "odev.py" and "odev.PY"
    // becomes "odev.PY.py".
    if (chosen.endsWith(QLatin1String(".py")))
        return chosen;
    const QString path = chosen + QStringLiteral(".py");
    if (!QFileInfo::exists(path))
        return path;
    // The dialog asked only about the name as typed; the longer name is asked about here.
    bool replace = false;
    // The callback sets `replace` through a reference and the value is read right afterwards, so
    // this depends on the box returning only once it has been answered. Without a yes, `replace`
    // stays false and the empty result tells the caller to write nothing.
    widgets::CustomizeMessageBox_Yes_No(
        m_host->settings(),
        QStringLiteral("<b>%1</b> adlı dosya zaten var.<br><br>Üzerine yazılsın mı?")
            .arg(baseName(path).toHtmlEscaped()),
        [&] { replace = true; });
    return replace ? path : QString();
}

void FileCommands::setTabTextOf(editor::CodeEditor *editor, const QString &path) const
{
    // The index is -1 when the editor is not a page of the tab widget; then no tab is renamed.
    const int index = m_host->editorTabs()->indexOf(editor);
    if (index >= 0)
        m_host->editorTabs()->setTabText(index, baseName(path));
}

void FileCommands::newProgram()
{
    commandEdge("new", 0, [&] {
        if (refusedForExam())
            return 0;
        m_host->addEditorTab(m_host->createEditor());
        m_host->setFileActionsEnabled(true);
        return 0;
    });
}

bool FileCommands::open(bool starter, const QString &getPath)
{
    return commandEdge("open", false, [&] {
        OpeningFiles opening(*m_host);
        if (refusedForExam())
            return false;
        // Runs for a starter path as well, so the box folder is created on that way too. The
        // folder only sets where the dialog starts; an empty string does not stop the command.
        const QString box = kelvaKutuFolder(m_host->settings());
        const QString path =
            starter ? getPath : getOpenFileName(m_host->window(), QStringLiteral("Aç"), box);
        return openFile(path);
    });
}

void FileCommands::openPythonFiles()
{
    commandEdge("open", 0, [&] {
        OpeningFiles opening(*m_host);
        if (refusedForExam())
            return 0;
        const QString box = kelvaKutuFolder(m_host->settings());
        // The result of openFile is ignored on purpose: a file that cannot be read puts its
        // message in the status bar and the loop goes on with the next one. Each file that opens
        // becomes the current tab, so the last of them stays in front.
        for (const QString &path : getOpenFileNames(m_host->window(), QStringLiteral("Aç"), box))
            openFile(path);
        return 0;
    });
}

bool FileCommands::openFile(const QString &filePath)
{
    return commandEdge("open file", false, [&] {
        if (refusedForExam())
            return false;
        // A relative path is fixed now: the working folder moves with the current tab,
        // and a later save must not land in another tab's folder.
        const QString path = filePath.isEmpty() || QDir::isAbsolutePath(filePath)
                                 ? filePath
                                 : QDir::current().absoluteFilePath(filePath);
        // Becomes true once the tab exists. If the recent-files store or the log throws after
        // that, the message is shown but the file actions are still enabled for the open tab.
        bool added = false;
        try {
            // Read before an editor is created, so an unreadable file leaves no empty tab behind.
            const QString text = readProgramText(path);
            // The pointer owns the editor until addEditorTab has returned, so an exception on the
            // way deletes it. release() then gives it up to the host; without that the editor
            // would be deleted while still in its tab.
            std::unique_ptr<editor::CodeEditor> editor(m_host->createEditor());
            editor->setText(text);
            // Must come before addEditorTab, because the host titles the new tab after the
            // editor's file.
            editor->setFilename(path);
            m_host->addEditorTab(editor.get());
            editor.release();
            added = true;
            m_host->recentStore()->addItem(baseName(path), path);
            m_host->logAction(QStringLiteral("Eylem: Aç"), path);
        } catch (const std::exception &e) {
            showStatus(QString::fromStdString(e.what()));
        }
        if (added)
            m_host->setFileActionsEnabled(true);
        return true;
    });
}

bool FileCommands::save()
{
    return commandEdge("save", false, [&] {
        editor::CodeEditor *editor = editorOfCurrentTab();
        if (!editor)
            return false;
        // No name and an empty name mean the same here: the program has no file yet, and the
        // learner is asked for one.
        const QString name = editor->filename().value_or(QString());
        if (name.isEmpty())
            return saveAs();
        try {
            writeFileAtomically(name, editor->text().toUtf8());
        } catch (const FileError &e) {
            showStatus(e.text());
            // When the file cannot be written, the learner is led straight to choosing another
            // place, and the result is that of saveAs.
            return saveAs();
        }
        showStatus(name + Saved);
        setTabTextOf(editor, name);
        m_host->recentStore()->addItem(baseName(name), name);
        return true;
    });
}

bool FileCommands::saveAs()
{
    return commandEdge("save as", false, [&] {
        editor::CodeEditor *editor = editorOfCurrentTab();
        if (!editor)
            return false;
        const QString box = kelvaKutuFolder(m_host->settings());
        const QString chosen = getSaveFileName(m_host->window(), QStringLiteral("Kaydet"), box);
        // A cancelled dialog and a declined replacement both end as an empty path, so they share
        // the "not saved" message below.
        const QString path = chosen.isEmpty() ? QString() : withPyExtension(chosen);
        if (path.isEmpty()) {
            showStatus(NotSaved);
            return false;
        }
        try {
            // Written before the editor gets its new name: after a failure the editor still
            // belongs to its former file, and the next save goes there.
            writeFileAtomically(path, editor->text().toUtf8());
        } catch (const FileError &e) {
            showStatus(e.text());
            return false;
        }
        showStatus(path + Saved);
        // refresh takes the title and the working folder from the editor's file name, so the name
        // has to be set first.
        editor->setFilename(path);
        refresh(editor);
        setTabTextOf(editor, path);
        const int index = m_host->editorTabs()->indexOf(editor);
        if (index >= 0)
            m_host->editorTabs()->setTabToolTip(index, path);
        m_host->recentStore()->addItem(baseName(path), path);
        return true;
    });
}

bool FileCommands::saveAsExample()
{
    return commandEdge("example", false, [&] {
        // Proposed inside the box folder itself, wherever the desktop keeps documents.
        const QString box = kelvaKutuFolder(m_host->settings());
        const QString proposed = QDir(box).filePath(QStringLiteral("merhabadunya.py"));
        const QString chosen =
            getSaveFileName(m_host->window(), QStringLiteral("Kaydet"), proposed);
        if (chosen.isEmpty())
            return false;
        const QString fullpath = withPyExtension(chosen);
        if (fullpath.isEmpty())
            return false;
        try {
            writeFileAtomically(fullpath, ExampleSource.toUtf8());
            showStatus(fullpath + Saved);
            // The text is read back from disk, so the tab shows what the file really holds. If
            // this or a later step throws, the result is false although the file has been written.
            const QString text = readProgramText(fullpath);
            editor::CodeEditor *editor = m_host->createEditor();
            editor->setText(text);
            editor->setFilename(fullpath);
            m_host->addEditorTab(editor);
            m_host->recentStore()->addItem(baseName(fullpath), fullpath);
            m_host->setFileActionsEnabled(true);
            return true;
        } catch (const std::exception &e) {
            core::reportFailure(lcFiles, QString::fromUtf8(e.what()));
            return false;
        }
    });
}

void FileCommands::refresh(editor::CodeEditor *editor)
{
    commandEdge("refresh", 0, [&] {
        if (!editor)
            return 0;
        // Done before anything else, so the editor is current even when it has no file or its
        // folder cannot be entered.
        m_host->setCurrentEditor(editor);
        const QString name = editor->filename().value_or(QString());
        if (name.isEmpty()) {
            m_host->window()->setWindowTitle(NoFileTitle);
            return 0;
        }
        // For "/home/u/KelvaKutu/a.py" this is "/home/u/KelvaKutu"; for a bare "a.py" it is ".".
        const QString folder = QFileInfo(name).path();
        // setCurrent returns just true or false, so the cause is taken from errno. Clearing it
        // first keeps an older error from being shown, and ENOENT stands in when no code was set.
        errno = 0;
        // Moves the working folder of the whole process, not of one tab, so relative paths used
        // later resolve against the folder of the editor refreshed last.
        if (QDir::setCurrent(folder))
            m_host->window()->setWindowTitle(name);
        else
            showStatus(errnoText(errno ? errno : ENOENT, folder));
        m_host->clearOutlineSelection();
        return 0;
    });
}

void FileCommands::onPrint()
{
    commandEdge("print", 0, [&] {
        if (editor::CodeEditor *editor = editorOfCurrentTab())
            printProgram(*editor, m_host->window());
        return 0;
    });
}

void FileCommands::onSearch()
{
    commandEdge("search", 0, [&] {
        editor::CodeEditor *editor = editorOfCurrentTab();
        if (!editor)
            return 0;
        // Not waited for: a nested event loop per open dialog would only pile up.
        const QFont font = widgets::interfaceFont(m_host->settings());
        auto *dialog = new FindReplaceDialog(m_host->settings(), m_host->window(), editor,
                                             m_host->editorTabs(), font);
        // deleteLater waits for the event loop, because the dialog is still emitting its signal at
        // this moment and must not be destroyed inside it.
        connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
        // Drops the entries of dialogs that have since been deleted, so the list does not grow
        // with every search.
        m_findDialogs.removeAll(nullptr);
        m_findDialogs << dialog;
        return 0;
    });
}

void FileCommands::history()
{
    commandEdge("history", 0, [&] {
        // The store is replaced before the popup is built on it and has to stay in place while the
        // popup runs. A file opened from the popup is added to this same new store by openFile.
        m_host->recentStore() = std::make_unique<RecentManager>(m_host->settings());
        RecentPopup popup(
            m_host->window(), *m_host->recentStore(), m_host->settings(),
            [this](const QString &path) { return openFile(path); },
            [this] { m_host->reloadSettings(); });
        popup.exec();
        return 0;
    });
}

void FileCommands::kelvaBox()
{
    commandEdge("kelva box", 0, [this] {
        openKelvaBox(m_host->settings());
        return 0;
    });
}

} // namespace kelva::files
