#pragma once

#include "run/diagnostic.h"
#include "run/writelog.h"

#include <QString>
#include <QStringList>

#include <optional>

class QsciScintilla;

namespace kelva::run {

// The chat assistant's panel as the Run road hands errors to it.
class ChatPanelPort
{
public:
    virtual ~ChatPanelPort() = default;
    // Starts the assistant's error dialogue with the errors and the editor's lines. True
    // when it opened the closed panel, false when the panel was open, nothing when it took
    // nothing (no errors, or the assistant switched off in its own settings).
    virtual std::optional<bool> RunErrorMessage(const DiagnosticListPtr &runErrors,
                                                const QStringList &text) = 0;
    // Hands over the same run's errors again, now with the type check's findings that
    // joined them late; what the learner reads in the chat stays.
    virtual void joinLateErrors(const DiagnosticListPtr &all) = 0;
    // Lays the chat input out at its normal height and enables it; empties the transcript
    // when chatClear is true.
    virtual void ErrorButtonsClear(bool chatClear = false) = 0;
    // True while the panel's last robot message offers answer buttons.
    virtual bool hasAnswerButtons() const = 0;
    // Adds a paragraph at the end of the transcript.
    virtual void appendMessage(const QString &text) = 0;
};

// What the Run command and the tool commands need of the main window. GUI thread only.
class RunHost : public TypeCheckHost
{
public:
    // The current tab's editor; nothing when no tab is open.
    virtual QsciScintilla *currentEditor() const = 0;
    virtual std::optional<QString> editorFileName(QsciScintilla *editor) const = 0;
    // The 1-based line marked for the debugger.
    virtual std::optional<int> breakpointLine(QsciScintilla *editor) const = 0;
    // Saves the current editor, through the save-as dialog when it has no file name.
    virtual void save() = 0;
    // A note in the status bar for 3000 ms; `warning` shows it in red.
    virtual void showStatus(const QString &text, bool warning) = 0;
    // The chat assistant's setting ([ChatbotStatus] chatbotStatus) is on.
    virtual bool chatbotOn() const = 0;
    virtual ChatPanelPort &chatPanel() = 0;
    // Hides the robot picture that stands in for the closed chat panel.
    virtual void hideRobotLabel() = 0;
    // Enables the splitter handle between the editor tabs and the error console.
    virtual void enableConsoleHandle() = 0;
    // Opens the flowchart window of a program text; false, and nothing shown, when no
    // chart can be made of it.
    virtual bool openFlowchart(const QString &source) = 0;
};

} // namespace kelva::run
