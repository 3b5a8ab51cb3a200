#pragma once

#include "chatbot/answerer.h"
#include "chatbot/message.h"

#include <QHash>

namespace kelva::chatbot {

// The cursor with which the chat panel walks one scripted dialog: made from a typed
// text, which selects the dialog, it then follows the learner's options one step at a
// time and never goes back. Used on the GUI thread.
class ChatbotAnswer : public Answerer
{
public:
    explicit ChatbotAnswer(const QString &word);
    // A cursor standing on a node of a dialog that was read already.
    explicit ChatbotAnswer(std::shared_ptr<Message> node)
        : m_current(std::move(node))
    {}

    std::optional<QString> robotBalloonMessage() override;
    std::optional<ButtonOptions> robotButtonOptions() override;
    // Follows option `index` (1-based) and gives the next bot text; the dialog-end text
    // when the option leads nowhere (also for a position beyond the links the script
    // gave); none once the dialog has ended or when no dialog was selected. A text that
    // is no number gives none and a line in failures().
    std::optional<QString> buttonAnswer(int index);
    std::optional<QString> buttonAnswer(const QString &index);

    // The description of a malformed dialog script met while the cursor was made (also in
    // failures(), with every selection that failed).
    QString error() const { return m_error; }
    const std::shared_ptr<Message> &current() const { return m_current; }

private:
    std::shared_ptr<Message> m_current;
    QString m_error;
};

// The chat panel's fixed texts by name, filled once at start-up.
const QHash<QString, QString> &usermessages();
// The fixed text of that name; for "startMessage" and "dialogEndMessage" a built-in
// text stands in when the knowledge base could not give one.
QString userMessage(const QString &name);

// Reads the table StaticMessages into usermessages(); a later row with the same name
// wins. Never throws: a missing or broken knowledge base leaves the built-in texts in
// charge, so start-up goes on, and its failure comes back as one line "Error: {0}".
QStringList LoadUserMessages();

namespace detail {
void clearUserMessages();
}

} // namespace kelva::chatbot
