#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The normaliser that chat input and dialog option texts pass through before they are
// compared: Turkish-aware lower-casing, reduction to ASCII plus the Turkish letters,
// tokenising and stemming. Plain functions over texts; no state between calls.
namespace kelva::chatbot {

// "İ" becomes "i" and "I" becomes "ı", then the default lower-case mapping.
QString to_lower(const QString &word);
// A kwlist word is lower-cased the ordinary way, anything else the Turkish way.
QString convertToLowercase(const QString &word);
// convertToLowercase on every piece between single blanks; the blanks stay as they are.
QString convertSentenceToLowercase(const QString &sentence);
// The text unchanged when it is all ASCII, otherwise _decode of it.
QString unitoascii(const QString &string);
// Keeps ASCII and the Turkish letters (with ‰, € and ₺); every other character is
// dropped, as no transliteration tables are shipped.
QString _decode(const QString &string);
// Word tokens in the case in which they stand, with words broken by a hyphen at a line
// end joined again; tokens whose to_lower form is in `sw` are dropped.
QStringList word_token(const QString &utext, bool numbers = true, const QSet<QString> &sw = {});
QStringList cleanStopWords(const QString &text);
// One stem per token, in token order.
QStringList wordPreprocessing(const QString &sentence);
// Every piece between single blanks lower-cased and stemmed; not tokenised.
QString sentencePreprocessing(const QString &sentence);

} // namespace kelva::chatbot
