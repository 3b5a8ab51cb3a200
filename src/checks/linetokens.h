#pragma once

#include "checks/outcome.h"
#include "checks/wordlist.h"

#include <QString>
#include <QStringList>

namespace kelva::checks {

// The suggester's view of one line of code as a token list. A double-quoted string gives
// three entries: a quote entry ("\""), its text, and a quote entry.

// Every "(", ")", "[" and "]" replaced by one blank.
QString blankBrackets(QString line);

// The line's tokens through the hosted tokeniser. An odd count of parentheses or of
// square brackets first blanks all of them. Fails with Tokenize when the tokeniser cannot
// finish the line (an unpaired brace, a trailing backslash, an open triple quote).
Outcome<QStringList> tokenizeLine(const QString &line);

// The token list with every entry taken for a learner's string text replaced by "_STR_":
// an entry that is not a Python word and stands next to a quote entry.
QStringList markUserStrings(const QStringList &tokens, const WordList &words);

// The texts the marking replaced, in line order.
QStringList replacedStrings(const QStringList &tokens, const QStringList &marked);

} // namespace kelva::checks
