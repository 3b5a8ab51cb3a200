/*
 * Fills a lookup set and a code point array whose indexes match the word list, repeated words
 * included.
 */
#include "checks/wordlist.h"

#include "checks/sequencematch.h"

namespace kelva::checks {

WordList::WordList(QStringList words)
    : m_words(std::move(words))
{
    m_codePoints.reserve(size_t(m_words.size()));
    for (const QString &word : qAsConst(m_words)) {
        m_set.insert(word);
        m_codePoints.push_back(toCodePoints(word));
    }
}

} // namespace kelva::checks
