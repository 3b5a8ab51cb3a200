#pragma once

namespace kelva::chatbot {

// Loads the chat knowledge base into the engine's tables, once, before the application
// object exists: the question patterns and reflections, the panel's fixed texts, then
// the dialog button index. A missing or broken knowledge base never stops start-up: each
// step prints one "Error: ..." line and the chat answers with its fallback texts.
void loadChatbotCaches();

// Empties every table again (tests load several knowledge bases in one process).
void unloadChatbotCaches();

} // namespace kelva::chatbot
