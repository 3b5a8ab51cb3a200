#pragma once

#include "editor/helpkeywords.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

namespace kelva::editor {

// The lexer style of a one-hash Python comment; the only style the live checks skip.
constexpr int CommentStyle = 1;

// Unmatched brackets of one pair: openers never closed and closers that came while no
// opener was waiting. Both hold UTF-8 byte offsets in ascending order.
struct Unmatched
{
    std::deque<std::size_t> open;
    std::deque<std::size_t> close;
};

// Counted quotes of one kind: not in a comment and not directly after a backslash.
struct QuoteCount
{
    std::size_t count = 0;
    std::size_t last = 0; // offset of the last counted quote; valid when count > 0
    bool odd() const { return count % 2 == 1; }
};

struct BracketScan
{
    Unmatched paren;   // ( )
    Unmatched bracket; // [ ]
    Unmatched brace;   // { }
    QuoteCount single;
    QuoteCount dbl;
};

// One pass over the text for all three bracket pairs and both quote kinds. styleAt(i)
// gives the lexer style of byte i. A one-hash comment runs from a "#" to the end of its
// line, so the style is asked only at bracket and quote bytes that follow a "#" on their
// line: the caller may fetch styles lazily, and most bytes need none.
namespace detail {
// Bytes the scan stops at: brackets, quotes, "#" and line ends.
struct ScanBytes
{
    bool stop[256] = {};
    constexpr ScanBytes()
    {
        for (unsigned char c : {'(', ')', '[', ']', '{', '}', '\'', '"', '#', '\n', '\r'})
            stop[c] = true;
    }
};
inline constexpr ScanBytes scanBytes{};
} // namespace detail

template<class StyleAt>
BracketScan scanBrackets(std::string_view text, StyleAt &&styleAt)
{
    bool hashOnLine = false;
    BracketScan r;
    auto opener = [](Unmatched &u, std::size_t i) { u.open.push_back(i); };
    auto closer = [](Unmatched &u, std::size_t i) {
        if (u.open.empty())
            u.close.push_back(i);
        else
            u.open.pop_back();
    };
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Most bytes are none of these; pass over them in a tight loop.
        while (i < n && !detail::scanBytes.stop[static_cast<unsigned char>(text[i])])
            ++i;
        if (i == n)
            break;
        const char ch = text[i];
        if (ch == '#') {
            hashOnLine = true;
            continue;
        }
        if (ch == '\n' || ch == '\r') {
            hashOnLine = false;
            continue;
        }
        if (hashOnLine && styleAt(i) == CommentStyle)
            continue;
        switch (ch) {
        case '(': opener(r.paren, i); break;
        case ')': closer(r.paren, i); break;
        case '[': opener(r.bracket, i); break;
        case ']': closer(r.bracket, i); break;
        case '{': opener(r.brace, i); break;
        case '}': closer(r.brace, i); break;
        default: {
            if (i > 0 && text[i - 1] == '\\')
                break;
            QuoteCount &q = ch == '\'' ? r.single : r.dbl;
            ++q.count;
            q.last = i;
        }
        }
    }
    return r;
}

// The status texts naming unmatched brackets. Each list holds offsets into text; the
// characters there are named once each, in the order first met.
QString openBracketsMessage(std::string_view text, const std::deque<std::size_t> &paren,
                            const std::deque<std::size_t> &bracket,
                            const std::deque<std::size_t> &brace);
QString closeBracketsMessage(std::string_view text, const std::deque<std::size_t> &paren,
                             const std::deque<std::size_t> &bracket,
                             const std::deque<std::size_t> &brace);

// The whole status text of a scan: the bracket message, replaced by the single-quote and
// then the double-quote message when those counts are odd. Empty when nothing is wrong.
QString liveCheckMessage(const BracketScan &scan);

// Every offset the squiggle goes under: each unmatched bracket and the last counted quote
// of each odd kind.
std::vector<std::size_t> squiggleOffsets(const BracketScan &scan);

// What the live check keeps of a run of whole lines, so that an edit needs only its own
// lines scanned again: the brackets without a partner inside the run, the counted quotes
// and the help-keyword hits, at byte offsets from the run's first byte. Brackets match
// across runs as they would in one pass: a run's unmatched closers take the openers left
// by the runs before it.
struct LineRun
{
    int lines = 0;
    std::size_t bytes = 0;
    std::vector<std::uint32_t> open[3];  // ( [ {
    std::vector<std::uint32_t> close[3];
    std::uint32_t quotes[2] = {};        // ' "
    std::uint32_t lastQuote[2] = {};
    std::vector<HelpKeywords::Hit> hits;
};

// The facts of `lines` whole lines held in `bytes`; styleAt(i) gives the style of byte i
// of them. A keyword that holds a line break would make the runs depend on each other:
// the caller then scans the text as one run.
template<class StyleAt>
LineRun scanRun(std::string_view bytes, int lines, const HelpKeywords &keywords, StyleAt &&styleAt)
{
    LineRun run;
    run.lines = lines;
    run.bytes = bytes.size();
    const BracketScan scan = scanBrackets(bytes, styleAt);
    const Unmatched *pairs[3] = {&scan.paren, &scan.bracket, &scan.brace};
    for (int k = 0; k < 3; ++k) {
        run.open[k].assign(pairs[k]->open.begin(), pairs[k]->open.end());
        run.close[k].assign(pairs[k]->close.begin(), pairs[k]->close.end());
    }
    const QuoteCount *quotes[2] = {&scan.single, &scan.dbl};
    for (int k = 0; k < 2; ++k) {
        run.quotes[k] = std::uint32_t(quotes[k]->count);
        run.lastQuote[k] = std::uint32_t(quotes[k]->last);
    }
    run.hits = keywords.find(bytes);
    return run;
}

// The scan of the whole text the runs were taken from, in order.
BracketScan joinRuns(const std::vector<LineRun> &runs);

} // namespace kelva::editor
