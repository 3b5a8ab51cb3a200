// The conversation of the chat panel: the Return cycle, the choice of the robot's
// answer, the balloons and the help links of the transcript.
#include "chatpanel/ucchatbotview.h"

#include "chatbot/replace_emoji.h"
#include "chatpanel/balloontext.h"
#include "chatpanel/chatlog.h"
#include "chatpanel/paneltexts.h"
#include "core/report.h"
#include "snippets/helpurl.h"
#include "snippets/treehelpdialog.h"

#include <QFrame>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>

#include <algorithm>
#include <exception>

namespace kelva::chatpanel {

namespace {

// Carries a template failure to the catch block of the balloon method that threw it, where it is
// reported and turned into an empty result.
struct BalloonError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

} // namespace

// True while the panel has its error-button height and at least one of those buttons still exists.
// QPointer becomes null when its button is deleted, so leftover entries in the list do not count.
bool UcChatBotView::errorButtonsOnShow() const
{
    if (parentHeight != ErrorButtonsHeight)
        return false;
    return std::any_of(errorButtons.cbegin(), errorButtons.cend(),
                       [](const QPointer<QPushButton> &b) { return !b.isNull(); });
}

// Handles one sent message in one of three ways: a typed yes or no while the error buttons show
// acts as a click on them, a text that gives a balloon is shown and answered, and anything else
// (an empty line, an unreadable template) gets no answer. Each way ends in finishExchange.
void UcChatBotView::enterSendAndReceive()
{
    // What is sent leaves the input line at once; what the learner types while the robot
    // answers stays there for the next message.
    const QString typed = lineEdit_sendMessage->text();
    lineEdit_sendMessage->clear();
    inTurn([this, typed] {
        const QString lowered = typed.toLower();
        if (errorButtonsOnShow()
            && (lowered == QStringLiteral("evet") || lowered == QStringLiteral("hayır"))) {
            errorButtonClicked(typed);
            finishExchange();
        } else if (const auto balloon = userBalloonMessage(typed); balloon && !balloon->isEmpty()) {
            showUserMessage(*balloon);
            // The robot answers after a short pause, to what was typed.
            pauseThen(200, [this, typed] {
                textEdit_message->append(QStringLiteral("\n"));
                if (const auto answer = answerTo(typed))
                    textEdit_message->append(*answer);
                textEdit_message->append(QStringLiteral("\n"));
                // Called inside the delayed step because the log needs the robot_message that
                // answerTo has just set.
                finishExchange();
            });
        } else {
            finishExchange();
        }
    });
}

// Lends the input line to robotBalloonMessage, which reads the typed text from there, and then
// gives it back. The cursor is restored after the text, since setText moves it to the end.
std::optional<QString> UcChatBotView::answerTo(const QString &typed)
{
    // The answer is chosen for the input line's text: it holds the sent text while the
    // answer is made, and then what the learner has typed since, where it was.
    const QString since = lineEdit_sendMessage->text();
    const int cursor = lineEdit_sendMessage->cursorPosition();
    lineEdit_sendMessage->setText(typed);
    const auto answer = robotBalloonMessage();
    lineEdit_sendMessage->setText(since);
    lineEdit_sendMessage->setCursorPosition(cursor);
    return answer;
}

// Closes an exchange and logs the two message members as they stand, so it must run after both
// balloons have been made.
void UcChatBotView::finishExchange()
{
    textEdit_message->setReadOnly(true);
    textEdit_message->viewport()->setCursor(Qt::PointingHandCursor);
    scrollToEnd();
    log_mesaj_ekle(user_message, robot_message);
}

// Asks the answer road for a reply, reports what failed on the way and stores the reply's options
// in answerButton, where robotBalloonMessage and later chatButtonClicked find them.
QString UcChatBotView::answerFor(const QString &typed, std::optional<int> buttonIndex)
{
    chatbot::RoadAnswer answer = answerRoad.answerFor(typed, buttonIndex);
    for (const QString &failure : answer.failures)
        core::reportFailure(lcChat, failure);
    answerButton = std::move(answer.buttons);
    return answer.text;
}

// Builds the robot's balloon from a given message or, without one, from the answer to the input
// line's text, and sets the buttons that belong to it. The caller appends the returned HTML. On
// failure the reason is reported and none is returned.
std::optional<QString> UcChatBotView::robotBalloonMessage(const std::optional<QString> &message,
                                                          std::optional<int> ButtonIndex,
                                                          bool errorButtonsFlag)
{
    // Cleared before anything can fail, so that an unreadable template leaves no options of an
    // earlier question pending.
    answerButton.reset();
    try {
        const QString templatePath = initHtmlChatbotPaht() + QStringLiteral("ballon_robot.html");
        QString error;
        const auto pattern = readTemplateFile(templatePath, &error);
        if (!pattern)
            throw BalloonError(error.toStdString());
        robot_message.clear();
        robot_message = message ? *message : answerFor(lineEdit_sendMessage->text(), ButtonIndex);

        // Error buttons take precedence over answer options. A message passed in by the caller
        // skips answerFor, so answerButton stays empty and without the flag the button area is
        // hidden.
        if (errorButtonsFlag) {
            AddUserHelpButton(QStringList{yesText(), noText()}, true);
        } else if (answerButton) {
            QStringList options;
            for (const auto &entry : answerButton->entries())
                options.append(entry.first);
            AddUserHelpButton(options);
        } else {
            AddUserHelpButton(std::nullopt);
        }

        // The escaped text stays in robot_message and is therefore what the log records; the emoji
        // spans go into the balloon alone.
        robot_message = htmlCharacterControl(robot_message);
        const auto balloon =
            formatTemplate(*pattern, {colourEmoji(robot_message), currentTime()}, &error);
        if (!balloon)
            throw BalloonError(error.toStdString());
        // The view moves to the end before the caller appends, because QTextEdit follows appended
        // text only from there.
        textEdit_message->verticalScrollBar()->setValue(
            textEdit_message->verticalScrollBar()->maximum());
        if (robot_message != silentStartText())
            playNotification();
        return balloon;
    } catch (const std::exception &e) {
        core::reportFailure(lcChat,
                            QStringLiteral("UserBallonError: %1").arg(QString::fromUtf8(e.what())));
        return std::nullopt;
    }
}

// Makes the learner's balloon from a given text or from the input line. None means either an empty
// text, which is not reported, or a failure, which is.
std::optional<QString> UcChatBotView::userBalloonMessage(const std::optional<QString> &userMessage)
{
    const QString given = userMessage ? *userMessage : lineEdit_sendMessage->text();
    // Set before the template is read, so the log has the learner's text even when no balloon can
    // be made.
    user_message = given;
    try {
        QString error;
        const auto pattern =
            readTemplateFile(initHtmlChatbotPaht() + QStringLiteral("ballon_user.html"), &error);
        if (!pattern)
            throw BalloonError(error.toStdString());
        if (user_message.isEmpty())
            return std::nullopt;
        user_message = chatbot::replaceToEmoji(user_message);
        // If the emoji replacement leaves nothing, the text as given is shown instead.
        if (user_message.isEmpty())
            user_message = given;
        // No tag can be formed of the learner's text: its every "<" is escaped for the
        // balloon. `user_message` keeps the text itself, which is what the chat log records.
        const QString shown = htmlCharacterControl(user_message, true);
        const auto balloon = formatTemplate(*pattern, {colourEmoji(shown), currentTime()}, &error);
        if (!balloon)
            throw BalloonError(error.toStdString());
        return balloon;
    } catch (const std::exception &e) {
        core::reportFailure(lcChat,
                            QStringLiteral("userError: %1").arg(QString::fromUtf8(e.what())));
        return std::nullopt;
    }
}

void UcChatBotView::showUserMessage(const QString &message)
{
    textEdit_message->setAlignment(Qt::AlignLeft);
    textEdit_message->append(message);
}

// Shows one button per option, or hides the button area and restores the base input height when
// there is no list.
void UcChatBotView::AddUserHelpButton(const std::optional<QStringList> &answerButtons,
                                      bool errorButtonsFlag)
{
    if (!answerButtons) {
        resizeObjects(BaseInputHeight);
        frame_userButton->hide();
        return;
    }
    QStringList sorted = *answerButtons;
    // Shortest label first; the stable sort keeps equal lengths in their given order. For example
    // "Liste", "If", "Döngü" becomes "If", "Liste", "Döngü". Screen order can thus differ from the
    // answer's own order, which is why a click is resolved by its text.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return letterCount(a) < letterCount(b);
    });
    createUserButton(sorted, errorButtonsFlag);
    frame_userButton->show();
}

