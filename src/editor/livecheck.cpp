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

// One pass of scanBrackets: the counts, where the lexer stands, and the state of the line
// under way. Each step handles the stop byte at `i` and may move `i` on past the bytes it
// takes with it.
class BracketScanner
{
public:
    BracketScanner(std::string_view text, LexCarry &carry)
        : m_text(text),
          m_carry(carry)
    {}

    BracketScan run();

private:
    void open(Unmatched &u, std::size_t i) { u.open.push_back(i); }
    void close(Unmatched &u, std::size_t i)
    {
        if (u.open.empty())
            u.close.push_back(i);
        else
            u.open.pop_back();
    }
    void quote(std::size_t i);
    // The next two quotes of a triple quote at `i` count too and are passed over.
    void tripleQuote(std::size_t &i)
    {
        quote(i + 1);
        quote(i + 2);
        i += 2;
    }
    // Whether the byte after `i` ends the line.
    bool lineEndsAfter(std::size_t i) const
    {
        return i + 1 < m_text.size() && (m_text[i + 1] == '\n' || m_text[i + 1] == '\r');
    }
    void count(char ch, std::size_t i);
    void lineEnd(std::size_t &i);
    void inString(char ch, std::size_t &i);
    // Whether the byte was taken as part of an f-string's expression.
    bool inExpression(char ch, std::size_t &i);
    void inCode(char ch, std::size_t &i);

    std::string_view m_text;
    LexCarry &m_carry;
    BracketScan m_scan;
    bool m_comment = false;                  // a one-hash comment: nothing in it counts
    bool m_block = false;                    // a "##" comment: its brackets and quotes count
    bool m_continued = false;                // a backslash ends the line inside a one-quote string
    std::size_t m_escaped = std::size_t(-1); // the byte a backslash in a string takes
};

void BracketScanner::quote(std::size_t i)
{
    if (i > 0 && m_text[i - 1] == '\\')
        return;
    QuoteCount &q = m_text[i] == '\'' ? m_scan.single : m_scan.dbl;
    ++q.count;
    q.last = i;
}

void BracketScanner::count(char ch, std::size_t i)
{
    switch (ch) {
    case '(': open(m_scan.paren, i); break;
    case ')': close(m_scan.paren, i); break;
    case '[': open(m_scan.bracket, i); break;
    case ']': close(m_scan.bracket, i); break;
    case '{': open(m_scan.brace, i); break;
    case '}': close(m_scan.brace, i); break;
    case '\'':
    case '"': quote(i); break;
    default: break;
    }
}

void BracketScanner::lineEnd(std::size_t &i)
{
    if (m_text[i] == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n')
        ++i;
    m_comment = m_block = false;
    std::uint8_t &string = m_carry.string;
    if (string && !(string & LexCarry::Triple)) {
        if (!m_continued)
            string = 0; // an unclosed one-quote string ends with its line
        m_continued = false;
    }
    if (!string) {
        // So does a one-quote f-string whose expression is still open, with everything
        // inside it.
        auto &expressions = m_carry.expressions;
        auto single =
            std::find_if(expressions.begin(), expressions.end(), [](const LexCarry::Expression &e) {
                return !(e.kind & LexCarry::Triple);
            });
        expressions.erase(single, expressions.end());
    }
}

void BracketScanner::inString(char ch, std::size_t &i)
{
    std::uint8_t &string = m_carry.string;
    const char q = string & LexCarry::Double ? '"' : '\'';
    if (ch == '\\') {
        if (!(string & LexCarry::Triple) && lineEndsAfter(i))
            m_continued = true;
        else
            m_escaped = i + 1;
    } else if (ch == q && !(string & LexCarry::Triple)) {
        string = 0;
    } else if (ch == q && tripled(m_text, i, q)) {
        tripleQuote(i);
        string = 0;
    } else if (ch == '{' && (string & LexCarry::FString)) {
        if (i + 1 < m_text.size() && m_text[i + 1] == '{') {
            open(m_scan.brace, ++i);
        } else {
            m_carry.expressions.push_back({string, 0});
            string = 0;
        }
    }
}

bool BracketScanner::inExpression(char ch, std::size_t &i)
{
    auto &expressions = m_carry.expressions;
    if (ch == '\'' || ch == '"') {
        // A quote that would close an f-string around the expression closes it, and every
        // expression inside it.
        std::size_t closes = expressions.size();
        for (std::size_t k = 0; k < expressions.size() && closes == expressions.size(); ++k) {
            const std::uint8_t kind = expressions[k].kind;
            if (ch == (kind & LexCarry::Double ? '"' : '\'')
                && (!(kind & LexCarry::Triple) || tripled(m_text, i, ch)))
                closes = k;
        }
        if (closes < expressions.size()) {
            if (expressions[closes].kind & LexCarry::Triple)
                tripleQuote(i);
            expressions.resize(closes);
            return true;
        }
    }
    LexCarry::Expression &inner = expressions.back();
    if (ch == '(' || ch == '[' || ch == '{') {
        ++inner.depth;
        return true;
    }
    if (ch == ')' || ch == ']' || ch == '}' || ch == ':') {
        if (inner.depth == 0 && (ch == '}' || ch == ':')) {
            m_carry.string = inner.kind;
            expressions.pop_back();
        } else if (inner.depth > 0 && ch != ':') {
            --inner.depth;
        }
        return true;
    }
    return false;
}

void BracketScanner::inCode(char ch, std::size_t &i)
{
    if (ch == '#') {
        if (i + 1 < m_text.size() && m_text[i + 1] == '#')
            m_block = true;
        else
            m_comment = true;
    } else if (ch == '\'' || ch == '"') {
        std::uint8_t &string = m_carry.string;
        string = LexCarry::InString | (ch == '"' ? LexCarry::Double : 0)
                 | (fPrefixed(m_text, i) ? LexCarry::FString : 0);
        if (tripled(m_text, i, ch)) {
            string |= LexCarry::Triple;
            tripleQuote(i);
        }
    }
}

BracketScan BracketScanner::run()
{
    const std::size_t n = m_text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ScanBytes &stops = m_carry.string                ? stringStops
                                 : m_carry.expressions.empty() ? codeStops
                                                               : expressionStops;
        // Most bytes are none of these; pass over them in a tight loop.
        while (i < n && !stops.stop[static_cast<unsigned char>(m_text[i])])
            ++i;
        if (i == n)
            break;
        const char ch = m_text[i];
        if (ch == '\n' || ch == '\r') {
            lineEnd(i);
            continue;
        }
        if (m_comment)
            continue;
        count(ch, i);
        if (m_block || i == m_escaped)
            continue;
        if (m_carry.string)
            inString(ch, i);
        else if (m_carry.expressions.empty() || !inExpression(ch, i))
            inCode(ch, i);
    }
    return std::move(m_scan);
}

} // namespace

BracketScan scanBrackets(std::string_view text, LexCarry &carry)
{
    return BracketScanner(text, carry).run();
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
