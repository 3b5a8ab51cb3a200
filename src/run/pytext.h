#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The few text operations whose exact behaviour the error reports rely on, written to
// act as the learner's interpreter does on the same text.
namespace kelva::run::py {

bool isSpace(QChar ch);
QString strip(const QString &text);
QString lstrip(const QString &text);
// True for a non-empty text of digits only.
bool isDigits(const QString &text);
// Splits at runs of white space, dropping empty words.
QStringList splitWhitespace(const QString &text);
// Splits at LF, CR or CRLF, with no empty piece after a final line break.
QStringList splitLines(const QString &text);
// Replaces the first occurrence only (an empty `from` inserts at the start).
QString replaceFirst(const QString &text, const QString &from, const QString &to);
// A whole number as int() reads it: blanks around, an optional sign, "_" between digits.
std::optional<int> toInt(const QString &text);

} // namespace kelva::run::py
