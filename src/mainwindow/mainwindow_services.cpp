// The window's bridges to the other services: running the program and its tools, the
// checks, the dialogs and help pages, the portal session and the exam list.

#include "mainwindow/mainwindow.h"

#include "checks/finddeadcodedialog.h"
#include "checks/pycodecheckerdialog.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "core/pyhost.h"
#include "core/report.h"
#include "core/strformat.h"
#include "editor/codeeditor.h"
#include "exam/examwindow.h"
#include "mainwindow/codeview.h"
#include "mainwindow/examlist.h"
#include "mainwindow/runbridge.h"
#include "mainwindow/tabwidget.h"
#include "mainwindow/usagelog.h"
#include "mainwindow/windowhosts.h"
#include "packages/pmdialog.h"
#include "portal/loginwindow.h"
#include "portal/userlabel.h"
#include "run/errorconsole.h"
#include "run/runcommands.h"
#include "run/runthread.h"
#include "settings/gpldialog.h"
#include "settings/helpdialog.h"
#include "settings/settingsdialog.h"
#include "webview/webview.h"
#include "widgets/messagebox.h"

#include <QDateTime>
#include <QJsonObject>
#include <QLabel>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>

#include <stdexcept>

namespace kelva::mainwindow {

// --- running the program and its tools ---

void MainWindow::run()
{
    // The first of these commands to be used creates the window's RunCommands; the others then
    // find the same object.
    runCommandsOf(*this).run();
}

// Qt sends a show event each time the window is shown again, so the flag limits the warm-up to the
// first one.
void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_warmCheckerAsked) {
        m_warmCheckerAsked = true;
        // A zero timer runs once control is back in the event loop, so the checker's start does
        // not hold up this show event. With this as the context object, the call is dropped if the
        // window is destroyed first.
        QTimer::singleShot(0, this, [this] {
            core::guarded(core::windowGuard, "warm type checker",
                          [this] { runCommandsOf(*this).startWarmChecker(); });
        });
    }
}
void MainWindow::interpreter()
{
    runCommandsOf(*this).interpreter();
}
void MainWindow::terminal()
{
    runCommandsOf(*this).terminal();
}
void MainWindow::debugger()
{
    runCommandsOf(*this).debugger();
}
void MainWindow::flowchart()
{
    runCommandsOf(*this).flowchart();
}

void MainWindow::startShellCommand(const QString &command)
{
    // The RunThread exists for this one statement, so no handle to the started command is kept
    // here.
    run::RunThread(command).start();
}

// --- checks ---

checks::CheckedEditor MainWindow::checkTarget(editor::CodeEditor *editor, CodeView *view)
{
    // The target carries functions instead of fixed values because the check's list stays open
    // beside the window: name and save are worked out when it asks. The save function captures the
    // window itself, so it must not be called after the window is gone.
    checks::CheckedEditor target;
    target.editor = editor;
    // The QPointer turns null when the editor is deleted. The name then reads as empty and saving
    // does nothing, the same as for a program that has no file yet.
    const QPointer<editor::CodeEditor> watched(editor);
    target.fileName = [watched] {
        return watched && watched->filename() ? *watched->filename() : QString();
    };
    target.save = [this, watched] {
        QString error;
        if (watched && watched->filename() && !writeEditor(watched, *watched->filename(), &error))
            showStatus(error);
    };
    // pos() is relative to the outline's parent widget, not to the screen. The view must not be
    // null.
    target.outlinePosition = view->pos();
    return target;
}

// Both lists show themselves when built and delete themselves when closed; the window
// stays usable beside them.
template <class Dialog>
static QDialog *openCheckDialog(const checks::CheckedEditor &target)
{
    // open() yields either a dialog or a failure. The failure's text is rethrown as an exception,
    // which is how the panels are promised to learn that a check could not run.
    auto opened = Dialog::open(target);
    if (!opened)
        throw std::runtime_error(opened.failure().text.toStdString());
    return *opened;
}

QDialog *MainWindow::runDeadCodeCheck(editor::CodeEditor *editor, CodeView *view)
{
    return openCheckDialog<checks::FindDeadCodeDialog>(checkTarget(editor, view));
}

