#pragma once

#include "chatbot/answerer.h"
#include "chatbot/pattern.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

namespace kelva::chatbot {

class KnowledgeBaseReader;

// A question pattern of the knowledge base and its answer templates.
struct PatternPair
{
    QString question;
    QStringList answers;
};

// The answer given when nothing else answers.
QString generalAnswer();

// Tables filled once at start-up and only read afterwards.
const std::vector<PatternPair> &pairs();
const QHash<QString, QString> &reflections();

// Reads the question patterns with their answers and the word reflections and compiles
// the patterns. Never throws: a failure keeps what was read before it. What failed comes
// back, one line each: "Error: {0}" for the read, for Qt's engine standing in for the
// interpreter's, and for each pattern left out.
QStringList LoadChatbotPairs_Reflection();
void LoadPairs(const KnowledgeBaseReader &kb);
void LoadReflections(const KnowledgeBaseReader &kb);
// The position in pairs() of the question equal to `sentence`, or none.
std::optional<int> Search(const QString &sentence);

// The patterns run in the embedded interpreter, so everything below is used on the thread
// that loaded the tables (the GUI thread).

// The matcher over a list of pairs: the first pattern that matches the start of a text
// gives one of its answers at random, its "%d" markers filled with the reflected groups.
// A pattern that does not compile is left out, with one line in skipped().
class Chat
{
public:
    explicit Chat(const std::vector<PatternPair> &pairs);

    // One run of the patterns over a text: the answer, if a pattern gave one, and a line
    // for each pattern that failed on the text (it is passed over).
    struct Response
    {
        std::optional<QString> answer;
        QStringList failures;
    };
    Response respond(const QString &text) const;
    // "Error: pattern <question> skipped: <why>" for each pattern that did not compile.
    const QStringList &skipped() const { return m_skipped; }
    // Whether some pattern matches the whole of `text`, not just its start.
    bool matchesWhole(const QString &text) const;
    // Lower-cases the text (default mapping), replaces each word found in `table` and
    // joins the words with single blanks.
    static QString translate(const QString &text, const QHash<QString, QString> &table);

private:
    std::vector<std::unique_ptr<Pattern>> m_keys;
    std::vector<QStringList> m_values;
    QStringList m_skipped;
};

// Whether a short text (the chat panel asks for more detail below four letters) is still
// one the assistant knows: a whole question of the patterns ("hi", "ok", "slm"), a
// dialog's keyword or option typed alone ("for", "if", "and"). Emoticons are no words:
// they still get the request for more detail. Throws KnowledgeBaseError when the
// knowledge base cannot be read.
bool isKnownShortText(const QString &typed);
// A text of at most three letters that some question pattern matches whole: answered by
// the patterns, not by a dialog whose keyword merely holds its letters.
bool isSmallTalk(const QString &typed);

// Seeds the random choice among a question's answers, for repeatable tests.
void seedAnswerChoice(unsigned seed);

// One answer request of the pattern engine; it never offers option buttons.
class ChatbotEngine : public Answerer
{
public:
    explicit ChatbotEngine(QString pUserMessage)
        : user_message(std::move(pUserMessage))
    {}

    // Never none: the fallback text when no pattern answers.
    std::optional<QString> robotBalloonMessage() override;
    std::optional<ButtonOptions> robotButtonOptions() override { return std::nullopt; }

    QString user_message;
};

namespace detail {
void clearPairsAndReflections();
}

} // namespace kelva::chatbot
