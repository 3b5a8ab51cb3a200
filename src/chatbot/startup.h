#pragma once

#include <QStringList>

namespace kelva::chatbot {

// Loads the chat knowledge base into the engine's tables, once, before the application
// object exists: the question patterns and reflections, the panel's fixed texts, then
// the dialog button index. A missing or broken knowledge base never stops start-up: the
// chat answers with its fallback texts, and what failed comes back, one "Error: ..."
// line for each step (and one for each question pattern left out), for the caller to
// report.
QStringList loadChatbotCaches();

// Empties every table again (tests load several knowledge bases in one process).
void unloadChatbotCaches();

} // namespace kelva::chatbot
