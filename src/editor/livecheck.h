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

// Where the Python lexer stands at the start of a line, as far as comments go: in code,
// or inside a string that goes on from the line before (triple-quoted, or continued by a
// backslash at the line end), and inside the expressions of which f-strings. A one-hash
// comment never goes on past its line.
struct LexCarry
{
    // A string's kind: its quote, whether tripled, whether an f-string; 0 is code.
    static constexpr std::uint8_t Double = 1, Triple = 2, FString = 4, InString = 8;
    std::uint8_t string = 0;
    // The f-strings whose expression the text is in, innermost last: kind, and the
    // brackets opened inside that expression and not yet closed.
    struct Expression
    {
        std::uint8_t kind;
        std::uint32_t depth;
        bool operator==(const Expression &o) const { return kind == o.kind && depth == o.depth; }
    };
    std::vector<Expression> expressions;
    bool operator==(const LexCarry &o) const
    {
        return string == o.string && expressions == o.expressions;
    }
    bool operator!=(const LexCarry &o) const { return !(*this == o); }
};

// One pass over whole lines for all three bracket pairs and both quote kinds, skipping
// what the Python lexer styles as a one-hash comment (a "##" comment is a comment block
// to it, and is not skipped). `carry` is where the lexer stands at the first byte; it is
// left where it stands after the last.
BracketScan scanBrackets(std::string_view text, LexCarry &carry);
inline BracketScan scanBrackets(std::string_view text)
{
    LexCarry carry;
    return scanBrackets(text, carry);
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
// and the help-keyword hits, at byte offsets from the run's first byte, and where the
// lexer stands at the run's start and after its end. Brackets match across runs as they
// would in one pass: a run's unmatched closers take the openers left by the runs before
// it.
struct LineRun
{
    int lines = 0;
    std::size_t bytes = 0;
    std::vector<std::uint32_t> open[3]; // ( [ {
    std::vector<std::uint32_t> close[3];
    std::uint32_t quotes[2] = {}; // ' "
    std::uint32_t lastQuote[2] = {};
    std::vector<HelpKeywords::Hit> hits;
    bool marked = false; // its keyword marks are on the text
    LexCarry carryIn;
    LexCarry carryOut;
};

// The facts of `lines` whole lines held in `bytes`, the lexer standing at `carry` at
// their start. A keyword that holds a line break would make the runs depend on each
// other: the caller then scans the text as one run.
LineRun scanRun(std::string_view bytes, int lines, const HelpKeywords &keywords,
                const LexCarry &carry);

// The scan of the whole text the runs were taken from, in order.
BracketScan joinRuns(const std::vector<LineRun> &runs);

} // namespace kelva::editor
