#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Python's string rules where the program must match them exactly: lengths count code
// points, white space is Unicode white space as str.isspace() sees it.
namespace kelva::core::pystr {

bool isSpace(char32_t c);            // str.isspace() for one code point
bool isLineBreak(char32_t c);        // a line end as str.splitlines() sees it
int length(const QString &s);        // len(s): code points, not UTF-16 units
QStringList split(const QString &s); // s.split(): runs of white space, no empties
QStringList split(const QString &s, const QString &sep); // s.split(sep): keeps empties
QStringList splitlines(const QString &s);                // s.splitlines(), without the line ends
QString strip(const QString &s);                         // s.strip()
QString lstrip(const QString &s);
QString rstrip(const QString &s);
QString strip(const QString &s, const QString &chars); // s.strip(chars): a character set
QString replaceFirst(const QString &s, const QString &old,
                     const QString &with); // s.replace(old, with, 1)

// A whole number as int(s) reads it: white space around, an optional sign, "_" between
// digits. Nothing for any other text or a value beyond int.
std::optional<int> toInt(const QString &s);
// True for a non-empty text of decimal digits only.
bool isDigits(const QString &s);

// The lines of a report at LF, CR or CRLF only, with no empty piece after a final line
// break: a traceback's lines as the error reports read them (narrower than splitlines).
QStringList splitLineEnds(const QString &s);

// a // b for integers: rounds toward minus infinity. b must not be 0.
long long floorDiv(long long a, long long b);

} // namespace kelva::core::pystr
