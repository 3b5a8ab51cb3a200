#pragma once

#include <QString>
#include <QStringList>

// Python's string rules where the program must match them exactly: lengths count code
// points, white space is Unicode white space as str.isspace() sees it.
namespace kelva::core::pystr {

bool isSpace(char32_t c);                 // str.isspace() for one code point
int length(const QString &s);             // len(s): code points, not UTF-16 units
QStringList split(const QString &s);      // s.split(): runs of white space, no empties
QStringList split(const QString &s, const QString &sep); // s.split(sep): keeps empties
QStringList splitlines(const QString &s); // s.splitlines(), without the line ends
QString strip(const QString &s);          // s.strip()
QString lstrip(const QString &s);
QString rstrip(const QString &s);
QString strip(const QString &s, const QString &chars); // s.strip(chars): a character set

// a // b for integers: rounds toward minus infinity. b must not be 0.
long long floorDiv(long long a, long long b);

} // namespace kelva::core::pystr
