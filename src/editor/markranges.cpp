/*
 * Keeps the drawn marks in step with text edits. Each insertion or deletion moves the marks and
 * widens one dirty span over those it touched; update then clears that span and redraws only the
 * differences. Edits must arrive in the order they happened, since every position counts on the
 * earlier ones.
 */
#include "editor/markranges.h"

#include <algorithm>

namespace kelva::editor {

MarkRanges joinRanges(MarkRanges ranges)
{
    std::sort(ranges.begin(), ranges.end());
    MarkRanges joined;
    for (const auto &r : ranges) {
        if (r.first >= r.second)
            continue;
        // Touching ranges join too: [1,3) and [3,4) become [1,4). The max keeps the longer end
        // when one range lies inside another.
        if (!joined.empty() && r.first <= joined.back().second)
            joined.back().second = std::max(joined.back().second, r.second);
        else
            joined.push_back(r);
    }
    return joined;
}

MarkRanges subtractRanges(const MarkRanges &a, const MarkRanges &b)
{
    MarkRanges out;
    std::size_t j = 0;
    for (auto [from, to] : a) {
        while (j < b.size() && b[j].second <= from)
            ++j;
        // k looks ahead without moving j, as one range of b can reach over several of a. With a =
        // [0,10) and b = [2,4), [6,12), the parts left are [0,2) and [4,6).
        std::size_t k = j;
        while (from < to && k < b.size() && b[k].first < to) {
            if (b[k].first > from)
                out.emplace_back(from, b[k].first);
            from = std::max(from, b[k].second);
            ++k;
        }
        if (from < to)
            out.emplace_back(from, to);
    }
    return out;
}

void TrackedMarks::markDirty(std::size_t from, std::size_t to)
{
    // An empty span is replaced, not widened, or its resting 0 would pull in the start of the
    // text.
    if (m_dirtyFrom >= m_dirtyTo) {
        m_dirtyFrom = from;
        m_dirtyTo = to;
    } else {
        m_dirtyFrom = std::min(m_dirtyFrom, from);
        m_dirtyTo = std::max(m_dirtyTo, to);
    }
}

void TrackedMarks::inserted(std::size_t position, std::size_t length)
{
    if (m_dirtyFrom < m_dirtyTo) {
        if (m_dirtyFrom >= position)
            m_dirtyFrom += length;
        if (m_dirtyTo >= position)
            m_dirtyTo += length;
    }
    std::size_t touchedFrom = position;
    std::size_t touchedTo = position + length;
    for (auto &[from, to] : m_marks) {
        if (from > position) {
            from += length;
            to += length;
        } else if (to >= position) {
            to += length;
            touchedFrom = std::min(touchedFrom, from);
            touchedTo = std::max(touchedTo, to);
        }
    }
    markDirty(touchedFrom, touchedTo);
}

void TrackedMarks::deleted(std::size_t position, std::size_t length)
{
    const std::size_t end = position + length;
    // Deleting 3 bytes at 4 leaves 4 alone, takes 5 to 4 and 9 to 6.
    auto moved = [&](std::size_t p) {
        return p <= position ? p : p >= end ? p - length : position;
    };
    if (m_dirtyFrom < m_dirtyTo) {
        m_dirtyFrom = moved(m_dirtyFrom);
        m_dirtyTo = moved(m_dirtyTo);
    }
    std::size_t touchedFrom = position;
    std::size_t touchedTo = position;
    MarkRanges kept;
    kept.reserve(m_marks.size());
    for (auto [from, to] : m_marks) {
        // Judged on the old positions, before both ends move; a mark that merely borders the cut
        // counts.
        const bool touched = from <= end && to >= position;
        from = moved(from);
        to = moved(to);
        if (touched) {
            touchedFrom = std::min(touchedFrom, from);
            touchedTo = std::max(touchedTo, to);
        }
        if (from < to)
            kept.emplace_back(from, to);
    }
    m_marks = std::move(kept);
    markDirty(touchedFrom, touchedTo);
}

} // namespace kelva::editor
