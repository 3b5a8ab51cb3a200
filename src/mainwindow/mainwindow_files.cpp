// The file commands of the window: new, close, open, save, save as, the example program,
// print, and making an editor the current one.

#include "mainwindow/mainwindow.h"

#include "editor/codeeditor.h"
#include "files/filedialogs.h"
#include "files/recentmanager.h"
#include "mainwindow/codeview.h"
#include "mainwindow/guard.h"
#include "mainwindow/loggingaction.h"
#include "mainwindow/loggingeditor.h"
#include "mainwindow/tabwidget.h"
#include "mainwindow/usagelog.h"
#include "widgets/messagebox.h"

#include <Qsci/qsciprinter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QProcess>
#include <QSaveFile>
#include <QStatusBar>

namespace kelva::mainwindow {

namespace {
const QString ExamRunning = QStringLiteral("Aktif Sınavınız varken yeni pencere açamazsınız");

QString withPyExtension(QString path)
{
    if (!path.endsWith(QLatin1String(".py")))
        path += QLatin1String(".py");
    return path;
}
} // namespace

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

void MainWindow::newFile()
{
    if (examRunning()) {
        widgets::CustomizeMessageBox_Ok(ExamRunning, QStringLiteral("critical"));
        return;
    }
    addEditorTab(createEditor());
    changeToolbarButtonActive(true);
}

void MainWindow::closeCurrentTab()
{
    m_notebook->closeTab(m_notebook->currentIndex());
}

bool MainWindow::open(bool starter, const QString &getPath)
{
    if (examRunning()) {
        widgets::CustomizeMessageBox_Ok(ExamRunning, QStringLiteral("critical"));
        return false;
    }
    const QString path = starter ? getPath
                                 : files::getOpenFileName(this, QStringLiteral("Aç"),
                                                          files::kelvaKutuFolder());
    if (path.isEmpty())
        return false;
    return openFile(path);
}

void MainWindow::openPythonFiles()
{
    if (examRunning()) {
        widgets::CustomizeMessageBox_Ok(ExamRunning, QStringLiteral("critical"));
        return;
    }
    const QStringList paths = files::getOpenFileNames(this, QStringLiteral("Aç"),
                                                      files::kelvaKutuFolder());
    for (const QString &path : paths)
        openFile(path);
}

bool MainWindow::openFile(const QString &filePath)
{
    if (examRunning()) {
        widgets::CustomizeMessageBox_Ok(ExamRunning, QStringLiteral("critical"));
        return false;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        showStatus(filePath + QStringLiteral(": ") + file.errorString());
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    // The text goes in while the window says a file is being opened, so that no tab,
    // neither the new one nor the current one, is marked as changed by it.
    const bool wasOpening = m_isNewPythonFile;
    m_isNewPythonFile = true;
    LoggingEditor *editor = createEditor();
    editor->setText(text);
    editor->setFilename(filePath);
    addEditorTab(editor);
    m_notebook->setTabText(m_notebook->currentIndex(), QFileInfo(filePath).fileName());
    m_isNewPythonFile = wasOpening;
    rm->addItem(QFileInfo(filePath).fileName(), filePath);
    mainwindow::logfunc(QStringLiteral("Eylem: Aç"), filePath, std::nullopt, this);
    changeToolbarButtonActive(true);
    return true;
}

bool MainWindow::writeEditor(editor::CodeEditor *editor, const QString &path, QString *error)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = path + QStringLiteral(": ") + out.errorString();
        return false;
    }
    out.write(editor->text().toUtf8());
    if (!out.commit()) {
        *error = path + QStringLiteral(": ") + out.errorString();
        return false;
    }
    return true;
}

bool MainWindow::save()
{
    editor::CodeEditor *editor = textPad;
    if (!editor)
        return false;
    const std::optional<QString> name = editor->filename();
    if (!name)
        return saveAs();
    QString error;
    if (!writeEditor(editor, *name, &error)) {
        showStatus(error);
        return saveAs();
    }
    showStatus(*name + QStringLiteral(" kaydedildi"));
    const int index = m_notebook->indexOf(editor);
    if (index >= 0)
        m_notebook->setTabText(index, QFileInfo(*name).fileName());
    rm->addItem(QFileInfo(*name).fileName(), *name);
    return true;
}

bool MainWindow::saveAs()
{
    editor::CodeEditor *editor = textPad;
    if (!editor)
        return false;
    QString path = files::getSaveFileName(this, QStringLiteral("Kaydet"), files::kelvaKutuFolder());
    if (path.isEmpty()) {
        showStatus(QStringLiteral("Dosya kayıt edilemedi !"));
        return false;
    }
    path = withPyExtension(path);
    QString error;
    if (!writeEditor(editor, path, &error)) {
        showStatus(error);
        return false;
    }
    showStatus(path + QStringLiteral(" kaydedildi"));
    editor->setFilename(path);
    refresh(editor);
    const int index = m_notebook->indexOf(editor);
    if (index >= 0) {
        m_notebook->setTabText(index, QFileInfo(path).fileName());
        m_notebook->setTabToolTip(index, path);
    }
    rm->addItem(QFileInfo(path).fileName(), path);
    return true;
}

bool MainWindow::saveAsExample()
{
    QString path = files::getSaveFileName(
        this, QStringLiteral("Kaydet"),
        files::kelvaKutuFolder() + QStringLiteral("/merhabadunya.py"));
    if (path.isEmpty())
        return false;
    path = withPyExtension(path);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)
        || out.write(QStringLiteral("print(\"Merhaba Dünya\")").toUtf8()) < 0 || !out.commit()) {
        showStatus(path + QStringLiteral(": ") + out.errorString());
        return false;
    }
    showStatus(path + QStringLiteral(" kaydedildi"));
    const bool wasOpening = m_isNewPythonFile;
    m_isNewPythonFile = true;
    LoggingEditor *editor = createEditor();
    editor->setText(QStringLiteral("print(\"Merhaba Dünya\")"));
    editor->setFilename(path);
    addEditorTab(editor);
    m_notebook->setTabText(m_notebook->currentIndex(), QFileInfo(path).fileName());
    m_isNewPythonFile = wasOpening;
    rm->addItem(QFileInfo(path).fileName(), path);
    changeToolbarButtonActive(true);
    return true;
}

void MainWindow::refresh(editor::CodeEditor *editor)
{
    if (!editor)
        return;
    textPad = editor;
    const std::optional<QString> name = editor->filename();
    if (!name) {
        setWindowTitle(QStringLiteral("Kelva Kod Editörü"));
        return;
    }
    const QFileInfo info(*name);
    if (!QDir::setCurrent(info.absolutePath()))
        showStatus(info.absolutePath() + QStringLiteral(": klasöre geçilemedi"));
    setWindowTitle(*name);
    codeView->refresh();
}

void MainWindow::onPrint()
{
    if (!textPad)
        return;
    QsciPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print"));
    if (dialog.exec() == QDialog::Accepted)
        editor::printInPrintStyle(*textPad, printer);
}

void MainWindow::onSearch()
{
    // The find-and-replace dialog comes with the file commands' own work.
}

void MainWindow::history()
{
    // The recent-files pop-up comes with the recent-files store.
}

void MainWindow::kelvaBox()
{
    guarded("kelva box", [] {
        // The folder opener is started directly with the folder as its one argument.
        QProcess::startDetached(QStringLiteral("xdg-open"), {files::kelvaKutuFolder()});
    });
}

} // namespace kelva::mainwindow
