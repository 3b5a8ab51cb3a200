#pragma once

#include <QKeySequence>
#include <QString>
#include <QVector>

namespace kelva::mainwindow {

// One row of the program's key table: the keys as Qt writes them ("Ctrl+Shift+S"), the
// task as the learner reads it, and who answers the keys: a ribbon action by its object
// name, one of the window's own keys ("help", "run", "fontReset"), or the editor itself
// ("editor" for its standard commands, "comment" for its comment key).
struct KeyRow
{
    QString keys;
    QString task;
    QString command;
};

// The key table, read once from the compiled-in resources/keys.json: the window binds its
// keys from it, the "Kısayollar" box shows it, and the help book's key page is written
// from the same file (tools/helpbook), so the three cannot tell different stories.
const QVector<KeyRow> &keyTable();

// The keys of a window command, an empty sequence for a command the table does not name.
QKeySequence keyOf(const QString &command);

// The HTML table of keyboard shortcuts that the status bar's "Kısayollar" button shows.
QString shortcutTableHtml();

} // namespace kelva::mainwindow
