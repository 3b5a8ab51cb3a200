#pragma once

#include "checks/outcome.h"
#include "checks/wordlist.h"

#include <QStringList>

#include <vector>

namespace kelva::checks {

// The corrected line built from an aligned model line: the learner's own tokens (those
// that are not Python words) go into the places of the model line's own tokens, pairing
// the two sides in order; when their counts differ, up to two misspelt learner tokens are
// first turned into their most similar Python word. Last, the learner's string texts
// replace the "_STR_" placeholders.
struct RepairedLine
{
    QStringList tokens;
    // True where the entry is one of the learner's own tokens put into the model line.
    std::vector<bool> fromLearner;
};

// modelTokens: the model line's side of the alignment, gaps removed; learnerTokens: the
// learner's side with its gaps. Fails with IndexOutOfRange when the model line has more
// string placeholders than the learner has strings. Never changes its arguments.
Outcome<RepairedLine> repairAlignedLine(const QStringList &modelTokens,
                                        const QStringList &learnerTokens, const WordList &words,
                                        const QStringList &originalStrings);

// The learner-side list in which the own token most similar to a Python word is replaced by
// that word (inside longer tokens too). Fails with NoPair when nothing resembles a word.
Outcome<QStringList> equalizeDimension(const WordList &words, const QStringList &ownTokens,
                                       const QStringList &learnerTokens);

} // namespace kelva::checks
