#include "chatbot/answerroad.h"

#include "chatbot/chatbot_engine.h"
#include "chatbot/chatbotanswer.h"
#include "core/report.h"

namespace kelva::chatbot {

RoadAnswer AnswerRoad::answerFor(const QString &typed, std::optional<int> buttonIndex)
{
    if (!buttonIndex && typed.isEmpty())
        return {userMessage(QStringLiteral("startMessage")), std::nullopt};
    const int letters = int(typed.toUcs4().size());
    if (letters > 0 && letters <= 3 && !isKnownShortText(typed))
        return {shortInputReply(), std::nullopt};
    if (buttonIndex) {
        auto *cursor = dynamic_cast<ChatbotAnswer *>(m_answerer.get());
        if (!cursor)
            return {userMessage(QStringLiteral("dialogEndMessage")), std::nullopt};
        const std::optional<QString> answer = cursor->buttonAnswer(*buttonIndex);
        return {answer.value_or(userMessage(QStringLiteral("dialogEndMessage"))),
                cursor->robotButtonOptions()};
    }
    auto cursor = std::make_unique<ChatbotAnswer>(typed);
    if (!cursor->error().isEmpty())
        core::reportFailure(lcChat, QStringLiteral("Load Dialog Error: %1").arg(cursor->error()));
    if (cursor->robotBalloonMessage())
        m_answerer = std::move(cursor);
    else
        m_answerer = std::make_unique<ChatbotEngine>(typed);
    std::optional<ButtonOptions> buttons = m_answerer->robotButtonOptions();
    return {m_answerer->robotBalloonMessage().value_or(QString()), std::move(buttons)};
}

bool AnswerRoad::inDialog() const
{
    return dynamic_cast<const ChatbotAnswer *>(m_answerer.get()) != nullptr;
}

} // namespace kelva::chatbot
