#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>
#include <vector>

namespace kelva::run {

// One row of the run-time error texts, ready for matching: the English template turned
// into a pattern, the row's key and its Turkish template.
struct RuntimeErrorText
{
    QString english; // the template as stored
    QString pattern;
    QString hash;
    QString turkish;
    QRegularExpression regex; // "^" + pattern + "$", dot matching line breaks, compiled once
};

using RuntimeErrorTexts = std::vector<RuntimeErrorText>;

// Turns an English message template into its pattern text: bracketed and quoted parts
// are reduced, the text is escaped and the placeholders become capture groups.
QString templateToPattern(const QString &englishTemplate);

// Builds a ready row from a stored one (English template, key, Turkish template).
RuntimeErrorText makeRuntimeErrorText(const QString &englishTemplate, const QString &hash,
                                      const QString &turkish);

// True when the row's pattern fits the exception line, or the line equals the pattern text.
bool fits(const RuntimeErrorText &row, const QString &exceptionLine);

// Reads every row of table errorMessage, in stored order. On failure returns nothing and
// sets *error; the file is opened read-only, so a missing database is never created.
std::optional<RuntimeErrorTexts> loadRuntimeErrorTexts(const QString &dbPath, QString *error);

// The stored English template of the row with this key, or nothing when the database
// cannot be read or holds no such row.
std::optional<QString> englishTemplateFor(const QString &dbPath, const QString &hash);

} // namespace kelva::run
