#pragma once

#include <QStringList>

namespace kelva::chatbot {

// Programming words that keep the ordinary lower-casing instead of the Turkish one, so
// that a typed "IF" still becomes "if" and "PRINT" becomes "print".
const QStringList &kwlist();

// True when `word` is exactly one of the kwlist words (no case folding of its own).
bool iskeyword(const QString &word);

} // namespace kelva::chatbot
