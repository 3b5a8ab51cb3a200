/*
 * Turns a typed text or a clicked option into one reply. A longer typed text builds a fresh
 * scripted cursor or, failing that, the pattern engine, and whichever answers is stored for later
 * clicks. The opening and short-text replies return before that point and leave the stored
 * answerer untouched.
 */
#include "chatbot/answerroad.h"

#include "chatbot/chatbot_engine.h"
#include "chatbot/chatbotanswer.h"

#include <exception>

namespace kelva::chatbot {

namespace {

// A short text the assistant does not know; a knowledge base that cannot be read knows
// none.
bool isUnknownShortText(const QString &typed, QStringList &failures)
{
    // Counts code points, not UTF-16 units, so an emoji held as a surrogate pair is one letter,
    // not two.
    const int letters = int(typed.toUcs4().size());
    if (letters == 0 || letters > 3)
        return false;
    try {
        return !isKnownShortText(typed);
    } catch (const std::exception &e) {
        failures << QStringLiteral("Error: %1").arg(QString::fromUtf8(e.what()));
        return true;
    }
}

} // namespace

RoadAnswer AnswerRoad::answerFor(const QString &typed, std::optional<int> buttonIndex)
{
    if (!buttonIndex && typed.isEmpty())
        return {userMessage(QStringLiteral("startMessage")), std::nullopt, {}};
    QStringList failures;
    if (isUnknownShortText(typed, failures))
        return {shortInputReply(), std::nullopt, failures};
    if (buttonIndex) {
        // The cast also gives null when no answerer is stored yet, so such a click gets the end
        // message.
        auto *cursor = dynamic_cast<ChatbotAnswer *>(m_answerer.get());
        if (!cursor)
            return {userMessage(QStringLiteral("dialogEndMessage")), std::nullopt, failures};
        const std::optional<QString> answer = cursor->buttonAnswer(*buttonIndex);
        return {answer.value_or(userMessage(QStringLiteral("dialogEndMessage"))),
                cursor->robotButtonOptions(), failures};
    }
    auto cursor = std::make_unique<ChatbotAnswer>(typed);
    failures << cursor->failures();
    const bool inScript = cursor->robotBalloonMessage().has_value();
    if (inScript)
        m_answerer = std::move(cursor);
    else
        m_answerer = std::make_unique<ChatbotEngine>(typed);
    std::optional<ButtonOptions> buttons = m_answerer->robotButtonOptions();
    QString text = m_answerer->robotBalloonMessage().value_or(QString());
    // The cursor's failures were added above; the engine adds its own while answering, so they are
    // read after its text.
    if (!inScript)
        failures << m_answerer->failures();
    return {std::move(text), std::move(buttons), failures};
}

bool AnswerRoad::inDialog() const
{
    return dynamic_cast<const ChatbotAnswer *>(m_answerer.get()) != nullptr;
}

} // namespace kelva::chatbot
