#pragma once

#include "checks/outcome.h"

#include <QStringList>

#include <vector>

namespace kelva::checks {

// Token sequence alignment of the error-fix suggester: global (Needleman-Wunsch) and
// local (Smith-Waterman) over token lists, scored +20 for equal tokens and -5 for a
// mismatch or a gap. Pure and re-entrant.

inline constexpr int kMatchAward = 20;
inline constexpr int kMismatchPenalty = -5;
inline constexpr int kGapPenalty = -5;

// The gap marker an alignment inserts. A real "-" token has the same text.
inline const QString kGap = QStringLiteral("-");

struct Alignment
{
    double identity = 0; // share of columns whose two tokens are equal
    int score = 0;       // 20 per equal column, -5 per other column
    QStringList align1;  // seq1 with gap markers
    QStringList align2;  // seq2 with gap markers
    // Which entries the aligner inserted as gaps (a real "-" token is never one), so a
    // caller can drop exactly the gaps and keep the minus signs.
    std::vector<bool> gaps1;
    std::vector<bool> gaps2;
};

int matchScore(const QString &alpha, const QString &beta);

// Fails with DivisionByZero when both lists are empty.
Outcome<Alignment> needle(const QStringList &seq1, const QStringList &seq2);

// Fails with DivisionByZero when no cell scores above 0 (an empty list included).
Outcome<Alignment> water(const QStringList &seq1, const QStringList &seq2);

} // namespace kelva::checks
