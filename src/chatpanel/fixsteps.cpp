/*
 * Holds the text work behind the error-fixing steps of the chat. The first diagnostic is reduced
 * to line, rule and message; a suggestion is sorted into a kind of explanation and put into words;
 * and a fix is applied to the program's lines. Line numbers are indexes into the list of lines,
 * starting at zero. The functions work on copies and return new text, so the caller decides what
 * replaces the program.
 */
#include "chatpanel/fixsteps.h"

#include "chatpanel/balloontext.h"
#include "chatpanel/paneltexts.h"

namespace kelva::chatpanel {

namespace {

const QString &noneText()
{
    static const QString text = QStringLiteral("None");
    return text;
}

// Counts characters, not columns: a tab counts as one, so the result can be passed straight to
// left().
int leadingWhitespace(const QString &line)
{
    int n = 0;
    while (n < line.size() && (line.at(n) == QLatin1Char(' ') || line.at(n) == QLatin1Char('\t')))
        ++n;
    return n;
}

} // namespace

// Takes the first diagnostic alone, so one error is handled at a time. An empty list gives a
// default intake, and a missing rule becomes the text "None".
ErrorIntake takeIntake(const run::DiagnosticList &records)
{
    ErrorIntake intake;
    if (records.empty())
        return intake;
    const run::Diagnostic &first = records.front();
    intake.line = first.range.start.line;
    intake.rule = first.rule.value_or(noneText());
    intake.message = first.message;
    return intake;
}

// Removes the blanks before a final colon and reduces inner runs of blanks to one, keeping the
// leading blanks. "    if  x == 1  :" becomes "    if x == 1:". Lines that do not end in a blank
// and a colon come back unchanged.
QString tidyColonLine(const QString &line)
{
    if (line.size() < 2 || !line.endsWith(QStringLiteral(" :")))
        return line;
    int indent = 0;
    while (indent < line.size() && line.at(indent) == QLatin1Char(' '))
        ++indent;
    QString rest;
    bool inBlanks = false;
    for (int i = indent; i < line.size(); ++i) {
        const QChar ch = line.at(i);
        if (ch == QLatin1Char(' ')) {
            if (!inBlanks)
                rest += ch;
            inBlanks = true;
        } else {
            rest += ch;
            inBlanks = false;
        }
    }
    rest.chop(1); // the final colon
    while (rest.endsWith(QLatin1Char(' ')))
        rest.chop(1);
    return line.left(indent) + rest + QLatin1Char(':');
}

// Picks the last non-empty line of a message, so "a\nb\n" gives "b"; a message without one gives
// an empty text.
QString describe(const QString &message)
{
    const QStringList parts = message.split(QLatin1Char('\n'));
    for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
        if (!it->isEmpty())
            return *it;
    }
    return {};
}

// The order of the tests decides mixed cases: a suggestion that starts with "#" and ends in ".."
// is CommentOut, not TextOnly.
Explanation explanationFor(const QString &suggestion)
{
    if (suggestion.startsWith(QLatin1Char('#')))
        return Explanation::CommentOut;
    if (suggestion.endsWith(QStringLiteral("..")))
        return Explanation::TextOnly;
    if (suggestion.startsWith(QStringLiteral("girintihatasi")))
        return Explanation::Indentation;
    return Explanation::Corrected;
}

