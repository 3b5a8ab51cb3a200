/*
 * Answers typed text from question patterns and answers held in a knowledge base. Loading fills
 * two process-wide tables and then compiles the patterns into one shared Chat, which later
 * requests use. A reply comes from the first usable pattern that matches the start of the text:
 * one of its answers is picked at random and its placeholders are filled with the learner's
 * reflected words. Text without a reply is tried again as an emoji name before the general answer.
 * Loading belongs before the first request, because a compiled Chat does not see rows added to the
 * table afterwards.
 */
#include "chatbot/chatbot_engine.h"

#include "chatbot/dialogbuttons.h"
#include "chatbot/knowledgebase.h"
#include "chatbot/normaliser.h"
#include "chatbot/pytext.h"
#include "chatbot/replace_emoji.h"

#include <random>

namespace kelva::chatbot {

namespace {

std::vector<PatternPair> &pairTable()
{
    static std::vector<PatternPair> table;
    return table;
}

QHash<QString, QString> &reflectionTable()
{
    static QHash<QString, QString> table;
    return table;
}

std::mt19937 &randomEngine()
{
    // Seeded once per process; seedAnswerChoice() reseeds this same engine, which makes the picks
    // repeatable.
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

// Patterns do not change after start-up, so they are compiled once, when the tables are
// loaded, and serve every request.
std::unique_ptr<Chat> &chatSlot()
{
    static std::unique_ptr<Chat> chat;
    return chat;
}

const Chat &sharedChat()
{
    if (!chatSlot())
        chatSlot() = std::make_unique<Chat>(pairTable());
    return *chatSlot();
}

QString htmlEscaped(const QString &s)
{
    QString out;
    out.reserve(s.size());
    // Each source character is handled once, so the ampersand of an entity just written is not
    // escaped again.
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

// One left-to-right pass: a "%" with a digit naming a group of the match becomes that
// group, reflected; any other "%" stays as it is. Inserted text is never scanned again.
QString fill(const QString &answer, const QStringList &groups)
{
    QString out;
    for (int i = 0; i < answer.size(); ++i) {
        const QChar c = answer.at(i);
        if (c == QLatin1Char('%') && i + 1 < answer.size() && answer.at(i + 1) >= QLatin1Char('0')
            && answer.at(i + 1) <= QLatin1Char('9')) {
            // One digit only: "%12" is group 1 followed by a literal "2". With two groups in the
            // list, "%1" is filled and "%2" stays as typed.
            const int group = answer.at(i + 1).unicode() - '0';
            if (group < groups.size()) {
                // The reflected words are the learner's own text going into the robot's
                // balloon, whose markup is let through: escape them.
                out += htmlEscaped(Chat::translate(groups.at(group), reflections()));
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

QString generalAnswer()
{
    return QStringLiteral("Ne dediğinizi anlayamadım.");
}

const std::vector<PatternPair> &pairs()
{
    return pairTable();
}

const QHash<QString, QString> &reflections()
{
    return reflectionTable();
}

std::optional<int> Search(const QString &sentence)
{
    for (size_t i = 0; i < pairTable().size(); ++i) {
        if (pairTable()[i].question == sentence)
            return int(i);
    }
    return std::nullopt;
}

// Row order sets priority, since respond() takes the earliest match. Rows (Q1, A1), (Q1, A2), (Q2,
// A3) become two pairs with two and one answers; equal question texts merge at the first one's
// place. A throw keeps the rows added so far.
void LoadPairs(const KnowledgeBaseReader &kb)
{
    const auto rows = kb.select(
        "SELECT Q.Question, A.Answer FROM Questions Q INNER JOIN Answers A ON A.QuestionId = Q.Id "
        "ORDER BY Q.rowid, A.rowid",
        {}, {0, 1});
    for (const auto &row : rows) {
        if (row.at(0).isNull() || row.at(1).isNull())
            throw KnowledgeBaseError(QStringLiteral("a question or an answer is not text"));
        if (const auto at = Search(row.at(0)))
            pairTable()[size_t(*at)].answers << row.at(1);
        else
            pairTable().push_back({row.at(0), {row.at(1)}});
    }
}

void LoadReflections(const KnowledgeBaseReader &kb)
{
    // A repeated key keeps its last value. translate() looks up single lower-cased words, so a key
    // with a capital or a space never matches.
    for (const auto &row : kb.select("SELECT  ReflectionKey, ReflectionValue FROM Reflections"))
        reflectionTable().insert(row.at(0), row.at(1));
}

QStringList LoadChatbotPairs_Reflection()
{
    QStringList failures;
    try {
        KnowledgeBaseReader kb;
        LoadPairs(kb);
        LoadReflections(kb);
    } catch (const KnowledgeBaseError &e) {
        failures << QStringLiteral("Error: %1").arg(e.text());
    }
    // Built even after a failed load, from whatever pairs were read, so a partial knowledge base
    // still answers.
    chatSlot() = std::make_unique<Chat>(pairTable());
    if (const auto fallback = patternCompilerFallback())
        failures << QStringLiteral("Error: %1").arg(*fallback);
    failures << chatSlot()->skipped();
    return failures;
}

Chat::Chat(const std::vector<PatternPair> &pairs)
{
    for (const PatternPair &pair : pairs) {
        QString error;
        std::unique_ptr<Pattern> key;
        try {
            key = patternCompiler().compile(pair.question, &error);
        } catch (const std::exception &e) {
            error = QString::fromStdString(e.what());
        }
        if (!key) {
            m_skipped << QStringLiteral("Error: pattern %1 skipped: %2").arg(pair.question, error);
            continue;
        }
        // Both lists grow together and only for compiled patterns, so one index serves a pattern
        // and its answers.
        m_keys.push_back(std::move(key));
        m_values.push_back(pair.answers);
    }
}

Chat::Response Chat::respond(const QString &text) const
{
    Response response;
    for (size_t i = 0; i < m_keys.size(); ++i) {
        std::optional<QStringList> groups;
        try {
            groups = m_keys[i]->matchStart(text);
        } catch (const std::exception &e) {
            response.failures << QStringLiteral("Error: %1").arg(QString::fromStdString(e.what()));
        }
        if (!groups)
            continue;
        const QStringList &answers = m_values[i];
        // An empty list would give the distribution the invalid range 0 to -1; the search goes on
        // with the next pattern instead.
        if (answers.isEmpty())
            continue;
        std::uniform_int_distribution<int> pick(0, int(answers.size()) - 1);
        QString answer = fill(answers.at(pick(randomEngine())), *groups);
        if (answer.endsWith(QLatin1String("?.")))
            answer.replace(answer.size() - 2, 2, QStringLiteral("."));
        if (answer.endsWith(QLatin1String("??")))
            answer.replace(answer.size() - 2, 2, QStringLiteral("?"));
        response.answer = std::move(answer);
        return response;
    }
    return response;
}

bool Chat::matchesWhole(const QString &text) const
{
    for (const auto &key : m_keys) {
        try {
            const auto groups = key->matchStart(text);
            // matchStart() need not reach the end of the text, so the length of group 0, the whole
            // match, is compared as well.
            if (groups && !groups->isEmpty() && groups->first().size() == text.size())
                return true;
        } catch (const std::exception &) {
            // A pattern that fails here fails in respond() too and is reported there.
        }
    }
    return false;
}

bool isKnownShortText(const QString &typed)
{
    QString text = convertSentenceToLowercase(typed.trimmed());
    if (text.isEmpty())
        return false;
    // "hi!!" is looked up as "hi", while a text of nothing but these marks ends up empty and
    // counts as unknown.
    while (!text.isEmpty() && QStringLiteral("!?.,").contains(text.back()))
        text.chop(1);
    if (text.isEmpty())
        return false;
    if (sharedChat().matchesWhole(text))
        return true;
    for (const DialogButton &entry : dialogButtons()) {
        if (entry.options.contains(text))
            return true;
    }
    // Tried last because it opens the knowledge base on each call. It may throw, which the caller
    // has to handle. Keywords are compared word by word: "for" is found in "for loop", "fo" is
    // not.
    KnowledgeBaseReader kb;
    for (const auto &row : kb.select("SELECT DialogKeyword FROM Dialogs")) {
        if (row.at(0).split(QLatin1Char(' ')).contains(text))
            return true;
    }
    return false;
}

bool isSmallTalk(const QString &typed)
{
    QString text = convertSentenceToLowercase(typed.trimmed());
    while (!text.isEmpty() && QStringLiteral("!?.,").contains(text.back()))
        text.chop(1);
    // The length is taken after the closing marks are cut, so "abc!!" still counts as three. No
    // knowledge base is read here.
    return !text.isEmpty() && text::length(text) <= 3 && sharedChat().matchesWhole(text);
}

QString Chat::translate(const QString &text, const QHash<QString, QString> &table)
{
    // Each word is swapped at most once, so with "ben" to "sen" and "sen" to "ben" in the table,
    // "ben sen" becomes "sen ben". Runs of whitespace shrink to one space.
    QStringList words = text::splitWhitespace(text::lower(text));
    for (QString &w : words) {
        const auto it = table.constFind(w);
        if (it != table.constEnd())
            w = *it;
    }
    return words.join(QLatin1Char(' '));
}

void seedAnswerChoice(unsigned seed)
{
    randomEngine().seed(seed);
}

std::optional<QString> ChatbotEngine::robotBalloonMessage()
{
    const Chat &chat = sharedChat();
    if (!user_message.isEmpty()) {
        Chat::Response response = chat.respond(user_message);
        m_failures << response.failures;
        if (response.answer)
            return response.answer;
    }
    // Reached for an empty message or one without a pattern answer; failures of the first attempt
    // stay recorded beside those of the second.
    const auto emojiName = getEmojiText(user_message);
    if (!emojiName)
        return generalAnswer();
    Chat::Response response = chat.respond(*emojiName);
    m_failures << response.failures;
    if (response.answer)
        return replaceToEmoji(*response.answer);
    return generalAnswer();
}

namespace detail {
// The compiled Chat has to go with the tables, or it would keep answering from the old pairs; the
// next use compiles a new one.
void clearPairsAndReflections()
{
    pairTable().clear();
    reflectionTable().clear();
    chatSlot().reset();
}
} // namespace detail

} // namespace kelva::chatbot
