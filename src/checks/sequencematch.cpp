/*
 * Scores how alike two texts are by finding their longest common block, then repeating the search
 * on what lies left and right of it. similarityRatio keeps the open ranges on an explicit stack,
 * while the distance measure recurses over shrinking views in roMatches. Both add up the block
 * sizes and relate them to the combined length. The prev and cur rows are handed down only to
 * reuse their memory and carry nothing from one search to the next.
 */
#include "checks/sequencematch.h"

#include <QVector>

#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kelva::checks {

namespace {

struct Block
{
    size_t i = 0;
    size_t j = 0;
    size_t size = 0;
};

// The longest common block of a[alo,ahi) and b[blo,bhi): earliest in a, then in b. Elements
// of b listed in `popular` never start a match but may extend one, as in difflib.
using View = std::u32string_view;

// Works row by row: prev[j - blo] is the length of the common run ending just before i and j, so
// an equal pair makes it one longer. Slot 0 stays zero in both rows and stands for the edge before
// blo. The rows are reset on entry because they may hold values of an earlier range.
Block longestBlock(View a, size_t alo, size_t ahi, View b, size_t blo, size_t bhi,
                   const std::unordered_set<char32_t> *popular, std::vector<size_t> &prev,
                   std::vector<size_t> &cur)
{
    Block best{alo, blo, 0};
    const size_t width = bhi - blo;
    prev.assign(width + 1, 0);
    cur.assign(width + 1, 0);
    for (size_t i = alo; i < ahi; ++i) {
        const char32_t c = a[i];
        const bool usable = !popular || popular->find(c) == popular->end();
        for (size_t j = blo; j < bhi; ++j) {
            size_t k = 0;
            if (usable && b[j] == c) {
                k = prev[j - blo] + 1;
                // Strictly greater, so a later run of equal length does not displace the earliest
                // one.
                if (k > best.size)
                    best = Block{i + 1 - k, j + 1 - k, k};
            }
            // Zeros must be written too, since after the swap cur still holds an older row.
            cur[j - blo + 1] = k;
        }
        std::swap(prev, cur);
    }
    // Popular characters broke the runs above, so the block is widened over them here. If no run
    // was found, best is still empty at (alo, blo), and only the forward loop can add characters,
    // from that corner.
    if (popular) {
        while (best.i > alo && best.j > blo && a[best.i - 1] == b[best.j - 1]) {
            --best.i;
            --best.j;
            ++best.size;
        }
        while (best.i + best.size < ahi && best.j + best.size < bhi
               && a[best.i + best.size] == b[best.j + best.size])
            ++best.size;
    }
    return best;
}

// Leftmost longest substring of `shorter` that also occurs in `other`: its start in
// `shorter` and its length.
Block leftmostLongestSubstring(View shorter, View other)
{
    Block best;
    std::vector<size_t> prev(other.size() + 1, 0), cur(other.size() + 1, 0);
    for (size_t i = 0; i < shorter.size(); ++i) {
        for (size_t j = 0; j < other.size(); ++j) {
            const size_t k = shorter[i] == other[j] ? prev[j] + 1 : 0;
            cur[j + 1] = k;
            // The block's j is only a filler, as roMatches looks the substring up in both texts
            // itself.
            if (k > best.size)
                best = Block{i + 1 - k, 0, k};
        }
        std::swap(prev, cur);
    }
    return best;
}

int roMatches(View a, View b, std::vector<size_t> &prev, std::vector<size_t> &cur)
{
    if (a.empty() || b.empty())
        return 0;
    size_t atA = 0;
    size_t atB = 0;
    size_t n = 0;
    // Tested afresh at each level, so the pieces of a long text can take this branch later.
    if (a.size() < 200 && b.size() < 200) {
        // difflib's block is already the first occurrence in both texts.
        const Block block = longestBlock(a, 0, a.size(), b, 0, b.size(), nullptr, prev, cur);
        atA = block.i;
        atB = block.j;
        n = block.size;
    } else {
        const bool firstIsShorter = a.size() <= b.size();
        const View shorter = firstIsShorter ? a : b;
        const Block block = leftmostLongestSubstring(shorter, firstIsShorter ? b : a);
        n = block.size;
        if (n == 0)
            return 0;
        const View common = shorter.substr(block.i, n);
        atA = a.find(common);
        atB = b.find(common);
    }
    if (n == 0)
        return 0;
    // The rows can be shared with these calls because atA, atB and n no longer depend on them.
    return roMatches(a.substr(0, atA), b.substr(0, atB), prev, cur) + int(n)
           + roMatches(a.substr(atA + n), b.substr(atB + n), prev, cur);
}

} // namespace

double similarityRatio(const std::u32string &a, const std::u32string &b)
{
    const size_t length = a.size() + b.size();
    if (length == 0)
        return 1.0;

    std::unordered_set<char32_t> popular;
    if (b.size() >= 200) {
        std::unordered_map<char32_t, size_t> counts;
        for (char32_t c : b)
            ++counts[c];
        // For 200 characters the limit is 3, so a character becomes popular at its fourth
        // occurrence.
        const size_t limit = b.size() / 100 + 1;
        for (const auto &entry : counts)
            if (entry.second > limit)
                popular.insert(entry.first);
    }
    const std::unordered_set<char32_t> *junk = popular.empty() ? nullptr : &popular;

    struct Range
    {
        size_t alo, ahi, blo, bhi;
    };
    std::vector<Range> queue{{0, a.size(), 0, b.size()}};
    std::vector<size_t> prev, cur;
    size_t matches = 0;
    while (!queue.empty()) {
        const Range r = queue.back();
        queue.pop_back();
        const Block block = longestBlock(a, r.alo, r.ahi, b, r.blo, r.bhi, junk, prev, cur);
        if (block.size == 0)
            continue;
        matches += block.size;
        // A side is queued only if it is non-empty in both texts.
        if (r.alo < block.i && r.blo < block.j)
            queue.push_back({r.alo, block.i, r.blo, block.j});
        if (block.i + block.size < r.ahi && block.j + block.size < r.bhi)
            queue.push_back({block.i + block.size, r.ahi, block.j + block.size, r.bhi});
    }
    // "abcd" and "bcde" share "bcd", giving 2 * 3 / 8 = 0.75.
    return 2.0 * double(matches) / double(length);
}

double similarityRatio(const QString &a, const QString &b)
{
    return similarityRatio(toCodePoints(a), toCodePoints(b));
}

int ratcliffObershelpMatches(const std::u32string &a, const std::u32string &b)
{
    std::vector<size_t> prev, cur;
    return roMatches(a, b, prev, cur);
}

double ratcliffObershelpDistance(const std::u32string &a, const std::u32string &b)
{
    // Must precede the empty test, so that two empty texts give 0 and not 1.
    if (a == b)
        return 0.0;
    if (a.empty() || b.empty())
        return 1.0;
    const int matches = ratcliffObershelpMatches(a, b);
    return 1.0 - (2.0 * matches) / double(a.size() + b.size());
}

std::u32string toCodePoints(const QString &text)
{
    const QVector<uint> ucs4 = text.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

QString fromCodePoints(const std::u32string &text)
{
    return QString::fromUcs4(reinterpret_cast<const uint *>(text.data()), int(text.size()));
}

} // namespace kelva::checks
