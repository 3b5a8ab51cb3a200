/*
 * Fills a table in which d[i][j] is the distance between the first i characters of `a` and the
 * first j of `b`.
 */
#include "core/editdistance.h"

#include <algorithm>
#include <vector>

namespace kelva::core {

int editDistance(const QString &a, const QString &b)
{
    const int m = a.size();
    const int n = b.size();
    std::vector<std::vector<int>> d(size_t(m + 1), std::vector<int>(size_t(n + 1)));
    for (int i = 0; i <= m; ++i)
        d[size_t(i)][0] = i;
    for (int j = 0; j <= n; ++j)
        d[0][size_t(j)] = j;
    for (int i = 1; i <= m; ++i) {
        for (int j = 1; j <= n; ++j) {
            const int cost = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
            int best = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                                 d[size_t(i - 1)][size_t(j - 1)] + cost});
            // For "ab" and "ba" the edits above give 2, but the swap gives d[0][0] + 1 = 1.
            if (i > 1 && j > 1 && a.at(i - 1) == b.at(j - 2) && a.at(i - 2) == b.at(j - 1))
                best = std::min(best, d[size_t(i - 2)][size_t(j - 2)] + 1);
            d[size_t(i)][size_t(j)] = best;
        }
    }
    return d[size_t(m)][size_t(n)];
}

} // namespace kelva::core
