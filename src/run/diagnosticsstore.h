#pragma once

#include "run/diagnostic.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

namespace kelva::run {

// What the diagnostics remember between showings: per editor, the findings last shown for
// it, and which lists were already told in the learner's words. An editor is known by its
// object alone; its memory goes with it (held through QPointer), so a closed editor's
// entry never matches another one, even at the same address.
class DiagnosticsStore
{
public:
    // The editor's stored findings; nothing when it has none (an empty list counts as none).
    DiagnosticListPtr diagnosticsFor(const QObject *editor) const;
    // Replaces the editor's stored findings by `list` (shared, not copied).
    void set(QObject *editor, const DiagnosticListPtr &list);
    // Forgets the editor's findings.
    void remove(const QObject *editor);

    // A list is explained once, at its first showing; later showings keep its rows.
    bool isExplained(const DiagnosticListPtr &list);
    void markExplained(const DiagnosticListPtr &list);

private:
    struct Entry
    {
        QPointer<QObject> editor;
        DiagnosticListPtr list;
    };
    std::vector<Entry>::iterator find(const QObject *editor);

    std::vector<Entry> m_entries;
    std::vector<std::weak_ptr<DiagnosticList>> m_explained;
};

} // namespace kelva::run
