#include "editor/livecheck.h"

#include <QStringList>

#include <algorithm>

namespace kelva::editor {

namespace {

QString bracketsMessage(std::string_view text,
                        std::initializer_list<const std::deque<std::size_t> *> lists,
                        const char *one, const char *several)
{
    QStringList names;
    for (const auto *list : lists) {
        for (std::size_t offset : *list) {
            const QString ch = QString(QChar::fromLatin1(text[offset]));
            if (!names.contains(ch))
                names.append(ch);
        }
    }
    if (names.isEmpty())
        return {};
    return names.join(QStringLiteral(", ")) + QString::fromUtf8(names.size() == 1 ? one : several);
}

} // namespace

QString openBracketsMessage(std::string_view text, const std::deque<std::size_t> &paren,
                            const std::deque<std::size_t> &bracket,
                            const std::deque<std::size_t> &brace)
{
    return bracketsMessage(text, {&paren, &bracket, &brace}, " Parantezini kapatınız. ",
                           " Parantezlerini kapatınız. ");
}

QString closeBracketsMessage(std::string_view text, const std::deque<std::size_t> &paren,
                             const std::deque<std::size_t> &bracket,
                             const std::deque<std::size_t> &brace)
{
    return bracketsMessage(text, {&paren, &bracket, &brace},
                           " Parantezinin açma parantezini ekleyiniz. ",
                           " Parantezlerinin açma parantezlerini ekleyiniz. ");
}

QString liveCheckMessage(const BracketScan &scan)
{
    if (scan.dbl.odd())
        return QStringLiteral("Çift Tırnak kapatılmadı!");
    if (scan.single.odd())
        return QStringLiteral("Tek Tırnak kapatılmadı!");
    // Every offset of a list holds that list's bracket: name each by one offset of its own
    // into the six bracket characters.
    static constexpr std::string_view brackets = "([{)]}";
    auto one = [](const std::deque<std::size_t> &list, std::size_t at) {
        return list.empty() ? std::deque<std::size_t>() : std::deque<std::size_t>{at};
    };
    return openBracketsMessage(brackets, one(scan.paren.open, 0), one(scan.bracket.open, 1),
                               one(scan.brace.open, 2))
           + closeBracketsMessage(brackets, one(scan.paren.close, 3), one(scan.bracket.close, 4),
                                  one(scan.brace.close, 5));
}

namespace {

// The bytes the scan stops at: brackets, quotes, "#" and line ends; in a string also the
// backslash, and in an f-string's expression also ":" (where its format begins).
struct ScanBytes
{
    bool stop[256] = {};
    constexpr ScanBytes(bool backslash, bool colon)
    {
        for (unsigned char c : {'(', ')', '[', ']', '{', '}', '\'', '"', '#', '\n', '\r'})
            stop[c] = true;
        stop[static_cast<unsigned char>('\\')] = backslash;
        stop[static_cast<unsigned char>(':')] = colon;
    }
};
constexpr ScanBytes codeStops{false, false};
constexpr ScanBytes stringStops{true, false};
constexpr ScanBytes expressionStops{false, true};

// A byte of a name as the lexer reads one (it takes the dot in).
bool nameByte(unsigned char c)
{
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || c == '_' || c == '.';
}

// Whether the quote at `i` opens an f-string: "f" or "fr" (either case) before it, and
// no name going on before that.
bool fPrefixed(std::string_view text, std::size_t i)
{
    auto lower = [&](std::size_t k) { return static_cast<unsigned char>(text[k]) | 0x20; };
    std::size_t start = i;
    if (start >= 2 && lower(start - 1) == 'r' && lower(start - 2) == 'f')
        start -= 2;
    else if (start >= 1 && lower(start - 1) == 'f')
        start -= 1;
    else
        return false;
    return start == 0 || !nameByte(static_cast<unsigned char>(text[start - 1]));
}

// Whether the text at `i` holds the quote `q` three times.
bool tripled(std::string_view text, std::size_t i, char q)
{
    return i + 2 < text.size() && text[i + 1] == q && text[i + 2] == q;
}

} // namespace

BracketScan scanBrackets(std::string_view text, LexCarry &carry)
{
    BracketScan r;
    auto opener = [](Unmatched &u, std::size_t i) { u.open.push_back(i); };
    auto closer = [](Unmatched &u, std::size_t i) {
        if (u.open.empty())
            u.close.push_back(i);
        else
            u.open.pop_back();
    };
    auto quote = [&](std::size_t i) {
        if (i > 0 && text[i - 1] == '\\')
            return;
        QuoteCount &q = text[i] == '\'' ? r.single : r.dbl;
        ++q.count;
        q.last = i;
    };
    auto &expressions = carry.expressions;
    std::uint8_t &string = carry.string;
    bool comment = false;                  // a one-hash comment: nothing in it counts
    bool block = false;                    // a "##" comment: its brackets and quotes count
    bool continued = false;                // a backslash ends the line inside a one-quote string
    std::size_t escaped = std::size_t(-1); // the byte a backslash in a string takes

    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ScanBytes &stops = string                ? stringStops
                                 : expressions.empty() ? codeStops
                                                       : expressionStops;
        // Most bytes are none of these; pass over them in a tight loop.
        while (i < n && !stops.stop[static_cast<unsigned char>(text[i])])
            ++i;
        if (i == n)
            break;
        const char ch = text[i];
        if (ch == '\n' || ch == '\r') {
            if (ch == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
            comment = block = false;
            if (string && !(string & LexCarry::Triple)) {
                if (!continued)
                    string = 0; // an unclosed one-quote string ends with its line
                continued = false;
            }
            if (!string) {
                // So does a one-quote f-string whose expression is still open, with
                // everything inside it.
                auto single = std::find_if(
                    expressions.begin(), expressions.end(),
                    [](const LexCarry::Expression &e) { return !(e.kind & LexCarry::Triple); });
                expressions.erase(single, expressions.end());
            }
            continue;
        }
        if (comment)
            continue;
        switch (ch) {
        case '(': opener(r.paren, i); break;
        case ')': closer(r.paren, i); break;
        case '[': opener(r.bracket, i); break;
        case ']': closer(r.bracket, i); break;
        case '{': opener(r.brace, i); break;
        case '}': closer(r.brace, i); break;
        case '\'':
        case '"': quote(i); break;
        default: break;
        }
        if (block || i == escaped)
            continue;

        if (string) {
            const char q = string & LexCarry::Double ? '"' : '\'';
            if (ch == '\\') {
                if (!(string & LexCarry::Triple) && i + 1 < n
                    && (text[i + 1] == '\n' || text[i + 1] == '\r'))
                    continued = true;
                else
                    escaped = i + 1;
            } else if (ch == q && !(string & LexCarry::Triple)) {
                string = 0;
            } else if (ch == q && tripled(text, i, q)) {
                quote(i + 1);
                quote(i + 2);
                i += 2;
                string = 0;
            } else if (ch == '{' && (string & LexCarry::FString)) {
                if (i + 1 < n && text[i + 1] == '{') {
                    opener(r.brace, ++i);
                } else {
                    expressions.push_back({string, 0});
                    string = 0;
                }
            }
            continue;
        }

        // Code, perhaps inside an f-string's expression.
        if (!expressions.empty()) {
            if (ch == '\'' || ch == '"') {
                // A quote that would close an f-string around the expression closes it, and
                // every expression inside it.
                std::size_t closes = expressions.size();
                for (std::size_t k = 0; k < expressions.size() && closes == expressions.size();
                     ++k) {
                    const std::uint8_t kind = expressions[k].kind;
                    if (ch == (kind & LexCarry::Double ? '"' : '\'')
                        && (!(kind & LexCarry::Triple) || tripled(text, i, ch)))
                        closes = k;
                }
                if (closes < expressions.size()) {
                    if (expressions[closes].kind & LexCarry::Triple) {
                        quote(i + 1);
                        quote(i + 2);
                        i += 2;
                    }
                    expressions.resize(closes);
                    continue;
                }
            }
            LexCarry::Expression &inner = expressions.back();
            if (ch == '(' || ch == '[' || ch == '{') {
                ++inner.depth;
                continue;
            }
            if (ch == ')' || ch == ']' || ch == '}' || ch == ':') {
                if (inner.depth == 0 && (ch == '}' || ch == ':')) {
                    string = inner.kind;
                    expressions.pop_back();
                } else if (inner.depth > 0 && ch != ':') {
                    --inner.depth;
                }
                continue;
            }
        }
        if (ch == '#') {
            if (i + 1 < n && text[i + 1] == '#')
                block = true;
            else
                comment = true;
        } else if (ch == '\'' || ch == '"') {
            string = LexCarry::InString | (ch == '"' ? LexCarry::Double : 0)
                     | (fPrefixed(text, i) ? LexCarry::FString : 0);
            if (tripled(text, i, ch)) {
                string |= LexCarry::Triple;
                quote(i + 1);
                quote(i + 2);
                i += 2;
            }
        }
    }
    return r;
}

LineRun scanRun(std::string_view bytes, int lines, const HelpKeywords &keywords,
                const LexCarry &carry)
{
    LineRun run;
    run.lines = lines;
    run.bytes = bytes.size();
    run.carryIn = carry;
    run.carryOut = carry;
    const BracketScan scan = scanBrackets(bytes, run.carryOut);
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

BracketScan joinRuns(const std::vector<LineRun> &runs)
{
    BracketScan scan;
    Unmatched *pairs[3] = {&scan.paren, &scan.bracket, &scan.brace};
    QuoteCount *quotes[2] = {&scan.single, &scan.dbl};
    std::size_t base = 0;
    for (const LineRun &run : runs) {
        for (int k = 0; k < 3; ++k) {
            Unmatched &u = *pairs[k];
            std::size_t matched = std::min(u.open.size(), run.close[k].size());
            u.open.erase(u.open.end() - std::ptrdiff_t(matched), u.open.end());
            for (auto it = run.close[k].begin() + std::ptrdiff_t(matched); it != run.close[k].end();
                 ++it)
                u.close.push_back(base + *it);
            for (std::uint32_t offset : run.open[k])
                u.open.push_back(base + offset);
        }
        for (int k = 0; k < 2; ++k) {
            if (run.quotes[k] > 0) {
                quotes[k]->count += run.quotes[k];
                quotes[k]->last = base + run.lastQuote[k];
            }
        }
        base += run.bytes;
    }
    return scan;
}

std::vector<std::size_t> squiggleOffsets(const BracketScan &scan)
{
    std::vector<std::size_t> out;
    for (const Unmatched *u : {&scan.paren, &scan.bracket, &scan.brace}) {
        out.insert(out.end(), u->open.begin(), u->open.end());
        out.insert(out.end(), u->close.begin(), u->close.end());
    }
    for (const QuoteCount *q : {&scan.single, &scan.dbl}) {
        if (q->odd())
            out.push_back(q->last);
    }
    return out;
}

} // namespace kelva::editor
