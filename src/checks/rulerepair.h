#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace kelva::checks {

// Repairs of the faults beginners make most, tried when the nearest-line search offers
// nothing that passes the fix gate: smart quotes and invisible characters, a misspelt or
// wrongly cased keyword, built-in or name, "print x", "=" in a condition, a missing or
// extra quote, bracket, colon or comma, and the indentation of a line the interpreter
// reports an indentation error for. Each candidate is a whole line in the written-back
// style, fewest repairs first; none is checked here.
QStringList repairCandidates(const QStringList &lines, int index);

struct FixOffer
{
    int line = -1; // 0-based line the fix replaces
    QString text;  // the whole new line, indentation included
    bool ruleBased = false;
};

// The suggester's answer for line `target` as an offer: the answer put in place of the
// line's code, the line's indentation kept, in the written-back style. None for an answer
// that is no line of code (an explanation, "#", a comment-out or indentation marker).
std::optional<FixOffer> offerFromAnswer(const QStringList &lines, int target,
                                        const QString &answer);

// The first offer that passes the gate: the suggester's own lines first, in the order
// given, then the rule-based repairs of the faulty row's line, of the line the
// interpreter reports a syntax error on, and of the line before the row. None when
// nothing passes. GUI thread only.
std::optional<FixOffer> chooseFix(const QStringList &lines, const QVector<FixOffer> &suggested,
                                  int row);

} // namespace kelva::checks
