/*
 * Turns one line of code into a token list and separates the learner's string texts from it.
 * tokenizeLine makes the list, markUserStrings masks the texts in a copy, and replacedStrings
 * compares the two lists to get the texts back, so it must be given the same list that was marked.
 */
#include "checks/linetokens.h"

#include "checks/hostedpython.h"

namespace kelva::checks {

namespace {

const QString kQuoteEntry = QStringLiteral("\"");
const QString kStringMark = QStringLiteral("_STR_");

} // namespace

QString blankBrackets(QString line)
{
    for (QLatin1Char bracket :
         {QLatin1Char('('), QLatin1Char(')'), QLatin1Char('['), QLatin1Char(']')})
        line.replace(bracket, QLatin1Char(' '));
    return line;
}

Outcome<QStringList> tokenizeLine(const QString &line)
{
    QString source = line;
    if ((line.count(QLatin1Char('(')) + line.count(QLatin1Char(')'))) % 2 != 0
        || (line.count(QLatin1Char('[')) + line.count(QLatin1Char(']'))) % 2 != 0)
        source = blankBrackets(source);

    Outcome<QStringList> raw = hosted::tokenize(source);
    if (!raw)
        return raw;
    QStringList tokens;
    bool first = true;
    for (const QString &text : qAsConst(*raw)) {
        if (text.isEmpty() || text == QLatin1String("\n"))
            continue;
        if (first) { // the encoding token
            first = false;
            continue;
        }
        // The size test keeps an empty "" as one entry, since it has no text to split off. "ali"
        // becomes three entries: the quote, ali and the quote.
        if (text.size() > 2 && text.startsWith(QLatin1Char('"'))
            && text.endsWith(QLatin1Char('"'))) {
            tokens << kQuoteEntry << text.mid(1, text.size() - 2) << kQuoteEntry;
        } else {
            tokens << text;
        }
    }
    return tokens;
}

QStringList markUserStrings(const QStringList &tokens, const WordList &words)
{
    QStringList marked;
    marked.reserve(tokens.size());
    for (int i = 0; i < tokens.size(); ++i) {
        const QString &entry = tokens.at(i);
        const bool afterQuote = i > 0 && tokens.at(i - 1) == kQuoteEntry;
        const bool beforeQuote = i + 1 < tokens.size() && tokens.at(i + 1) == kQuoteEntry;
        // Neighbours are read from the unmarked list, so one mark never affects the next decision.
        // In print("ali") the opening bracket also touches a quote entry, and it stays only if
        // words holds it.
        if (!words.contains(entry) && (afterQuote || beforeQuote))
            marked.append(kStringMark);
        else
            marked.append(entry);
    }
    return marked;
}

QStringList replacedStrings(const QStringList &tokens, const QStringList &marked)
{
    // Each token crosses off one equal entry, so repeats are counted; a token with no equal entry
    // left was replaced by the mark.
    QStringList remaining = marked;
    QStringList strings;
    for (const QString &entry : tokens) {
        const int at = remaining.indexOf(entry);
        if (at >= 0)
            remaining.removeAt(at);
        else
            strings.append(entry);
    }
    return strings;
}

} // namespace kelva::checks
