#pragma once

#include "chatbot/answerer.h"

#include <QString>

#include <memory>
#include <optional>

namespace kelva::chatbot {

// Said to a text too short to answer (one to three characters the robot does not know).
inline QString shortInputReply()
{
    return QStringLiteral("Öğrenmek istediğiniz konuyu daha detaylı yazabilir misiniz?");
}

// The robot's answer to one message: its text, the options it offers as buttons, and
// what went wrong on the way, one line each, for the chat panel to report.
struct RoadAnswer
{
    QString text;
    std::optional<ButtonOptions> buttons;
    QStringList failures;
};

// The road from what the learner sends to the robot's answer. An empty text gets the
// opening message; a short text that is not a known word gets shortInputReply(); a
// clicked option (its 1-based position) goes on in the dialog that offered it, or ends;
// any other text selects a scripted dialog, and without one the pattern engine answers.
// The answerer of the last typed text stays, so that its options can be followed. Never
// throws and never prints. GUI thread only, after the chat caches are loaded.
class AnswerRoad
{
public:
    RoadAnswer answerFor(const QString &typed, std::optional<int> buttonIndex = std::nullopt);

    // True while the last typed text is answered by a scripted dialog.
    bool inDialog() const;

private:
    std::unique_ptr<Answerer> m_answerer;
};

} // namespace kelva::chatbot
