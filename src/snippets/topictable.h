#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace kelva::snippets {

// Help id -> display text, kept in order of first insertion. Storing under an id that is
// already present replaces its display text in place.
class TopicTable
{
public:
    void insert(const QString &helpId, const QString &displayText);
    void merge(const TopicTable &other);

    // The first id in table order whose display text is exactly `displayText`.
    std::optional<QString> keyFor(const QString &displayText) const;
    bool hasDisplayText(const QString &displayText) const;

    int size() const { return m_entries.size(); }
    const QList<QPair<QString, QString>> &entries() const { return m_entries; }

private:
    QList<QPair<QString, QString>> m_entries;
    QHash<QString, int> m_index;
};

// The program-wide table that help dialogs look display texts up in. Filled once by the
// snippet panel at start-up; GUI thread only.
TopicTable &moduleDescriptions();

// Merges `des` into the program-wide table, in the order of `des`.
void TreeViewItemFill(const TopicTable &des);

} // namespace kelva::snippets
