#pragma once

#include "chatbot/answerroad.h"
#include "chatpanel/panelservices.h"
#include "run/diagnostic.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMovie;
class QPushButton;
class QTextBrowser;
class QTimer;
class QUrl;
class QVBoxLayout;
class QsciScintilla;

namespace kelva::config {
class Settings;
}

namespace kelva::chatpanel {

// The chat assistant's panel beside the editor: a header with the robot picture and the
// fold button, the transcript of HTML balloons, option buttons above the input line, and
// the emoji and clear-chat pop-ups. After a failed run the same panel offers to explain
// the errors and can write a corrected line back into the editor the lines came from.
//
// The main window holds one, folded at start; a press on its robot picture toggles it.
// The panel is its own form, so form() is the panel itself. It reads the program's
// settings service, which must outlive it, at every use (fonts, folders, the assistant's
// switch), so a change on disk counts from the next use. GUI thread only. Handlers
// catch what they call and print one line; nothing leaves a slot.
class UcChatBotView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int PanelWidth = 335;
    static constexpr int BaseInputHeight = 70;
    static constexpr int ErrorButtonsHeight = 139;

    explicit UcChatBotView(const config::Settings &settings, QWidget *parent = nullptr,
                           PanelServices services = {});
    ~UcChatBotView() override;

    QWidget *form() { return this; }

    // The picture that stands in for the panel while it is folded; closeForm() puts the
    // robot image back on it.
    void setRobotLabel(QLabel *label);

    // Shown: hides the panel, restores the robot picture and returns false.
    // Hidden: shows the panel and returns true.
    bool closeForm();

    void retranslateUi(QWidget *Form);
    void setChatbotEnable(bool boolValue);
    void resizeObjects(double parentHeight);
    QFont getfont() const;
    static QString currentTime();
    QString initHtmlChatbotPaht() const;
    QString initDataPaht() const;

    // --- conversation ---
    void enterSendAndReceive();
    std::optional<QString> robotBalloonMessage(const std::optional<QString> &message = std::nullopt,
                                               std::optional<int> ButtonIndex = std::nullopt,
                                               bool errorButtonsFlag = false);
    std::optional<QString>
    userBalloonMessage(const std::optional<QString> &userMessage = std::nullopt);
    void showUserMessage(const QString &message);
    void AddUserHelpButton(const std::optional<QStringList> &answerButtons,
                           bool errorButtonsFlag = false);
    void createUserButton(const QStringList &buttonTextList, bool errorButtonsFlag);
    void clearVerticalBoxLayout();
    void chatButtonClicked(const QString &buttonText);
    void HelpLinkClicked(const QUrl &link);

    // --- pop-ups ---
    void btnTrushClicked();
    void trushButtonClicked(const QString &buttonText);
    void btnSmileClicked();
    void clickeEmojiPushButton(const QString &emoji);
    QStringList get_emoji_codes() const;

    // --- run-error assistant ---
    // Offers help with a run's diagnostics. `text` is the editor's text split at "\n";
    // `editor` is the editor it came from, the only one a fix may be written into.
    // True when this opened the folded panel, false when it was open, none when no help
    // is offered (no diagnostics, or the assistant switched off).
    std::optional<bool> RunErrorMessage(const run::DiagnosticList &runErrors,
                                        const QStringList &text, QsciScintilla *editor = nullptr);
    // The same run's diagnostics once more, after more of them came (the type check's
    // findings that joined its error): those not explained yet are taken in the new
    // list's order, without a new offer; what the transcript shows stays.
    void joinLateErrors(const run::DiagnosticList &all);
    void errorButtonClicked(const QString &buttonText);
    void robotProcess();
    void timerTimeout();
    void ErrorButtonsClear(bool chatClear = false);
    void showRunErrorMessage();

    // True while chat options are on show (the main window leaves them alone then).
    bool hasPendingOptions() const { return answerButton.has_value(); }
    // Adds a paragraph at the end of the transcript.
    void appendMessage(const QString &text);

    // --- widgets (named as the style sheet addresses them) ---
    QFrame *frame_sagMenuParent = nullptr;
    QFrame *frame_robotImage = nullptr;
    QLabel *label_robot = nullptr;
    QPushButton *pushButton_close = nullptr;
    QFrame *frame_lineEdit = nullptr;
    QFrame *frame_userButton = nullptr;
    QVBoxLayout *VBoxUserButtons = nullptr;
    QLineEdit *lineEdit_sendMessage = nullptr;
    QPushButton *pushButton_smile = nullptr;
    QFrame *frame_pushButton_trush = nullptr;
    QPushButton *pushButton_trush = nullptr;
    QTextBrowser *textEdit_message = nullptr;
    QTimer *robottimer = nullptr;
    QPointer<QDialog> trushWindow;
    QPointer<QDialog> smileWindow;

    // --- conversation state ---
    int answertime = 3;
    int parentHeight = BaseInputHeight;
    QString user_message;
    QString robot_message;
    chatbot::AnswerRoad answerRoad;
    std::optional<chatbot::ButtonOptions> answerButton;
    // Buttons of the current set by position. Entries go when their rows go, and a
    // deleted button reads as null, so a removed button is never acted on.
    QMap<int, QPointer<QPushButton>> chatButtons;
    QMap<int, QPointer<QPushButton>> errorButtons;

    // --- assistant state ---
    run::DiagnosticList runErrors;
    // The diagnostics as they were handed over, the explained ones first.
    run::DiagnosticList m_handedErrors;
    QStringList text;
    int line = -1;
    QString rule;
    QString message;
    int errorNo = 1;
    bool lineControl = false;
    QString trueData;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupUi();
    void buildHeader();
    void buildInputArea();
    void buildTranscript();
    void scrollToEnd();
    void playNotification();
    QString answerFor(const QString &typed, std::optional<int> buttonIndex);
    // The robot's balloon for a sent text, chosen as for that text in the input line.
    std::optional<QString> answerTo(const QString &typed);
    // The end of one exchange typed by the learner: transcript at its end, chat log written.
    void finishExchange();
    bool errorButtonsOnShow() const;
    QString writeFixBack(); // the robot's reply
    // Runs `step` once what was put off before it has run; with a pause running it
    // waits, so the transcript keeps the order in which things were asked for.
    void inTurn(std::function<void()> step);
    // Waits `ms` without blocking, then runs `step`; what comes meanwhile waits too.
    void pauseThen(int ms, std::function<void()> step);
    void seeAddUserHelpButton(const QString &explanation, const QString &safeSuggestion);
    QDialog *makePopup(const QSize &minimum, const QSize &maximum);
    void placePopup(QDialog *popup);
    void openHelpDialog(const QString &helpId);

    bool assistantSwitchedOn() const;
    QString helpFolder() const;

    const config::Settings &m_settings;
    PanelServices m_services;
    QPointer<QLabel> m_foldedPicture;
    QMovie *m_movie = nullptr;
    QPointer<QsciScintilla> m_sourceEditor;
    QString m_capturedText;
    // The fix on offer: the line it replaces and the whole new line; -1 for none.
    int m_fixLine = -1;
    QString m_fixText;
    bool m_pausing = false;
    QList<std::function<void()>> m_waiting;
};

} // namespace kelva::chatpanel