QString asSentence(const QString &text)
{
    QString out = text;
    while (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    // The suggester marks its answers in words with a doubled stop: one is shown.
    while (out.endsWith(QStringLiteral("..")) && !out.endsWith(QStringLiteral("...")))
        out.chop(1);
    if (out.isEmpty())
        return out;
    static const QString ends = QStringLiteral(".!?:…");
    if (!ends.contains(out.back()))
        out += QLatin1Char('.');
    return out;
}

QString noSureFixText()
{
    return QStringLiteral("Bu hata için emin olduğum bir düzeltme bulamadım; yukarıdaki açıklamaya "
                          "bakarak satırı kendiniz düzeltebilirsiniz.");
}

// Chooses the template for the kind and fills in the error number, description and suggestion.
// Only the corrected and indentation texts ask whether to apply the fix. NoSureFix and CommentOut
// replace the suggestion with a fixed sentence. Nothing is escaped here, so both texts must
// already be fit for HTML. A template that cannot be filled gives an empty text.
QString explanationText(Explanation kind, int errorNo, const QString &description,
                        const QString &safeSuggestion)
{
    static const QString corrected = QStringLiteral(
        "{0}. Hata <br /><br />{1}<br/><p style=\"color:green\">Bu hatayı düzeltmek için önerimiz "
        "şöyle:</p>&#9989;&nbsp; {2} <br/><br/> Bu hatayı düzeltmek ister misiniz?");
    static const QString indentation = QStringLiteral(
        "{0}. Hata <br /><br />{1}<br/><p style=\"color:green\">Girinti Hatası Tespit Edildi. "
        "Düzeltmek İçin Tıklayabilirsiniz...</p>  <br/><br/> Bu hatayı düzeltmek ister misiniz?");
    static const QString answer = QStringLiteral("{0}. Hata <br /><br />{1}<br/><p>{2}</p>");
    QString suggestion = safeSuggestion;
    const QString *pattern = &corrected;
    switch (kind) {
    case Explanation::Indentation: pattern = &indentation; break;
    case Explanation::TextOnly:
        pattern = &answer;
        suggestion = asSentence(safeSuggestion);
        break;
    case Explanation::NoSureFix:
    case Explanation::CommentOut:
        pattern = &answer;
        suggestion = noSureFixText();
        break;
    case Explanation::Corrected: break;
    }
    return formatTemplate(*pattern, {QString::number(errorNo), asSentence(description), suggestion})
        .value_or(QString());
}

// Returns the changed line, not the whole program. The message must equal one of the two
// indentation messages exactly; any other message, or a line outside the program, gives none.
std::optional<QString> indentationFix(const QStringList &lines, int line, const QString &message)
{
    if (line < 0 || line >= lines.size())
        return std::nullopt;
    if (message == dedentMessage())
        return dedentOnce(lines.at(line));
    if (message == indentMessage())
        return QStringLiteral("    ") + lines.at(line);
    return std::nullopt;
}

std::optional<std::pair<int, QString>> passForCommentBlock(const QStringList &lines, int line)
{
    // A line equal to the list's size is allowed: the error may lie just past the last line, and
    // the search starts one line above.
    if (line <= 0 || line > lines.size())
        return std::nullopt;
    int comment = -1;
    int header = line - 1;
    for (; header >= 0; --header) {
        const QString code = lines.at(header).trimmed();
        if (code.isEmpty())
            continue;
        if (!code.startsWith(QLatin1Char('#')))
            break;
        // The search runs upwards, so the first comment met, the one nearest the error, is kept.
        if (comment < 0)
            comment = header;
    }
    if (header < 0 || comment < 0 || !lines.at(header).trimmed().endsWith(QLatin1Char(':')))
        return std::nullopt;
    const QString &text = lines.at(comment);
    const int headerIndent = leadingWhitespace(lines.at(header));
    // The comment's own indentation is used if it is deeper than the header's; otherwise the
    // "pass" would fall outside the block, so the header's indentation plus four blanks is taken.
    const QString indent = leadingWhitespace(text) > headerIndent
                               ? text.left(leadingWhitespace(text))
                               : lines.at(header).left(headerIndent) + QStringLiteral("    ");
    return std::make_pair(comment, indent + QStringLiteral("pass  ") + text.trimmed());
}

// Takes off one level: a single leading tab, or up to four blanks. A line with two leading blanks
// loses just those two.
QString dedentOnce(const QString &line)
{
    if (line.startsWith(QLatin1Char('\t')))
        return line.mid(1);
    int n = 0;
    while (n < 4 && n < line.size() && line.at(n) == QLatin1Char(' '))
        ++n;
    return line.mid(n);
}

// Applies one fix and returns the whole program as one text. An indentation message shifts the
// line by one level and ignores the suggestion; any other message replaces the code after the
// line's indentation, so "    prnt(x)" with "print(x)" gives "    print(x)".
std::optional<QString> fixedProgram(const QStringList &lines, const FixRequest &fix)
{
    QStringList codeText = lines;
    const bool dedent = fix.message == dedentMessage();
    const bool indent = fix.message == indentMessage();
    const int target = (!dedent && !indent && fix.previousLine) ? fix.line - 1 : fix.line;
    if (target < 0 || target >= codeText.size())
        return std::nullopt;
    QString &row = codeText[target];
    if (dedent)
        row = dedentOnce(row);
    else if (indent)
        row = QStringLiteral("    ") + row;
    else
        row = row.left(leadingWhitespace(row)) + fix.suggestion;
    return codeText.join(QLatin1Char('\n'));
}

} // namespace kelva::chatpanel