// Answers a click on an option. Unlike a typed message, it goes on to the robot's answer even when
// the learner's balloon could not be made.
void UcChatBotView::chatButtonClicked(const QString &buttonText)
{
    // Looked up first, because robotBalloonMessage clears answerButton before it builds the next
    // answer.
    const std::optional<int> index =
        answerButton ? answerButton->position(buttonText) : std::nullopt;
    if (!index) {
        core::reportFailure(
            lcChat, QStringLiteral("chat option without a pending question: %1").arg(buttonText));
        return;
    }
    if (const auto balloon = userBalloonMessage(buttonText))
        showUserMessage(*balloon);
    textEdit_message->append(QStringLiteral("\n"));
    if (const auto answer = robotBalloonMessage(std::nullopt, *index))
        textEdit_message->append(*answer);
    textEdit_message->append(QStringLiteral("\n"));
    scrollToEnd();
    log_mesaj_ekle(user_message, robot_message);
}

// Opens a help page from a transcript link. A link must have no scheme or "file", and its decoded
// path must resolve to a page in the help folder; otherwise it is reported and ignored. The path
// itself, not the resolved address, is passed on as the help id.
void UcChatBotView::HelpLinkClicked(const QUrl &link)
{
    if (!link.scheme().isEmpty() && link.scheme() != QStringLiteral("file")) {
        core::reportFailure(lcChat, QStringLiteral("help link refused: %1").arg(link.toString()));
        return;
    }
    const QString helpId = link.path(QUrl::FullyDecoded);
    if (!snippets::helpPageUrl(helpFolder(), helpId)) {
        core::reportFailure(lcChat, QStringLiteral("help link refused: %1").arg(helpId));
        return;
    }
    m_services.openHelp(helpId);
}

void UcChatBotView::openHelpDialog(const QString &helpId)
{
    snippets::TreeHelpDialog dialog(m_settings, helpId);
    // Changing window flags hides a visible widget, so this is done before exec shows the dialog.
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog.setMinimumSize(800, 500);
    // Lifts any upper size limit, so the learner can enlarge the window.
    dialog.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    dialog.exec();
}

} // namespace kelva::chatpanel
