#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace kelva::editor {

// Byte ranges [first, second) of one indicator, sorted and disjoint. The live check keeps
// the help-keyword marks it last drew, follows every edit with them as Scintilla moves
// its own marks, and then redraws only where the new marks differ: the same marks as
// clearing and filling the whole text, at a fraction of the indicator calls.
using MarkRanges = std::vector<std::pair<std::size_t, std::size_t>>;

// Sorted, possibly overlapping ranges joined into disjoint ones.
MarkRanges joinRanges(MarkRanges ranges);

// The parts of a that b does not cover.
MarkRanges subtractRanges(const MarkRanges &a, const MarkRanges &b);

class TrackedMarks
{
public:
    // Edits, in positions after the edit. A range the edit touches becomes uncertain (how
    // Scintilla stretches a mark over inserted text is its own affair) and is redrawn.
    void inserted(std::size_t position, std::size_t length);
    void deleted(std::size_t position, std::size_t length);

    // Makes the tracked marks the wanted ones; clear and fill receive the byte ranges to
    // change on the indicator.
    template <class Clear, class Fill>
    void update(const MarkRanges &wanted, Clear &&clear, Fill &&fill)
    {
        if (m_dirtyFrom < m_dirtyTo) {
            clear(m_dirtyFrom, m_dirtyTo);
            m_marks = subtractRanges(m_marks, {{m_dirtyFrom, m_dirtyTo}});
        }
        for (const auto &[from, to] : subtractRanges(m_marks, wanted))
            clear(from, to);
        for (const auto &[from, to] : subtractRanges(wanted, m_marks))
            fill(from, to);
        m_marks = wanted;
        m_dirtyFrom = m_dirtyTo = 0;
    }

private:
    void markDirty(std::size_t from, std::size_t to);

    MarkRanges m_marks;
    std::size_t m_dirtyFrom = 0;
    std::size_t m_dirtyTo = 0;
};

} // namespace kelva::editor
