#pragma once

#include "editor/editorhost.h"
#include "portal/portalhost.h"
#include "run/writelog.h"
#include "exam/examhost.h"
#include "startpage/startpagehost.h"

#include <QFont>
#include <QJsonArray>
#include <QJsonObject>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QDateTime;
class QDialog;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenuBar;
class QSplitter;
class QStatusBar;
class QTimer;
class QVBoxLayout;

namespace kelva::config {
class Configuration;
}
namespace kelva::checks {
struct CheckedEditor;
}
namespace kelva::chatpanel {
class UcChatBotView;
}
namespace kelva::exam {
class ExamWindow;
}
namespace kelva::files {
class FileCommands;
class RecentManager;
}
namespace kelva::portal {
class LoginWindow;
class UserLabel;
}
namespace kelva::run {
class ErrorConsole;
}
namespace kelva::settings {
class HelpDialog;
}

namespace kelva::mainwindow {

class CodeView;
class HoverButton;
class LoggingEditor;
class LoggingMenus;
class TabMenu;
class TabWidget;
class ToolBar;
class UsageLog;

// The one application window: header with ribbon and run button, the snippet menu, the
// editor tabs over the error console, the robot picture and the chat panel, and the
// status bar. It is the composition root: it builds every long-lived panel and is the
// host through which the editors, the diagnostics, the start page and the portal session
// reach the window. Built hidden; the start page shows it. GUI thread only.
//
// Slots and commands catch what they call at their edge and print one line, so no
// exception leaves an event handler.
class MainWindow : public QMainWindow,
                   public editor::EditorHost,
                   public run::DiagnosticsHost,
                   public startpage::StartPageHost,
                   public portal::PortalHost,
                   public exam::ExamHost
{
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // --- fields other parts read (see the class comment for ownership) ---
    std::optional<QString> token;
    QPointer<exam::ExamWindow> ExamWindow;
    std::optional<QString> openExam;
    QJsonArray examList;
    int exCount = 0;
    int activeErrorCount = 0;
    int previousErrorCount = 0;

    HoverButton *btnRun = nullptr;
    QSplitter *splitter = nullptr;
    QSplitter *splitterV = nullptr;
    QHBoxLayout *hBoxLayout = nullptr;
    QVBoxLayout *vBoxLayout = nullptr;
    QHBoxLayout *hBoxLayout2 = nullptr;
    QMenuBar *header = nullptr;
    QLabel *lbl_img_logo = nullptr;
    TabMenu *tab_widget = nullptr;
    portal::UserLabel *lbl_exam = nullptr;
    QLabel *lbl_exam_text = nullptr;
    portal::UserLabel *lbl_img_user = nullptr;
    CodeView *codeView = nullptr;
    LoggingMenus *menus = nullptr;
    chatpanel::UcChatBotView *chatbotview = nullptr;
    QPointer<editor::CodeEditor> textPad;
    run::ErrorConsole *errorConsole = nullptr;
    QLabel *label_robot = nullptr;
    std::unique_ptr<run::writeLog> logAndInd;
    ToolBar *toolbar = nullptr;
    std::unique_ptr<run::error_outputs_to_db> errorToDb;
    QPointer<portal::LoginWindow> loginWindow;
    std::unique_ptr<config::Configuration> c;
    std::unique_ptr<files::RecentManager> rm;
    int time_left_int = 0;
    QTimer *timer = nullptr;
    QPointer<settings::HelpDialog> helpDialog;
    QPointer<settings::HelpDialog> dialog;
    QPointer<QDialog> examWindow;
    QPointer<QListWidget> lw_exams;
    QFont font_exam_menu;
    QPointer<QLabel> lbl_title_exam;

    TabWidget *tabs() const { return m_notebook; }
    QStatusBar *mainStatusBar() const { return m_statusBar; }
    void setNewPythonFile(bool on) { m_isNewPythonFile = on; }
    // This start's usage log, written by every action of the window and its editors.
    UsageLog &usageLog() const { return *m_usageLog; }

    // --- window commands and slots ---
    void LogoClick();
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
    void changeToolbarButtonActive(bool activeState);
    void zoomIn();
    void zoomOut();
    void undo();
    void redo();
    void centerOnScreen();
    void log_messenger(const QString &some_info);

    // Offers every modified tab for saving, as closing the window does. False when the
    // learner chose "Vazgeç" (or a chosen save did not happen): nothing more may be done.
    bool closeAllTabs();

    // --- file commands ---
    void newFile();
    void closeCurrentTab();
    bool open(bool starter = false, const QString &getPath = QString());
    void openPythonFiles();
    bool openFile(const QString &filePath);
    bool save();      // true when the text was written
    bool saveAs();    // true when the text was written
    void saveCommand() { save(); }
    void saveAsCommand() { saveAs(); }
    bool saveAsExample();
    void refresh(editor::CodeEditor *editor) override;
    void onPrint();
    void onSearch();
    void history();
    void kelvaBox();

    // --- run, diagnostics and tools ---
    void run();
    void interpreter();
    void terminal();
    void debugger();
    void flowchart();
    void errorgridlog(const run::DiagnosticsMap &hata_listesi_0);
    void currentErrorsChange();
    void runDeadCodeCheck(editor::CodeEditor *editor, CodeView *view);
    void runStyleCheck(editor::CodeEditor *editor, CodeView *view);
    void compileToByteCode(const QString &fileName);

    // --- dialogs, portal and exams ---
    void showSettings();
    void showPackage();
    void showLicense();
    void showHelp() override;
    void sendCloud();
    void installCloud();
    void sendTeacher();
    void UserLoginClick();
    void timerTimeout();
    // Refreshes the exam list and its picture when the portal answers, then runs `then`.
    void setExamImage(std::function<void()> then = {});
    int getCount() const;
    // The exam icon: the list refreshed, then its pop-up.
    void exams();
    void showExamList();
    void control();
    // `done` gets false when the portal call failed: the refresh then changes nothing.
    void fetchExams(std::function<void(bool)> done);
    void loadExams();
    void onClickExamItem(QListWidgetItem *item);
    // Whether an exam of the list can be taken at `now`: not started yet, begun and not
    // due. Throws std::runtime_error for a record it cannot read.
    static bool examOpenNow(const QJsonObject &exam, const QDateTime &now);

    // --- ExamHost ---
    int editorTabCount() override;
    bool hasCurrentEditor() override;
    QString currentEditorText() override;
    std::optional<QString> currentEditorFile() override;
    void setCurrentEditorFile(const QString &path) override;
    void clearOpenExam() override { openExam.reset(); }
    void examWindowClosed(exam::ExamWindow *window) override;
    // Asked for by the portal session (sign-in, sign-out) and by the exam window.
    void refreshExams() override { setExamImage(); }

    // --- EditorHost ---
    QStatusBar *editorStatusBar() override { return m_statusBar; }
    QTabWidget *notebook() override;
    bool isNewPythonFile() const override { return m_isNewPythonFile; }
    void updateCodeView(const editor::Outline &outline) override;
    void onCode() override;
    void onCodeCheck() override;
    void startShellCommand(const QString &command) override;
    void openHelpPage(const QUrl &page) override;

    // --- DiagnosticsHost ---
    std::optional<QString> fileNameOf(QsciScintilla *editor) const override;

    // --- StartPageHost ---
    QWidget *mainWidget() override { return this; }
    bool openPath(const QString &path) override { return open(true, path); }
    void newProgram() override { newFile(); }
    // Like open(), the page gives way whenever no exam forbids it, a cancelled dialog too.
    bool openPrograms(const QString &programFolder) override
    {
        open(false, programFolder);
        return !examRunning();
    }
    bool exampleProgram() override { return saveAsExample(); }

    // --- PortalHost ---
    void setToken(const QString &value) override { token = value; }
    void clearToken() override { token.reset(); }
    void openProgram(const QString &path) override { openFile(path); }

protected:
    void closeEvent(QCloseEvent *event) override;
    // The first show starts the warm type checker in the background.
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initUI();
    void buildHeader();
    void buildPanels();
    void buildStatusBar();
    LoggingEditor *createEditor();
    checks::CheckedEditor checkTarget(editor::CodeEditor *editor, CodeView *view);
    void addEditorTab(LoggingEditor *editor);
    bool examRunning() const;
    bool writeEditor(editor::CodeEditor *editor, const QString &path, QString *error);
    void showStatus(const QString &text);
    QString helpFolder() const;
    files::FileCommands &fileCommands(); // the file commands act through WindowFileHost
    friend class WindowFileHost;

    TabWidget *m_notebook = nullptr;
    QStatusBar *m_statusBar = nullptr;
    bool m_isNewPythonFile = false;
    bool m_warmCheckerAsked = false;
    files::FileCommands *m_fileCommands = nullptr;
    std::unique_ptr<UsageLog> m_usageLog;
};

} // namespace kelva::mainwindow
