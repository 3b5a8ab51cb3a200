// The window's own commands and slots: version box, font reset, shortcut table, help,
// tab and console slots, the chat panel toggle, editor commands, close and placement.

#include "mainwindow/mainwindow.h"

#include "core/report.h"
#include "editor/codeeditor.h"
#include "chatpanel/ucchatbotview.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "core/pyhost.h"
#include "core/pystr.h"
#include "mainwindow/hoverbutton.h"
#include "mainwindow/loggingeditor.h"
#include "settings/restart.h"
#include "mainwindow/shortcuttable.h"
#include "mainwindow/tabwidget.h"
#include "mainwindow/toolbar.h"
#include "run/writelog.h"
#include "settings/helpdialog.h"
#include "webview/webview.h"
#include "widgets/messagebox.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSplitter>


namespace kelva::mainwindow {

void MainWindow::LogoClick()
{
    showReleaseInfo();
}

void MainWindow::showReleaseInfo()
{
    QString text;
    try {
        const QString python = QString::fromStdString(
            core::PyHost::evaluate("'.'.join(map(str, __import__('sys').version_info[:3]))")
                .get<std::string>());
        text = QStringLiteral("Kelva Editör Sürüm: ") + m_settings.text(config::keys::release)
               + QStringLiteral("\nPython version: ") + python
               + QStringLiteral("\nQt version: ") + QStringLiteral(QT_VERSION_STR)
               // Kelva uses Qt directly: the binding line names the Qt library it runs on.
               + QStringLiteral("\nPyQt version: ") + QString::fromLatin1(qVersion());
    } catch (const std::exception &e) {
        core::reportFailure(lcWindow, QStringLiteral("error show releaseInfo: ") + QString::fromUtf8(e.what()));
        return;
    }
    widgets::CustomizeMessageBox_Ok(text.toHtmlEscaped().replace('\n', QStringLiteral("<br>")),
                                    QStringLiteral("information"));
}

void MainWindow::fontReset()
{
    widgets::YesNoOptions options;
    options.clickAccept = [this] {
        core::guarded(core::windowGuard, "font reset", [this] { fontResetClick(); });
    };
    options.icon = QStringLiteral("information");
    widgets::CustomizeMessageBox_Yes_No(
        QStringLiteral("Kelva editör font ayarları varsayılan hale getirilecek ve editör yeniden "
                       "başlatılacaktır devam etmek istiyor musunuz?"),
        options);
}

void MainWindow::fontResetClick()
{
    // The restart ends this process: the open programs are offered for saving first, and
    // "Vazgeç" leaves everything as it was.
    if (!closeAllTabs())
        return;
    m_settings.edit([](config::Configuration &c) {
        c.setCodeFont(QStringLiteral("Consolas"));
        c.updateConfig(QStringLiteral("Size"), QStringLiteral("size"), QStringLiteral("16"));
        c.setEditorFont(QStringLiteral("Tahoma"));
        c.updateConfig(QStringLiteral("Size"), QStringLiteral("editorsize"), QStringLiteral("10"));
    });
    settings::restartProgram();
}

void MainWindow::statusBtnClick()
{
    widgets::YesNoOptions options;
    options.clickCancel = [this] {
        core::guarded(core::windowGuard, "shortcut help", [this] { detailInfoClick(); });
    };
    options.yes = QStringLiteral("Tamam");
    options.no = QStringLiteral("Detaylı Bilgi");
    options.icon = QStringLiteral("information");
    widgets::CustomizeMessageBox_Yes_No(shortcutTableHtml(), options);
}

QString MainWindow::helpFolder() const
{
    return config::Configuration::getHomeDir() + m_settings.text(config::keys::helpFolder);
}

void MainWindow::detailInfoClick()
{
    auto *view = new webview::WebView;
    QUrl page = QUrl::fromLocalFile(helpFolder() + QStringLiteral("KelvaKilavuz/Yardim_Bolum2.html"));
    page.setFragment(QStringLiteral("klavye-kısayolları"));
    view->load(page);
    delete helpDialog;
    helpDialog = new settings::HelpDialog(this, view);
    helpDialog->setAttribute(Qt::WA_DeleteOnClose);
    helpDialog->show();
}

void MainWindow::help()
{
    showHelp();
}

void MainWindow::tabChanged()
{
    try {
        if (logAndInd)
            logAndInd->newErrorConsole(textPad);
    } catch (...) {
        // The console keeps what it showed.
    }
}

void MainWindow::tabClosed()
{
    if (logAndInd && m_notebook->textPad)
        logAndInd->removeError(m_notebook->textPad);
}

void MainWindow::errorMoved(int pos, int index)
{
    Q_UNUSED(pos);
    Q_UNUSED(index);
    const QList<int> sizes = splitterV->sizes();
    if (sizes.size() > 1 && sizes.at(1) == 0 && textPad)
        core::guarded(core::windowGuard, "error console",
                      [this] { logAndInd->clearIndıcator(textPad); });
}

void MainWindow::closeErrorConsole()
{
    logAndInd->closePressed(textPad);
}

void MainWindow::closeChatBotView()
{
    if (chatbotview->closeForm())
        label_robot->hide();
    else
        label_robot->show();
}

void MainWindow::changeToolbarButtonActive(bool activeState)
{
    toolbar->changeToolbarButtonActive(activeState);
    btnRun->setEnabled(activeState);
}

void MainWindow::zoomIn()
{
    if (textPad)
        textPad->zoomIn();
}

void MainWindow::zoomOut()
{
    if (textPad)
        textPad->zoomOut();
}

void MainWindow::undo()
{
    if (!textPad)
        return;
    textPad->undo();
    if (auto *e = qobject_cast<LoggingEditor *>(textPad.data()))
        e->redoUndosetEnabled();
}

void MainWindow::redo()
{
    if (!textPad)
        return;
    textPad->redo();
    if (auto *e = qobject_cast<LoggingEditor *>(textPad.data()))
        e->redoUndosetEnabled();
}

bool MainWindow::closeAllTabs()
{
    const int n = m_notebook->count();
    for (int i = 0; i < n; ++i) {
        m_notebook->closeTab(0);
        if (m_notebook->cancelButton) {
            m_notebook->cancelButton = false;
            return false;
        }
        if (m_notebook->count() == 0)
            break;
    }
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    bool closed = false;
    core::guarded(core::windowGuard, "close", [&] { closed = closeAllTabs(); });
    if (!closed)
        event->ignore();
}

void MainWindow::centerOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desk = screen->geometry();
    const QRect own = geometry();
    move(static_cast<int>(core::pystr::floorDiv(desk.width() - own.width(), 2)),
         static_cast<int>(core::pystr::floorDiv(desk.height() - own.height(), 2)));
}

} // namespace kelva::mainwindow
