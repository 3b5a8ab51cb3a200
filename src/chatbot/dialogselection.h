#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kelva::chatbot {

class KnowledgeBaseReader;

// An option that matches a message: its key "<dialog id>,<level>,<position>" and a
// score (2 for an option that holds the whole message, else the equal stems counted).
struct ButtonInfo
{
    QString buttonId;
    int score = 0;
};

// Every call opens its own read-only connection to the knowledge base and reads the
// dialog button index; call on the thread that loaded it.

// Picks the scripted dialog for a typed message: a whole dialog script (with "\r\n"
// turned into "\n"), the fragment of a script that answers one option, or none.
// Throws KnowledgeBaseError when the knowledge base cannot be read.
std::optional<QString> LoadDialog(const QString &sentenceORJ);

// The option of dialogButtons() that best matches the lower-cased message `sentence`
// and its stems `words`; none when nothing matches.
std::optional<ButtonInfo> getButtonId(const QString &sentence, const QStringList &words);

// The following throw KnowledgeBaseError for their callers.

// The id of a dialog that has, for every word whose stem begins some keyword, a keyword
// beginning with it, or none. Among several, the one with most of `typed` (the message's
// lower-cased words, not stemmed) among its keywords, then the smallest id.
std::optional<QString> GetSentenceId(const KnowledgeBaseReader &kb, const QStringList &words,
                                     const QStringList &typed = {});
std::optional<QStringList> IntersecOfSets(const std::vector<QStringList> &arr);
QStringList concatenateArray(const std::vector<QStringList> &sameLevelButtons);
// The answer line of the option named by `buttonId` and the deeper lines after it,
// re-levelled to start at one dot; none when the dialog has no such answer line.
std::optional<QString> getDialogWithButtonId(const KnowledgeBaseReader &kb,
                                             const QString &buttonId);

} // namespace kelva::chatbot
