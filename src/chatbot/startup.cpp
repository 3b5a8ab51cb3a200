#include "chatbot/startup.h"

#include "chatbot/chatbot_engine.h"
#include "chatbot/chatbotanswer.h"
#include "chatbot/dialogbuttons.h"

namespace kelva::chatbot {

void loadChatbotCaches()
{
    LoadChatbotPairs_Reflection();
    LoadUserMessages();
    LoadDialogButtons();
}

void unloadChatbotCaches()
{
    detail::clearPairsAndReflections();
    detail::clearUserMessages();
    detail::clearDialogButtons();
}

} // namespace kelva::chatbot
