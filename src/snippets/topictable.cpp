/*
 * Keeps help ids and display texts in a list for order, with a hash from id to list position for
 * quick replacement. Entries are not removed or moved, so stored positions stay right.
 */
#include "snippets/topictable.h"

namespace kelva::snippets {

void TopicTable::insert(const QString &helpId, const QString &displayText)
{
    const auto it = m_index.constFind(helpId);
    if (it != m_index.constEnd()) {
        m_entries[*it].second = displayText;
        return;
    }
    // Taken before the append, the size is the new entry's position: 0 for the first.
    m_index.insert(helpId, m_entries.size());
    m_entries.append({helpId, displayText});
}

void TopicTable::merge(const TopicTable &other)
{
    for (const auto &[id, text] : other.m_entries)
        insert(id, text);
}

std::optional<QString> TopicTable::keyFor(const QString &displayText) const
{
    // The hash covers ids only, so a text needs this scan.
    for (const auto &[id, text] : m_entries) {
        if (text == displayText)
            return id;
    }
    return std::nullopt;
}

bool TopicTable::hasDisplayText(const QString &displayText) const
{
    return keyFor(displayText).has_value();
}

TopicTable &moduleDescriptions()
{
    static TopicTable table;
    return table;
}

void TreeViewItemFill(const TopicTable &des)
{
    moduleDescriptions().merge(des);
}

} // namespace kelva::snippets
