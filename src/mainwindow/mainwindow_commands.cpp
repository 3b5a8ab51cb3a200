// The window's own commands and slots: version box, font reset, shortcut table, help,
// tab and console slots, the chat panel toggle, editor commands, close and placement.

#include "mainwindow/mainwindow.h"

#include "chatpanel/ucchatbotview.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "core/pyhost.h"
#include "core/pystr.h"
#include "core/report.h"
#include "editor/codeeditor.h"
#include "mainwindow/hoverbutton.h"
#include "mainwindow/loggingaction.h"
#include "mainwindow/loggingeditor.h"
#include "mainwindow/shortcuttable.h"
#include "mainwindow/tabwidget.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/usagelog.h"
#include "run/writelog.h"
#include "settings/helpdialog.h"
#include "settings/restart.h"
#include "webview/webview.h"
#include "widgets/messagebox.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSplitter>

namespace kelva::mainwindow {

// Builds the window's named actions and holds the slots behind them, from version box and help to
// undo, closing and placement. Each action is filed in m_commands under its object name, where
// command() finds it again, so buildCommands has to run before changeToolbarButtonActive, which
// uses the results without a null check. The editor slots act on textPad and do nothing while it
// is null. closeAllTabs stands between the learner's unsaved text and both ways of ending here,
// closeEvent and fontResetClick, and a false from it stops either one.
void MainWindow::buildCommands()
{
    // The ribbon's commands, each writing "Eylem: " and its text to the usage log first.
    // Their names are the key table's; the ribbon gives them their pictures and places.
    static const struct
    {
        const char *name;
        const char *text;
        // This type takes only methods without arguments or result. save and saveAs return bool,
        // so the table names their void wrappers saveCommand and saveAsCommand instead.
        void (MainWindow::*run)();
    } logged[] = {
        {"newAction", "Yeni", &MainWindow::newFile},
        {"closeAction", "Kapat", &MainWindow::closeCurrentTab},
        {"openAction", "Aç", &MainWindow::openPythonFiles},
        {"historyAction", "Son Kullanılan Dosyalar", &MainWindow::history},
        {"saveAction", "Kaydet", &MainWindow::saveCommand},
        {"saveAsAction", "Farklı Kaydet", &MainWindow::saveAsCommand},
        {"printAction", "Yazdır", &MainWindow::onPrint},
        {"undoAction", "Geri Al", &MainWindow::undo},
        {"redoAction", "İleri Al", &MainWindow::redo},
        {"zoomInAction", "Yakınlaştır", &MainWindow::zoomIn},
        {"zoomOutAction", "Uzaklaştır", &MainWindow::zoomOut},
        {"findAction", "Bul & Değiştir", &MainWindow::onSearch},
        {"interpreterAction", "Python Yorumlayıcıyı Başlat", &MainWindow::interpreter},
        {"flowchartAction", "Akış şeması oluştur", &MainWindow::flowchart},
        {"debugAction", "Debugger", &MainWindow::debugger},
        {"settingsAction", "Ayarlar", &MainWindow::showSettings},
        {"packageAction", "Paket Yöneticisi", &MainWindow::showPackage},
        {"sendCloud", "Buluta Gönder", &MainWindow::sendCloud},
        {"installCloud", "Buluttan İndir", &MainWindow::installCloud},
        {"sendTeacher", "Öğretmene Gönder", &MainWindow::sendTeacher},
        {"kelvaBox", "Kelva Kutu", &MainWindow::kelvaBox},
        {"licenseAction", "Kelva Hakkında", &MainWindow::showLicense},
        {"helpAction", "Yardım", &MainWindow::showHelp},
    };
    // Names must be unique across both tables and the three actions in between: a second action of
    // the same name would take the first one's place in m_commands, and command() would no longer
    // find the first.
    const auto add = [this](QAction *action, const char *name) {
        action->setObjectName(QLatin1String(name));
        // Its keys, if any, are the key table's.
        action->setShortcut(keyOf(action->objectName()));
        m_commands.insert(action->objectName(), action);
        return action;
    };
    for (const auto &c : logged) {
        QAction *action =
            add(new LoggingAction(*m_usageLog, QString::fromUtf8(c.text), this), c.name);
        // The method pointer is copied into the lambda, so the slot does not depend on the loop
        // variable. With the window as context object, the connection ends when the window goes.
        connect(action, &QAction::triggered, this, [this, run = c.run] { (this->*run)(); });
    }

    // The window's own keys, live wherever the window is active. F1 writes "Eylem: "
    // with no text; the run and font-reset commands write nothing here.
    QAction *help = add(new LoggingAction(*m_usageLog, QString(), this), "help");
    // The explicit this-> is needed, because the local action named help hides the method of that
    // name.
    connect(help, &QAction::triggered, this, [this] { this->help(); });
    QAction *runCommand = add(new QAction(this), "run");
    connect(runCommand, &QAction::triggered, this,
            [this] { core::guarded(core::windowGuard, "run", [this] { run(); }); });
    QAction *reset = add(new QAction(this), "fontReset");
    connect(reset, &QAction::triggered, this,
            [this] { core::guarded(core::windowGuard, "font reset", [this] { fontReset(); }); });
    // Qt triggers a shortcut only for an action that belongs to a widget, so these three are added
    // to the window itself.
    addActions({help, runCommand, reset});

    // The commands of the header's pictures and the status bar's button, without keys.
    static const struct
    {
        const char *name;
        const char *guard;
        void (MainWindow::*run)();
    } unkeyed[] = {
        {"releaseInfo", "release info", &MainWindow::showReleaseInfo},
        {"chatPanel", "chat panel", &MainWindow::closeChatBotView},
        {"shortcuts", "shortcuts", &MainWindow::statusBtnClick},
        {"signIn", "sign-in", &MainWindow::UserLoginClick},
    };
    for (const auto &c : unkeyed) {
        QAction *action = add(new QAction(this), c.name);
        // The row is captured by value for the slot, and the inner lambda refers to that copy
        // while the guarded call runs.
        connect(action, &QAction::triggered, this, [this, c] {
            core::guarded(core::windowGuard, c.guard, [this, &c] { (this->*c.run)(); });
        });
    }
}

QAction *MainWindow::command(const QString &name) const
{
    // QHash::value gives a null pointer for an unknown name and, unlike operator[], adds no entry.
    // A caller that dereferences the result directly must pass a name from buildCommands.
    return m_commands.value(name);
}

void MainWindow::showReleaseInfo()
{
    QString text;
    try {
        // The expression joins the first three parts of Python's version, so (3, 11, 4) reads
        // 3.11.4. An exception here is reported below and the box is not shown at all, rather than
        // with a line missing.
        const QString python = QString::fromStdString(
            core::PyHost::evaluate("'.'.join(map(str, __import__('sys').version_info[:3]))")
                .get<std::string>());
        // QT_VERSION_STR is the Qt version the program was built against, while qVersion() is that
        // of the library loaded at run time, so the two lines can differ.
        text = QStringLiteral("Kelva Editör Sürüm: ") + m_settings.text(config::keys::release)
               + QStringLiteral("\nPython version: ") + python + QStringLiteral("\nQt version: ")
               + QStringLiteral(QT_VERSION_STR)
               // Kelva uses Qt directly: the binding line names the Qt library it runs on.
               + QStringLiteral("\nPyQt version: ") + QString::fromLatin1(qVersion());
    } catch (const std::exception &e) {
        core::reportFailure(lcWindow, QStringLiteral("error show releaseInfo: ")
                                          + QString::fromUtf8(e.what()));
        return;
    }
    // Escaping comes before the line breaks are put in; the other way round, the br tags would be
    // escaped too and appear as text.
    widgets::CustomizeMessageBox_Ok(m_settings,
                                    text.toHtmlEscaped().replace('\n', QStringLiteral("<br>")),
                                    QStringLiteral("information"));
}

// Only asks. The reset itself is in fontResetClick, which runs when the learner accepts.
void MainWindow::fontReset()
{
    widgets::YesNoOptions options;
    options.clickAccept = [this] {
        core::guarded(core::windowGuard, "font reset", [this] { fontResetClick(); });
    };
    options.icon = QStringLiteral("information");
    widgets::CustomizeMessageBox_Yes_No(
        m_settings,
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
    // All four values go into one edit, and it has to come before restartProgram, since the new
    // start takes its fonts from the settings.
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
    // The two-button box is reused with other labels: the "no" button reads "Detaylı Bilgi", so
    // the details hang on clickCancel, and "Tamam" needs no callback.
    options.clickCancel = [this] {
        core::guarded(core::windowGuard, "shortcut help", [this] { detailInfoClick(); });
    };
    options.yes = QStringLiteral("Tamam");
    options.no = QStringLiteral("Detaylı Bilgi");
    options.icon = QStringLiteral("information");
    widgets::CustomizeMessageBox_Yes_No(m_settings, shortcutTableHtml(), options);
}

QString MainWindow::helpFolder() const
{
    // The two parts are joined as they stand. detailInfoClick appends its relative path directly,
    // so the setting has to end in a slash.
    return config::Configuration::getHomeDir() + m_settings.text(config::keys::helpFolder);
}

void MainWindow::detailInfoClick()
{
    auto *view = new webview::WebView(nullptr, webview::WebView::Placement::PageProcess);
    QUrl page =
        QUrl::fromLocalFile(helpFolder() + QStringLiteral("KelvaKilavuz/Yardim_Bolum2.html"));
    // The fragment is set apart from the path, because fromLocalFile would take a # as part of the
    // file name.
    page.setFragment(QStringLiteral("klavye-kısayolları"));
    view->load(page);
    // One shortcut help window at a time. helpDialog is a QPointer and turns null when the dialog
    // deletes itself on closing, so this delete then does nothing.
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
    // Uses the notebook's own textPad, a separate field from the window's textPad, which may point
    // to another editor.
    if (logAndInd && m_notebook->textPad)
        logAndInd->removeError(m_notebook->textPad);
}

void MainWindow::errorMoved(int pos, int index)
{
    Q_UNUSED(pos);
    Q_UNUSED(index);
    // The signal's arguments are not needed; the pane sizes tell whether the second pane was
    // dragged shut. Sizes of 600 and 0 clear the editor's marks, 450 and 150 leave them.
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

// Commands outside this list, such as newAction and openAction, keep their state, so they stay
// usable with no document open.
void MainWindow::changeToolbarButtonActive(bool activeState)
{
    // The document commands follow the tabs; undo and redo wait for the editor to tell.
    for (const char *name :
         {"saveAction", "saveAsAction", "printAction", "zoomInAction", "zoomOutAction",
          "interpreterAction", "flowchartAction", "debugAction", "findAction", "run"})
        command(QLatin1String(name))->setEnabled(activeState);
    command(QStringLiteral("undoAction"))->setEnabled(false);
    command(QStringLiteral("redoAction"))->setEnabled(false);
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
    // Only a LoggingEditor has redoUndosetEnabled; another kind of editor just undoes. The call
    // follows the undo so that it sees the new history.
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
    // The count is taken once and bounds the passes, so a tab that closeTab leaves in place cannot
    // keep the loop going for ever.
    const int n = m_notebook->count();
    for (int i = 0; i < n; ++i) {
        // Index 0 each time, because the remaining tabs move down as one closes.
        m_notebook->closeTab(0);
        if (m_notebook->cancelButton) {
            // closeTab reports "Vazgeç" through this flag. It is cleared here, or the next attempt
            // to close would count as cancelled too. Tabs closed in earlier passes stay closed.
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
    // Starts as false, so an exception in closeAllTabs keeps the window open just as "Vazgeç"
    // does. Qt hands the event over accepted, so success needs no further call.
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
    // The whole screen counts, including any taskbar. A 1200 by 800 window on a 1920 by 1080
    // screen goes to 360, 140; one larger than the screen gets a negative position.
    const QRect desk = screen->geometry();
    const QRect own = geometry();
    move(static_cast<int>(core::pystr::floorDiv(desk.width() - own.width(), 2)),
         static_cast<int>(core::pystr::floorDiv(desk.height() - own.height(), 2)));
}

} // namespace kelva::mainwindow
