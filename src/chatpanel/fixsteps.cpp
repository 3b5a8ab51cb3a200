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

int leadingWhitespace(const QString &line)
{
    int n = 0;
    while (n < line.size() && (line.at(n) == QLatin1Char(' ') || line.at(n) == QLatin1Char('\t')))
        ++n;
    return n;
}

bool isIndentationMessage(const QString &message)
{
    return message == dedentMessage() || message == indentMessage();
}

} // namespace

ErrorIntake takeIntake(const run::DiagnosticList &records)
{
    ErrorIntake intake;
    if (records.empty())
        return intake;
    intake.line = records.front().range.start.line;
    const run::Diagnostic &last = records.back();
    intake.rule = last.rule.value_or(noneText());
    intake.message = last.message;
    if (records.size() < 5) {
        for (const run::Diagnostic &record : records) {
            if (isIndentationMessage(record.message)) {
                intake.message = record.message;
                intake.line = record.range.start.line;
            }
        }
    }
    return intake;
}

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

QString describe(const QString &message)
{
    const QStringList parts = message.split(QLatin1Char('\n'));
    for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
        if (!it->isEmpty())
            return *it;
    }
    return {};
}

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

QString explanationText(Explanation kind, int errorNo, const QString &description,
                        const QString &safeSuggestion)
{
    static const QString corrected = QStringLiteral(
        "{0}. Hata <br /><br />{1}.<br/><p style=\"color:green\">Bu hatayı düzeltmek için önerimiz "
        "şöyle:</p>&#9989;&nbsp; {2} <br/><br/> Bu hatayı düzeltmek istermisiniz?");
    static const QString commentOut = QStringLiteral(
        "{0}. Hata <br /><br />{1}.<br/><p style=\"color:red\"> Bu hataya çözüm bulamadım :( "
        "Dilerseniz bu satırın başına yorum işareti koyarak hata oluşmasını engelleyebilirim.:</p>"
        "&#9989;&nbsp; {2} <br/><br/> Bu şekilde değiştirmek ister misiniz?");
    static const QString indentation = QStringLiteral(
        "{0}. Hata <br /><br />{1}.<br/><p style=\"color:green\">Girinti Hatası Tespit Edildi. "
        "Düzeltmek İçin Tıklayabilirsiniz...</p>  <br/><br/> Bu hatayı düzeltmek istermisiniz?");
    const QString &pattern = kind == Explanation::CommentOut    ? commentOut
                             : kind == Explanation::Indentation ? indentation
                                                                : corrected;
    return formatTemplate(pattern, {QString::number(errorNo), description, safeSuggestion})
        .value_or(QString());
}

QString dedentOnce(const QString &line)
{
    if (line.startsWith(QLatin1Char('\t')))
        return line.mid(1);
    int n = 0;
    while (n < 4 && n < line.size() && line.at(n) == QLatin1Char(' '))
        ++n;
    return line.mid(n);
}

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
