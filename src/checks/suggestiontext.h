#pragma once

#include <QString>
#include <QStringList>

namespace kelva::checks {

// Joins a repaired token list into one line of code: an entry is normally followed by one
// blank; "(", ")" and "." take the place of the blank before them, and an entry after a
// double quote and a blank takes the place of that blank. Only a blank the join itself
// added is ever replaced or removed, so the tokens' own text stays whole. "#" for an empty
// list. The line often ends with one blank.
QString joinSuggestion(const QStringList &tokens);

// The joined line, or "# " and the learner's line (carriage returns removed) when the line
// still holds a dataset placeholder ("_STR_", "_NUM_") or two gaps in a row ("- -").
QString screenSuggestion(const QString &joined, const QString &learnerLine);

} // namespace kelva::checks
