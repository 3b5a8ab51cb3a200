#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>

class QAction;
class QDialog;
class QLabel;
class QSplitter;
class QStatusBar;
class QUrl;

namespace kelva::config {
class Settings;
}
namespace kelva::checks {
struct CheckedEditor;
}
namespace kelva::chatpanel {
class UcChatBotView;
}
namespace kelva::editor {
class CodeEditor;
class EditorHost;
} // namespace kelva::editor
namespace kelva::exam {
class ExamHost;
}
namespace kelva::files {
class FileCommands;
class RecentManager;
} // namespace kelva::files
namespace kelva::portal {
class LoginWindow;
class PortalHost;
class PortalSession;
class UserLabel;
} // namespace kelva::portal
namespace kelva::run {
class DiagnosticsHost;
class ErrorConsole;
class MediaTonePlayer;
class error_outputs_to_db;
class writeLog;
} // namespace kelva::run
namespace kelva::settings {
class HelpDialog;
}
namespace kelva::startpage {
class StartPageHost;
}

namespace kelva::mainwindow {

class CodeView;
class ExamList;
class HoverButton;
class LoggingEditor;
class LoggingMenus;
class TabMenu;
class TabWidget;
class ToolBar;
class UsageLog;
class WindowDiagnosticsHost;
class WindowEditorHost;
class WindowExamHost;
class WindowPanelHost;
class WindowPortalHost;
class WindowStartPageHost;

// The one application window: header with ribbon and run button, the snippet menu, the
// editor tabs over the error console, the robot picture and the chat panel, and the
// status bar. It is the composition root: it builds every long-lived panel and object
// (the usage log, the portal session, the exam list) and wires them together; the parts
// reach the window through small adapters, one per host interface. Built hidden; the
// start page shows it. GUI thread only.
//
// Slots and commands catch what they call at their edge and print one line, so no
// exception leaves an event handler.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // `settings`: the program's one settings service; it must outlive the window.
    explicit MainWindow(config::Settings &settings);
    // The program's settings, which every host hands on.
    config::Settings &settings() { return m_settings; }
    ~MainWindow() override;

    // --- what the parts and tests reach ---
    // The window's command of a name, as the key table names them ("saveAction", "run",
    // "help", ...); the ribbon, the keys and the tests trigger these. None for a name
    // the window has no command of.
    QAction *command(const QString &name) const;
    // This start's usage log, written by every action of the window and its editors.
    UsageLog &usageLog() const { return *m_usageLog; }
    portal::PortalSession &portalSession() const { return *m_session; }
    ExamList &examList() const { return *m_examList; }
    // The window as the start page, an editor and the portal see it.
    startpage::StartPageHost &startPageHost() const;
    editor::EditorHost &editorHost() const;
    portal::PortalHost &portalHost() const;

    // Opens the program at `filePath` in a tab of its own; false when it could not be.
    bool openFile(const QString &filePath);

protected:
    void closeEvent(QCloseEvent *event) override;
    // The first show starts the warm type checker in the background.
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class RunBridge;
    friend class WindowPanelHost;
    friend class WindowDiagnosticsHost;
    friend class WindowEditorHost;
    friend class WindowExamHost;
    friend class WindowFileHost;
    friend class WindowPortalHost;
    friend class WindowStartPageHost;

    // --- the window's own commands and slots ---
    void buildCommands();
    void showReleaseInfo();
    void fontReset();
    void fontResetClick();
    void statusBtnClick();
    void detailInfoClick();
    void help();
    void tabChanged();
    void tabClosed();
    void errorMoved(int pos, int index);
    void closeErrorConsole();
    void closeChatBotView();
    // The document commands and the run button follow `activeState`; undo and redo end
    // disabled.
    void changeToolbarButtonActive(bool activeState);
    void zoomIn();
    void zoomOut();
    void undo();
    void redo();
    void centerOnScreen();

    // Offers every modified tab for saving, as closing the window does. False when the
    // learner chose "Vazgeç" (or a chosen save did not happen): nothing more may be done.
    bool closeAllTabs();
    // An exam is started and not yet ended: its one editor tab holds the answer.
    bool examRunning() const;

