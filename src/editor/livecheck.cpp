#include "editor/livecheck.h"

#include <QStringList>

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

QString liveCheckMessage(std::string_view text, const BracketScan &scan)
{
    if (scan.dbl.odd())
        return QStringLiteral("Çift Tırnak kapatılmadı!");
    if (scan.single.odd())
        return QStringLiteral("Tek Tırnak kapatılmadı!");
    return openBracketsMessage(text, scan.paren.open, scan.bracket.open, scan.brace.open)
           + closeBracketsMessage(text, scan.paren.close, scan.bracket.close, scan.brace.close);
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
