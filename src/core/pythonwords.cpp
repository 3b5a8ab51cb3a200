/*
 * Keeps the words in one static list and derives the lookup set from it on first use, so the two
 * cannot disagree.
 */
#include "core/pythonwords.h"

#include <QSet>

namespace kelva::core {

const QStringList &pythonKeywords()
{
    static const QStringList words = {
        "False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
        "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
        "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
        "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield"};
    return words;
}

bool isPythonKeyword(const QString &word)
{
    // Both calls return the same static list, so the iterators form one range.
    static const QSet<QString> words(pythonKeywords().cbegin(), pythonKeywords().cend());
    return words.contains(word);
}

} // namespace kelva::core
