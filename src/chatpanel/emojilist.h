#pragma once

#include <QString>
#include <QStringList>

namespace kelva::chatpanel {

// The emoji of the chat panel's pop-up, read from emoji.txt: one hexadecimal code point a
// line (blanks and a carriage return around it ignored), in file order, each character
// once. An empty line ends the list. Lines that name no character (not hexadecimal, a
// surrogate, beyond U+10FFFF) are skipped. A file that cannot be read gives an empty list
// and one printed line. Any thread.
QStringList readEmojiFile(const QString &path);

inline constexpr int EmojiColumns = 5;
inline constexpr int EmojiRows = 24;

} // namespace kelva::chatpanel
