/*
 * Keeps two vectors searched from the front: findings by editor, and weak references to lists
 * already explained. Dead entries are swept out during non-const lookups, so no signal from a
 * closing editor is needed.
 */
#include "run/diagnosticsstore.h"

#include <algorithm>

namespace kelva::run {

// The sweep comes before the search, so the returned iterator points into the compacted vector; it
// holds until `m_entries` next changes. A null `editor` gives end().
std::vector<DiagnosticsStore::Entry>::iterator DiagnosticsStore::find(const QObject *editor)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const Entry &e) { return e.editor.isNull(); }),
                    m_entries.end());
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [editor](const Entry &e) { return editor && e.editor.data() == editor; });
}

DiagnosticListPtr DiagnosticsStore::diagnosticsFor(const QObject *editor) const
{
    // A closed editor's entry holds a null pointer and so never matches a live editor.
    for (const Entry &e : m_entries)
        if (editor && e.editor.data() == editor)
            return e.list && !e.list->empty() ? e.list : nullptr;
    return nullptr;
}

void DiagnosticsStore::set(QObject *editor, const DiagnosticListPtr &list)
{
    if (!editor)
        return;
    auto it = find(editor);
    if (it != m_entries.end())
        it->list = list;
    else
        m_entries.push_back({editor, list});
}

void DiagnosticsStore::remove(const QObject *editor)
{
    auto it = find(editor);
    if (it != m_entries.end())
        m_entries.erase(it);
}

bool DiagnosticsStore::isExplained(const DiagnosticListPtr &list)
{
    // Expired references go first: their lock() gives null, which would otherwise equal a null
    // `list`.
    m_explained.erase(
        std::remove_if(m_explained.begin(), m_explained.end(),
                       [](const std::weak_ptr<DiagnosticList> &w) { return w.expired(); }),
        m_explained.end());
    for (const std::weak_ptr<DiagnosticList> &w : m_explained)
        if (w.lock() == list)
            return true;
    return false;
}

void DiagnosticsStore::markExplained(const DiagnosticListPtr &list)
{
    // The isExplained test prevents duplicates, and the weak reference lets the list be freed once
    // its other holders drop it.
    if (list && !isExplained(list))
        m_explained.push_back(list);
}

} // namespace kelva::run
