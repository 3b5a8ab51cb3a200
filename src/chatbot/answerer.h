#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace kelva::chatbot {

// Option texts of a bot message mapped to their 1-based positions, in the order in which
// the texts first appear; a text offered twice keeps its later position.
class ButtonOptions
{
public:
    void insert(const QString &text, int position);
    std::optional<int> position(const QString &text) const;
    const std::vector<std::pair<QString, int>> &entries() const { return m_entries; }
    int size() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }

private:
    std::vector<std::pair<QString, int>> m_entries;
};

// What the chat panel asks of whoever answers a typed text: the scripted dialog cursor
// or the pattern engine. Used on the GUI thread.
class Answerer
{
public:
    virtual ~Answerer() = default;
    // The bot's text, or none when this answerer has nothing to say.
    virtual std::optional<QString> robotBalloonMessage() = 0;
    // The options to offer as buttons, or none.
    virtual std::optional<ButtonOptions> robotButtonOptions() = 0;

    // What went wrong while this answerer answered, one line each ("Error: ..."), for the
    // caller to report; the answer stands in for the part that failed.
    const QStringList &failures() const { return m_failures; }

protected:
    QStringList m_failures;
};

} // namespace kelva::chatbot
