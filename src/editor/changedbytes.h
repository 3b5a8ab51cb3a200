#pragma once

#include <algorithm>
#include <cstddef>

namespace kelva::editor {

// The bytes that edits have touched since a result was last brought up to date, in
// today's positions: every byte before `from` and every byte from `to` on is a byte that
// was there before, in the same order. Followed from the notices Scintilla sends before
// each insertion and deletion; the lines around the range are the only ones that can
// read differently.
class ChangedBytes
{
public:
    bool clean() const { return !m_any && !m_all; }
    bool all() const { return m_all; }
    std::size_t from() const { return m_from; }
    std::size_t to() const { return m_to; }

    void inserted(std::size_t position, std::size_t length)
    {
        if (!m_any) {
            m_from = position;
            m_to = position + length;
            m_any = true;
            return;
        }
        if (m_to >= position)
            m_to += length;
        m_from = std::min(m_from, position);
        m_to = std::max(m_to, position + length);
    }

    void deleted(std::size_t position, std::size_t length)
    {
        if (!m_any) {
            m_from = m_to = position;
            m_any = true;
            return;
        }
        if (m_to > position)
            m_to = std::max(position, m_to >= length ? m_to - length : 0);
        m_from = std::min(m_from, position);
        m_to = std::max(m_to, position);
    }

    void everything() { m_all = true; }
    void reset()
    {
        m_any = m_all = false;
        m_from = m_to = 0;
    }

private:
    bool m_any = false;
    bool m_all = false;
    std::size_t m_from = 0;
    std::size_t m_to = 0;
};

} // namespace kelva::editor
