#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace kelva::chatpanel {

// The chat log, Log/chat.log in the program folder: one ASCII line per learner text and
// per robot text, appended across runs and never read back. GUI thread only.
//
// The file is opened in append mode on first use (the Log folder is made when missing)
// and kept open; since every write goes to the current end, lines written after someone
// empties the file start at its top. A file that cannot be opened is reported once on
// the standard error stream and the chat goes on without a log.

// Writes " <stamp> -> Kullanici: <mesaj>." when the learner's text is not empty, then
// " <stamp> -> Ro-Bot   : <el_cevap>" always, each behind "DEBUG:root:".
void log_mesaj_ekle(const QString &mesaj, const QString &el_cevap);

// The ASCII form of a text: ASCII stays, everything else is transliterated one character
// at a time, or written as "[UNICODE NAME]", or as "[x]" when the character has no name.
QString deEmojify(const QString &inputString);

// "YYYY-MM-DD HH:MM:SS:mmm", the milliseconds cut, not rounded.
QString chatLogStamp(const QDateTime &time);

// The clock the log reads; tests fix it. An empty function restores the real clock.
void setChatLogClock(std::function<QDateTime()> clock);

// Where the log goes: <program folder>/Log/chat.log.
QString chatLogPath();

} // namespace kelva::chatpanel
