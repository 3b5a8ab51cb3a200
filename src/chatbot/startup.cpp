/*
 * Runs the three loaders in turn and joins their error lines into one list, so a step that reports
 * failures does not keep the next from running.
 */
#include "chatbot/startup.h"

#include "chatbot/chatbot_engine.h"
#include "chatbot/chatbotanswer.h"
#include "chatbot/dialogbuttons.h"

namespace kelva::chatbot {

QStringList loadChatbotCaches()
{
    QStringList failures = LoadChatbotPairs_Reflection();
    failures << LoadUserMessages();
    failures << LoadDialogButtons();
    return failures;
}

void unloadChatbotCaches()
{
    detail::clearPairsAndReflections();
    detail::clearUserMessages();
    detail::clearDialogButtons();
}

} // namespace kelva::chatbot
