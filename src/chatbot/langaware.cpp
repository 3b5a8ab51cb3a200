/*
 * Changes case the Turkish way by replacing the two i pairs in a copy of the text and leaving the
 * other letters to text::lower or text::upper.
 */
#include "chatbot/langaware.h"

#include "chatbot/pytext.h"

namespace kelva::chatbot {

namespace {
constexpr char16_t kDottedCapitalI = 0x0130;
constexpr char16_t kDotlessSmallI = 0x0131;
} // namespace

TurkishStr TurkishStr::lower() const
{
    QString s = m_text;
    for (QChar &c : s) {
        // The default mapping would turn İ into i plus a combining dot, two units for one letter.
        if (c.unicode() == kDottedCapitalI)
            c = QLatin1Char('i');
        else if (c == QLatin1Char('I'))
            c = QChar(kDotlessSmallI);
    }
    return TurkishStr(text::lower(s));
}

TurkishStr TurkishStr::upper() const
{
    QString s = m_text;
    for (QChar &c : s) {
        if (c == QLatin1Char('i'))
            c = QChar(kDottedCapitalI);
        else if (c.unicode() == kDotlessSmallI)
            c = QLatin1Char('I');
    }
    return TurkishStr(text::upper(s));
}

} // namespace kelva::chatbot
