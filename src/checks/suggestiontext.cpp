/*
 * Turns a token list into one line of code and replaces unusable results with a commented-out
 * line. Joiner takes the tokens in order and picks the spacing from the last one or two characters
 * written so far. For example, print, (, "hi", ) becomes print("hi"), the blanks after print and
 * "hi" being dropped.
 */
#include "checks/suggestiontext.h"

namespace kelva::checks {

namespace {

const QChar kQuote = QLatin1Char('"');

bool isTightAfterQuote(QChar c)
{
    static const QString tight = QStringLiteral(".,()[]{}:=");
    return tight.contains(c);
}

// The line being joined, remembering whether its last character is the blank that the
// join appended after the previous entry.
class Joiner
{
public:
    void add(const QString &entry)
    {
        if (entry == QLatin1String("(") || entry == QLatin1String(")"))
            addParenthesis(entry);
        else if (entry == QLatin1String("."))
            addDot();
        else
            addWord(entry);
    }
    const QString &text() const { return m_text; }

private:
    void append(const QString &entry, bool withBlank)
    {
        m_text += entry;
        if (withBlank)
            m_text += QLatin1Char(' ');
        // True only while the text ends in the join's own blank, which replaceBlank relies on
        // before it chops.
        m_joinBlank = withBlank;
    }
    // The entry takes the place of the join's blank; any other character stays.
    void replaceBlank(const QString &entry)
    {
        // With x, =, "a", +, y the text reaches x = "a"+ without a trailing blank, and y comes
        // here too; an unconditional chop would delete the plus sign.
        if (m_joinBlank)
            m_text.chop(1);
        append(entry, false);
    }

    void addParenthesis(const QString &entry)
    {
        if (m_text.isEmpty() || m_text.endsWith(QLatin1Char(')')))
            append(entry, false);
        else if (m_text.back() != QLatin1Char('(') && m_text.back() != kQuote)
            replaceBlank(entry);
        else
            append(entry, false);
    }

    void addDot() { replaceBlank(QStringLiteral(".")); }

    void addWord(const QString &entry)
    {
        const int n = m_text.size();
        // The length test also keeps at(n - 2) below from reading before the start of the text.
        if (n <= 1 || m_text.endsWith(QLatin1Char('.')))
            append(entry, true);
        else if (m_text.at(n - 2) == kQuote && isTightAfterQuote(m_text.at(n - 1)))
            append(entry, true);
        else if (m_text.at(n - 2) == kQuote)
            replaceBlank(entry);
        else
            append(entry, true);
    }

    QString m_text;
    bool m_joinBlank = false;
};

} // namespace

QString joinSuggestion(const QStringList &tokens)
{
    if (tokens.isEmpty())
        return QStringLiteral("#");
    Joiner joiner;
    for (const QString &token : tokens)
        joiner.add(token);
    return joiner.text();
}

QString screenSuggestion(const QString &joined, const QString &learnerLine)
{
    if (joined.contains(QLatin1String("_STR_")) || joined.contains(QLatin1String("_NUM_"))
        || joined.contains(QLatin1String("- -"))) {
        // The learner's indentation stays, but behind the "# ", so the whole line is a Python
        // comment.
        QString line = learnerLine;
        line.remove(QLatin1Char('\r'));
        return QStringLiteral("# ") + line;
    }
    return joined;
}

} // namespace kelva::checks
