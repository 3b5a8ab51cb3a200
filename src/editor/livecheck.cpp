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
            for (auto it = run.close[k].begin() + std::ptrdiff_t(matched); it != run.close[k].end(); ++it)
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