QDialog *MainWindow::runStyleCheck(editor::CodeEditor *editor, CodeView *view)
{
    return openCheckDialog<checks::PyCodeCheckerDialog>(checkTarget(editor, view));
}

void MainWindow::compileToByteCode(const QString &fileName)
{
    // Python's py_compile reads the file from disk, so unsaved text in the editor is not compiled.
    // Called with the file name alone, it prints a syntax error to stderr and does not raise it.
    core::guarded(core::windowGuard, "compile",
                  [&] { core::PyHost::call("py_compile", "compile", {fileName.toStdString()}); });
}

// --- dialogs and help pages ---

void MainWindow::showSettings()
{
    core::guarded(core::windowGuard, "show settings", [this] {
        settings::SettingsDialog dialog(this, textPad.data(), m_settings);
        // The running exam's log is sent with its answer: the wipe must leave it.
        dialog.keptByWipe = [this] {
            // Looked up when the dialog asks, not when it opens. The list is empty unless an exam
            // window exists and its log has been started.
            const exam::ExamWindow *exam = m_examList->examWindow();
            return exam && exam->logStarted() ? QStringList{exam->examLogPath()} : QStringList{};
        };
        dialog.setModal(false);
        // exec() returns when the dialog is closed, so the reload after it sees everything the
        // dialog wrote.
        dialog.exec();
        // What the dialog wrote counts at once everywhere.
        m_settings.reload();
    });
}

void MainWindow::showPackage()
{
    core::guarded(core::windowGuard, "show package",
                  [this] { packages::PMDialog::open(this, textPad.data(), m_settings); });
}

void MainWindow::showLicense()
{
    core::guarded(core::windowGuard, "show license", [this] {
        auto *view = new webview::WebView(nullptr, webview::WebView::Placement::PageProcess);
        // The parts are joined without separators, so the folder parts must bring their own
        // slashes: "/opt/app/" and "docs/" give "/opt/app/docs/license.html".
        view->load(QUrl::fromLocalFile(config::Configuration::getHomeDir()
                                       + m_settings.text(config::keys::licenseFolder)
                                       + QStringLiteral("license.html")));
        settings::GPLDialog dialog(this, view, m_settings);
        dialog.exec();
    });
}

void MainWindow::showHelp()
{
    core::guarded(core::windowGuard, "help", [this] {
        auto *view = new webview::WebView(nullptr, webview::WebView::Placement::PageProcess);
        view->load(QUrl::fromLocalFile(helpFolder() + QStringLiteral("KelvaKilavuz/index.html")));
        // An older help dialog is removed first, so at most one is open; deleting null is harmless
        // on the first call. Because WA_DeleteOnClose frees the dialog when the user closes it,
        // the member has to be a pointer that clears itself.
        delete dialog;
        dialog = new settings::HelpDialog(this, view);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
}

void MainWindow::openHelpPage(const QUrl &page)
{
    core::guarded(core::windowGuard, "help page", [&] {
        auto *view = new webview::WebView(nullptr, webview::WebView::Placement::PageProcess);
        view->load(page);
        // This box is the same class that shows the licence. exec() blocks until it is closed, so
        // the local dialog and the page captured by reference stay valid meanwhile.
        settings::GPLDialog box(this, view, m_settings);
        box.exec();
    });
}

// --- portal session ---

void MainWindow::UserLoginClick()
{
    // The login window is made on the first click and reused afterwards. The server address is
    // read at that moment, so a later change of the setting does not reach an existing login
    // window.
    if (!loginWindow)
        loginWindow = new portal::LoginWindow(m_portalHost.get(), lbl_img_user,
                                              m_settings.text(config::keys::serverAddress), this);
    loginWindow->showUnder(this, lbl_img_user);
}

void MainWindow::sendCloud()
{
    // Without a login window, which the user label's click creates, this and the two transfers
    // below do nothing and show no message.
    if (loginWindow)
        loginWindow->sendCloud(textPad, m_usageLog->path(), m_notebook, rm.get());
}

void MainWindow::installCloud()
{
    core::guarded(core::windowGuard, "cloud files", [this] {
        if (loginWindow)
            loginWindow->downloadCloud();
    });
}

void MainWindow::sendTeacher()
{
    if (loginWindow)
        loginWindow->sendTeacher(textPad, m_notebook, rm.get());
}

} // namespace kelva::mainwindow
