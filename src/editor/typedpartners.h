#pragma once

#include <cstddef>
#include <vector>

namespace kelva::editor {

// The closing partners the editor put in after a typed opener, for as long as the caret
// stays between the opener and its partner. Typing the partner's character right before
// it then steps over it instead of adding a second one. Positions are byte offsets into
// the text, kept in step with every insertion and deletion; a pair whose opener or
// partner is deleted, or that the caret leaves, is forgotten.
class TypedPartners
{
public:
    // An opener at `opener` whose partner `partner` was put in at `at`.
    void added(std::size_t opener, std::size_t at, char partner)
    {
        m_pairs.push_back({opener, at, partner});
    }

    void inserted(std::size_t position, std::size_t length)
    {
        for (Pair &pair : m_pairs) {
            if (pair.opener >= position)
                pair.opener += length;
            if (pair.at >= position)
                pair.at += length;
        }
    }

    void deleted(std::size_t position, std::size_t length)
    {
        const std::size_t end = position + length;
        auto gone = [&](std::size_t p) { return p >= position && p < end; };
        auto shifted = [&](std::size_t p) { return p >= end ? p - length : p; };
        std::vector<Pair> kept;
        for (const Pair &pair : m_pairs) {
            if (gone(pair.opener) || gone(pair.at))
                continue;
            kept.push_back({shifted(pair.opener), shifted(pair.at), pair.partner});
        }
        m_pairs.swap(kept);
    }

    // Forgets every pair the caret at `caret` is not inside of: inside is after the
    // opener and up to the partner.
    void caretAt(std::size_t caret)
    {
        std::vector<Pair> kept;
        for (const Pair &pair : m_pairs) {
            if (caret > pair.opener && caret <= pair.at)
                kept.push_back(pair);
        }
        m_pairs.swap(kept);
    }

    // Whether `typed`, typed with the caret at `caret`, closes the pair whose partner sits
    // right there; that pair is then forgotten, as the caret steps over its partner.
    bool closes(std::size_t caret, char typed)
    {
        caretAt(caret);
        for (auto it = m_pairs.begin(); it != m_pairs.end(); ++it) {
            if (it->at == caret && it->partner == typed) {
                m_pairs.erase(it);
                return true;
            }
        }
        return false;
    }

    void clear() { m_pairs.clear(); }
    bool empty() const { return m_pairs.empty(); }

private:
    struct Pair
    {
        std::size_t opener;
        std::size_t at;
        char partner;
    };
    std::vector<Pair> m_pairs;
};

} // namespace kelva::editor
