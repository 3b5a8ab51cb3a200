#include "chatbot/chatbotanswer.h"

#include "chatbot/chatbot_engine.h"
#include "chatbot/knowledgebase.h"
#include "chatbot/spelling.h"

namespace kelva::chatbot {

namespace {

QHash<QString, QString> &messages()
{
    static QHash<QString, QString> map;
    return map;
}

} // namespace

ChatbotAnswer::ChatbotAnswer(const QString &word)
{
    // A short greeting or answer that a question pattern takes whole ("hi", "ok") is
    // small talk, even where a keyword holds its letters ("while", "okul").
    if (isSmallTalk(word))
        return;
    // Words typed without the Turkish letters are read as the knowledge base writes
    // them; then the text as typed; then with one slip of the finger put right.
    DialogResult result;
    // A selection that fails is reported and the next reading tried.
    const auto load = [this, &result](const QString &text) {
        try {
            result = LoadMessage(text);
        } catch (const std::exception &e) {
            m_failures << QStringLiteral("Load Dialog Error: %1").arg(QString::fromUtf8(e.what()));
        }
    };
    const auto folded = correctedSpelling(word, false);
    if (folded)
        load(*folded);
    if (!result.message && result.error.isEmpty())
        load(word);
    if (!result.message && result.error.isEmpty()) {
        const auto corrected = correctedSpelling(word, true);
        if (corrected && corrected != folded)
            load(*corrected);
    }
    m_current = std::move(result.message);
    m_error = result.error;
    if (!m_error.isEmpty())
        m_failures << QStringLiteral("Load Dialog Error: %1").arg(m_error);
}

std::optional<QString> ChatbotAnswer::robotBalloonMessage()
{
    if (!m_current)
        return std::nullopt;
    return m_current->otherMessage;
}

std::optional<ButtonOptions> ChatbotAnswer::robotButtonOptions()
{
    if (!m_current)
        return std::nullopt;
    const QStringList &options = m_current->userOptions;
    if (options.size() == 1 && options.first().isEmpty())
        return std::nullopt;
    ButtonOptions map;
    for (int i = 0; i < options.size(); ++i)
        map.insert(options.at(i), i + 1);
    return map;
}

std::optional<QString> ChatbotAnswer::buttonAnswer(int index)
{
    if (!m_current)
        return std::nullopt;
    const auto &links = m_current->messageLinks;
    // An option beyond the links (its answer line never came before the script ended)
    // has no continuation: the dialog ends there, as for an empty link.
    if (links && index >= 1 && size_t(index) <= links->size())
        m_current = links->at(size_t(index - 1));
    else
        m_current.reset();
    if (!m_current)
        return userMessage(QStringLiteral("dialogEndMessage"));
    return m_current->otherMessage;
}

std::optional<QString> ChatbotAnswer::buttonAnswer(const QString &index)
{
    bool ok = false;
    const int n = index.trimmed().toInt(&ok);
    if (!ok) {
        m_failures << QStringLiteral("Error: option position is not a number: %1").arg(index);
        return std::nullopt;
    }
    return buttonAnswer(n);
}

const QHash<QString, QString> &usermessages()
{
    return messages();
}

QString userMessage(const QString &name)
{
    const auto it = messages().constFind(name);
    if (it != messages().constEnd())
        return *it;
    if (name == QLatin1String("startMessage"))
        return QStringLiteral("Nasıl yardımcı olabilirim?");
    if (name == QLatin1String("dialogEndMessage"))
        return QStringLiteral("Umarım yardımcı olabilmişimdir. Başka bir sorunu yazabilirsin.");
    return QString();
}

QStringList LoadUserMessages()
{
    try {
        KnowledgeBaseReader kb;
        for (const auto &row : kb.select("SELECT MessageName, MessageValue from StaticMessages"))
            messages().insert(row.at(0), row.at(1));
    } catch (const KnowledgeBaseError &e) {
        return {QStringLiteral("Error: %1").arg(e.text())};
    }
    return {};
}

namespace detail {
void clearUserMessages()
{
    messages().clear();
}
} // namespace detail

} // namespace kelva::chatbot
