/*
 * Aligns two token lists by filling a score table by dynamic programming, then walking back
 * through it from the chosen end cell. The walk collects columns last to first in a Trace, and
 * both aligners hand that to finalize, which restores the order and computes identity and score.
 * The global aligner walks from the far corner and re-derives each step from the scores, while the
 * local one starts at its best cell and follows a second table of directions. No state survives a
 * call.
 */
#include "checks/alignment.h"

#include <algorithm>

namespace kelva::checks {

namespace {

using Matrix = std::vector<std::vector<int>>;

// Both sizes are one more than the token counts, because row 0 and column 0 stand for an empty
// prefix; cell (i, j) therefore belongs to tokens i-1 and j-1.
Matrix zeros(int rows, int columns)
{
    return Matrix(size_t(rows), std::vector<int>(size_t(columns), 0));
}

// The traced path, last column first, with the gap flags of both sides.
struct Trace
{
    QStringList first;
    QStringList second;
    std::vector<bool> gaps1;
    std::vector<bool> gaps2;

    // The four lists grow only here, one entry each, so index k means the same column in all of
    // them.
    void add(const QString &a, bool gapA, const QString &b, bool gapB)
    {
        first.append(a);
        second.append(b);
        gaps1.push_back(gapA);
        gaps2.push_back(gapB);
    }
    void pair(const QString &a, const QString &b) { add(a, false, b, false); }
    void firstOnly(const QString &a) { add(a, false, kGap, true); }
    void secondOnly(const QString &b) { add(kGap, true, b, false); }
};

// Turns a traced path into the result: columns in order, judged by their text alone, so a
// real "-" opposite a gap counts as an equal column.
Outcome<Alignment> finalize(Trace trace)
{
    std::reverse(trace.first.begin(), trace.first.end());
    std::reverse(trace.second.begin(), trace.second.end());
    std::reverse(trace.gaps1.begin(), trace.gaps1.end());
    std::reverse(trace.gaps2.begin(), trace.gaps2.end());

    // An empty path has no columns to divide by. It comes from two empty lists in the global case,
    // or from a local walk that stops at its first cell.
    const int columns = trace.first.size();
    if (columns == 0)
        return failure(FailureKind::DivisionByZero, QStringLiteral("division by zero"));
    int equal = 0;
    // The score is recounted from the column texts, so it can exceed the table's value: a real "-"
    // opposite a gap cost -5 in the table but earns 20 here.
    int score = 0;
    for (int k = 0; k < columns; ++k) {
        const QString &a = trace.first.at(k);
        const QString &b = trace.second.at(k);
        if (a == b) {
            ++equal;
            score += matchScore(a, b);
        } else if (a != kGap && b != kGap) {
            score += matchScore(a, b);
        } else {
            score += kGapPenalty;
        }
    }
    Alignment result;
    result.identity = double(equal) / double(columns);
    result.score = score;
    result.align1 = std::move(trace.first);
    result.align2 = std::move(trace.second);
    result.gaps1 = std::move(trace.gaps1);
    result.gaps2 = std::move(trace.gaps2);
    return result;
}

} // namespace

int matchScore(const QString &alpha, const QString &beta)
{
    // Equality is tested before the gap text, so two "-" tokens score 20 and not -5.
    if (alpha == beta)
        return kMatchAward;
    if (alpha == kGap || beta == kGap)
        return kGapPenalty;
    return kMismatchPenalty;
}

Outcome<Alignment> needle(const QStringList &seq1, const QStringList &seq2)
{
    const int m = seq1.size();
    const int n = seq2.size();
    Matrix score = zeros(m + 1, n + 1);
    // Along the borders one list is used up, so each further token costs one gap: three leading
    // tokens without a partner give -15.
    for (int i = 0; i <= m; ++i)
        score[i][0] = kGapPenalty * i;
    for (int j = 0; j <= n; ++j)
        score[0][j] = kGapPenalty * j;
    for (int i = 1; i <= m; ++i) {
        for (int j = 1; j <= n; ++j) {
            const int diagonal = score[i - 1][j - 1] + matchScore(seq1[i - 1], seq2[j - 1]);
            const int up = score[i - 1][j] + kGapPenalty;
            const int left = score[i][j - 1] + kGapPenalty;
            score[i][j] = std::max({diagonal, up, left});
        }
    }

    Trace trace;
    int i = m;
    int j = n;
    while (i > 0 && j > 0) {
        const int current = score[i][j];
        // At least one of the three sources must reproduce the cell, so the last branch needs no
        // test. On a tie the pair wins, then a gap in seq2. For [a, b] against [b] the corner
        // holds 15: b pairs with b, the remaining a gets a gap, and the result is identity 0.5 and
        // score 15.
        if (current == score[i - 1][j - 1] + matchScore(seq1[i - 1], seq2[j - 1])) {
            trace.pair(seq1[i - 1], seq2[j - 1]);
            --i;
            --j;
        } else if (current == score[i - 1][j] + kGapPenalty) {
            trace.firstOnly(seq1[i - 1]);
            --i;
        } else {
            trace.secondOnly(seq2[j - 1]);
            --j;
        }
    }
    // At most one of these two loops runs; it puts the leftover head of one list opposite gaps.
    for (; i > 0; --i)
        trace.firstOnly(seq1[i - 1]);
    for (; j > 0; --j)
        trace.secondOnly(seq2[j - 1]);
    return finalize(std::move(trace));
}

Outcome<Alignment> water(const QStringList &seq1, const QStringList &seq2)
{
    const int m = seq1.size();
    const int n = seq2.size();
    Matrix score = zeros(m + 1, n + 1);
    Matrix pointer = zeros(m + 1, n + 1);
    int best = 0;
    int bestI = -1;
    int bestJ = -1;
    for (int i = 1; i <= m; ++i) {
        for (int j = 1; j <= n; ++j) {
            const int diagonal = score[i - 1][j - 1] + matchScore(seq1[i - 1], seq2[j - 1]);
            const int left = score[i][j - 1] + kGapPenalty;
            const int up = score[i - 1][j] + kGapPenalty;
            // The 0 lets an alignment start afresh at any cell instead of carrying a negative
            // score along.
            const int cell = std::max({0, left, up, diagonal});
            score[i][j] = cell;
            // Later tests override earlier ones: diagonal before left before up before stop.
            int from = 0;
            if (cell == up)
                from = 1;
            if (cell == left)
                from = 2;
            if (cell == diagonal)
                from = 3;
            pointer[i][j] = from;
            // With >= the last of several equally good cells wins. As best starts at 0, even a
            // cell of 0 is recorded, so bestI stays -1 only if a list is empty.
            if (cell >= best) {
                best = cell;
                bestI = i;
                bestJ = j;
            }
        }
    }
    if (bestI < 0)
        return failure(FailureKind::DivisionByZero, QStringLiteral("no local alignment"));

    Trace trace;
    int i = bestI;
    int j = bestJ;
    // The walk ends at direction 0, not at score 0. A match followed by four mismatches falls 20,
    // 15, 10, 5, 0, yet that last cell still points diagonally, so a later match extends the path
    // back to the first one. Border cells keep direction 0, which stops the indices from going
    // below 0.
    while (pointer[i][j] != 0) {
        switch (pointer[i][j]) {
        case 3:
            trace.pair(seq1[i - 1], seq2[j - 1]);
            --i;
            --j;
            break;
        case 2:
            trace.secondOnly(seq2[j - 1]);
            --j;
            break;
        default:
            trace.firstOnly(seq1[i - 1]);
            --i;
            break;
        }
    }
    return finalize(std::move(trace));
}

} // namespace kelva::checks
