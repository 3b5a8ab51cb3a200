#pragma once

#include <QString>

#include <optional>

namespace kelva::chatbot {

// The learner's text with every word that the knowledge base does not know put right
// against its words (the dialogs' keywords and option texts): a word typed without the
// Turkish letters ("dongu" for "döngü", "sozluk" for "sözlük"), or, for words of five
// letters or more, with one letter wrong, missing or extra or two neighbours swapped
// ("fonksiyn", "listeyee"). Known words and words that resemble none stay as they are;
// the words come back lower-cased and joined by single blanks. None when no word was
// put right (also without a knowledge base). Never throws.
// Without `fuzzy` only the words typed without the Turkish letters are put right.
std::optional<QString> correctedSpelling(const QString &text, bool fuzzy = true);

// Folds the Turkish letters to their ASCII look-alikes (ç→c, ğ→g, ı→i, ö→o, ş→s, ü→u).
QString foldTurkish(const QString &word);

} // namespace kelva::chatbot