    // --- file commands ---
    void newFile();
    void closeCurrentTab();
    bool open(bool starter = false, const QString &getPath = QString());
    void openPythonFiles();
    bool save();   // true when the text was written
    bool saveAs(); // true when the text was written
    void saveCommand() { save(); }
    void saveAsCommand() { saveAs(); }
    bool saveAsExample();
    void refresh(editor::CodeEditor *editor);
    void onPrint();
    void onSearch();
    void history();
    void kelvaBox();
    // A download from the cloud box has written `path`: every tab of that file shows the
    // new text, a tab with unsaved changes only when the learner agrees.
    void takeDownloaded(const QString &path);
    // Makes the tab of `path` current; false when no tab holds it.
    bool showOpenTab(const QString &path);

    // --- run, diagnostics and tools ---
    void run();
    void interpreter();
    void terminal();
    void debugger();
    void flowchart();
    // The check's list, shown beside the window; it deletes itself when closed. Throws
    // when the check could not run.
    QDialog *runDeadCodeCheck(editor::CodeEditor *editor, CodeView *view);
    QDialog *runStyleCheck(editor::CodeEditor *editor, CodeView *view);
    void compileToByteCode(const QString &fileName);
    // Runs one shell command line on a thread of its own ("Terminal Aç").
    void startShellCommand(const QString &command);

    // --- dialogs, portal and exams ---
    void showSettings();
    void showPackage();
    void showLicense();
    void showHelp();
    // A local help page (a keyword click) in the window's help viewer, modally.
    void openHelpPage(const QUrl &page);
    void sendCloud();
    void installCloud();
    void sendTeacher();
    void UserLoginClick();

    void initUI();
    void buildHeader();
    void buildPanels();
    void buildStatusBar();
    LoggingEditor *createEditor();
    checks::CheckedEditor checkTarget(editor::CodeEditor *editor, CodeView *view);
    void addEditorTab(LoggingEditor *editor);
    bool writeEditor(editor::CodeEditor *editor, const QString &path, QString *error);
    void showStatus(const QString &text);
    QString helpFolder() const;
    files::FileCommands &fileCommands(); // the file commands act through WindowFileHost

    // The adapters come first: the parts built below hold pointers to them.
    std::unique_ptr<WindowPanelHost> m_panelHost;
    std::unique_ptr<WindowEditorHost> m_editorHost;
    std::unique_ptr<WindowDiagnosticsHost> m_diagnosticsHost;
    std::unique_ptr<WindowStartPageHost> m_startPageHost;
    std::unique_ptr<WindowPortalHost> m_portalHost;
    std::unique_ptr<WindowExamHost> m_examHost;

    config::Settings &m_settings;
    std::unique_ptr<files::RecentManager> rm;
    std::unique_ptr<UsageLog> m_usageLog;
    portal::PortalSession *m_session = nullptr;
    ExamList *m_examList = nullptr;

    HoverButton *btnRun = nullptr;
    QSplitter *splitter = nullptr;
    QSplitter *splitterV = nullptr;
    QLabel *lbl_img_logo = nullptr;
    TabMenu *tab_widget = nullptr;
    portal::UserLabel *lbl_img_user = nullptr;
    CodeView *codeView = nullptr;
    LoggingMenus *menus = nullptr;
    // The error and notification sounds. Made before the panels that play through it and
    // deleted after them; stopped when the window goes.
    run::MediaTonePlayer *m_tones = nullptr;
    chatpanel::UcChatBotView *chatbotview = nullptr;
    QPointer<editor::CodeEditor> textPad;
    run::ErrorConsole *m_errorConsole = nullptr;
    QLabel *label_robot = nullptr;
    std::unique_ptr<run::writeLog> logAndInd;
    ToolBar *toolbar = nullptr;
    std::unique_ptr<run::error_outputs_to_db> errorToDb;
    QPointer<portal::LoginWindow> loginWindow;
    QPointer<settings::HelpDialog> helpDialog;
    QPointer<settings::HelpDialog> dialog;

    TabWidget *m_notebook = nullptr;
    QStatusBar *m_statusBar = nullptr;
    bool m_isNewPythonFile = false;
    bool m_warmCheckerAsked = false;
    files::FileCommands *m_fileCommands = nullptr;
    QHash<QString, QAction *> m_commands;
};

} // namespace kelva::mainwindow
