/*
 * Joins the window and its run commands in both directions. runCommandsOf finds or makes the
 * window's RunCommands, and the RunBridge handed to it answers questions about the editor,
 * settings and status bar from the window's members at the time of the call. The same bridge
 * object also serves as the chat panel, so a run's errors pass through it to the chatbot view.
 * RunCommands owns the bridge and is itself a child of the window, which is why the bridge can
 * hold a plain reference to the window.
 */
#include "mainwindow/runbridge.h"

#include "chatpanel/ucchatbotview.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "editor/codeeditor.h"
#include "flowchart/flowchartmaker.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/usagelog.h"
#include "mainwindow/windowhosts.h"
#include "run/errorgridlog.h"
#include "run/runcommands.h"
#include "run/runhost.h"
#include "widgets/messagebox.h"

#include <QLabel>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>

namespace kelva::mainwindow {

namespace {
const char *const kRedStatus =
    "QStatusBar{padding-left:8px;background:rgba(255,0,0,255);color:white;font-weight:bold;}";
} // namespace

// The window as the Run road sees it: the adapter the run commands own.
class RunBridge : public run::RunHost, public run::ChatPanelPort
{
public:
    explicit RunBridge(MainWindow &window)
        : w(window)
    {}

    // The window's run commands, made on first use as a child of the window.
    static run::RunCommands &commandsOf(MainWindow &window)
    {
        // The search matches this object name among the window's direct children. The name must
        // also be set on the new object below, or the next call would not find it and would make a
        // second one.
        static const QString name = QStringLiteral("kelvaRunCommands");
        if (auto *commands = window.findChild<run::RunCommands *>(name, Qt::FindDirectChildrenOnly))
            return *commands;
        // logAndInd and errorToDb are dereferenced here, so the window must have created both
        // before anything asks for its run commands.
        auto *commands = new run::RunCommands(std::make_unique<RunBridge>(window),
                                              *window.logAndInd, *window.errorToDb, &window);
        commands->setObjectName(name);
        return *commands;
    }

    // Null when the window has no current editor.
    QsciScintilla *currentEditor() const override { return w.textPad.data(); }
    std::optional<QString> editorFileName(QsciScintilla *editor) const override
    {
        return w.m_diagnosticsHost->fileNameOf(editor);
    }
    std::optional<int> breakpointLine(QsciScintilla *editor) const override
    {
        // The cast gives null for a null editor and for one that is not a CodeEditor; both answer
        // like an editor without a breakpoint.
        auto *code = qobject_cast<editor::CodeEditor *>(editor);
        return code ? code->breakpointLine() : std::nullopt;
    }
    void save() override { w.save(); }
    void showStatus(const QString &text, bool warning) override
    {
        QStatusBar *bar = w.m_statusBar;
        if (warning) {
            bar->setStyleSheet(QLatin1String(kRedStatus));
            // The red lasts 3000 ms, as long as the message itself. The bar is the timer's context
            // object, so the reset is dropped if the bar is destroyed first.
            QTimer::singleShot(3000, bar, [bar] { bar->setStyleSheet(QString()); });
        }
        bar->showMessage(text, 3000);
    }
    bool chatbotOn() const override { return w.settings().flag(config::keys::chatbotStatus); }
    run::ChatPanelPort &chatPanel() override { return *this; }
    void hideRobotLabel() override { w.label_robot->hide(); }
    // Handle 1 lies between the splitter's first and second widget; Qt keeps handle 0 hidden.
    void enableConsoleHandle() override { w.splitterV->handle(1)->setEnabled(true); }
    bool openFlowchart(const QString &source) override
    {
        return flowchart::openFlowchartWindow(w.settings(), source);
    }
    run::UsageLog *usageLog() override { return &w.usageLog(); }
    config::Settings &settings() override { return w.settings(); }
    void activateMainWindow() override
    {
        w.raise();
        w.activateWindow();
    }
    void showMessageBox(const QString &message, const QString &icon) override
    {
        widgets::CustomizeMessageBox_Ok(w.settings(), message, icon);
    }

    std::optional<bool> RunErrorMessage(const run::DiagnosticListPtr &runErrors,
                                        const QStringList &text) override
    {
        // A null list is passed on as an empty one, so the view is called in either case and its
        // answer goes back unchanged.
        return w.chatbotview->RunErrorMessage(runErrors ? *runErrors : run::DiagnosticList(), text,
                                              w.textPad.data());
    }
    void joinLateErrors(const run::DiagnosticListPtr &all) override
    {
        // Null means there is nothing to join here, so the view is not called, unlike in
        // RunErrorMessage.
        if (all)
            w.chatbotview->joinLateErrors(*all);
    }
    void ErrorButtonsClear(bool chatClear) override { w.chatbotview->ErrorButtonsClear(chatClear); }
    bool hasAnswerButtons() const override { return w.chatbotview->hasPendingOptions(); }
    void appendMessage(const QString &text) override { w.chatbotview->appendMessage(text); }

private:
    MainWindow &w;
};

run::RunCommands &runCommandsOf(MainWindow &window)
{
    return RunBridge::commandsOf(window);
}

} // namespace kelva::mainwindow
