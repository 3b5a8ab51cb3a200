/*
 * Turns exam data into display text, file names, a media path and the HTML of the question page.
 * Results depend on the arguments alone; the only things kept between calls are constant regular
 * expressions. The countdown text rests on floorDiv() and twoDigits(), and both file name builders
 * pass portal text through fileNamePart(). questionPage() works in a fixed order: it marks the
 * placeholders, adds nonce and policy, and only then inserts content from the portal.
 */
#include "exam/examtext.h"

#include "exam/questionhtml.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <QUrl>

namespace kelva::exam {

namespace {
QString twoDigits(int n)
{
    return n < 0 ? QString::number(n) : QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Division rounded down, also for negative numbers.
int floorDiv(int a, int b)
{
    // C++ division rounds towards zero: -5 / 3600 is 0 with remainder -5, so the differing signs
    // take one off and give -1.
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
} // namespace

QString secs_to_minsec(int secs)
{
    // Rounding down keeps minutes and seconds within 0 to 59 and leaves the sign to the hours:
    // 3725 gives 01:02:05, while -5 gives hour -1 with 3595 seconds left over, so -1:59:55.
    const int hours = floorDiv(secs, 3600);
    const int minutes = floorDiv(secs - hours * 3600, 60);
    const int seconds = secs - hours * 3600 - minutes * 60;
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':')
           + twoDigits(seconds);
}

std::optional<int> examMinutes(const QJsonObject &record)
{
    const QJsonValue time = record.value(QStringLiteral("exam_time"));
    if (time.isDouble()) {
        const double minutes = time.toDouble();
        // A fraction is refused rather than cut off: 40 passes, 40.5 gives nothing. Zero and
        // negative numbers pass here and are left to the caller.
        if (minutes != static_cast<int>(minutes))
            return std::nullopt;
        return static_cast<int>(minutes);
    }
    if (time.isString()) {
        bool ok = false;
        const int minutes = time.toString().trimmed().toInt(&ok);
        if (ok)
            return minutes;
    }
    return std::nullopt;
}

QString fileNamePart(const QString &text)
{
    QString part;
    part.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            part += QLatin1Char('_');
        else if (c.unicode() >= 0x20 && c.unicode() != 0x7F) // line breaks and other controls go
            part += c;
    }
    return part;
}

QString examLogFileName(const QString &lesson, const QDateTime &start)
{
    return fileNamePart(lesson) + QLatin1Char('-')
           + start.toString(QStringLiteral("yyyy_MM_dd-HH_mm_ss.zzz")) + QStringLiteral(".json");
}

QString answerFileName(const QString &lesson, const QDateTime &now)
{
    // section() returns the whole name when it holds no dot. For the exam "Python.2" at 12:30:05
    // the result starts with "Python_" and ends in "12-30-05.py".
    const QString first = lesson.section(QLatin1Char('.'), 0, 0);
    QString name = first + QLatin1Char('_') + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                   + QStringLiteral(".py");
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    return fileNamePart(name);
}

QString questionPage(const QString &templ, const QList<QByteArray> &images, const QString &question,
                     const QString &serverAddress, const QString &nonce)
{
    QString markup;
    for (int n = 0; n < images.size(); ++n) {
        const QString number = QString::number(n);
        markup += QStringLiteral("<img id=\"img") + number + QStringLiteral("\" src=\"")
                  + QString::fromUtf8(images.at(n)).trimmed().toHtmlEscaped()
                  + QStringLiteral("\" onclick='func_img") + number + QStringLiteral("()'/>");
    }
    const QUrl server(serverAddress);
    // Only scheme, host and port remain; an address without a host gives an empty origin.
    const QString origin = server.isValid() && !server.host().isEmpty()
                               ? server
                                     .adjusted(QUrl::RemovePath | QUrl::RemoveQuery
                                               | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                                     .toString(QUrl::FullyEncoded)
                               : QString();
    const QString text = sanitizeQuestionHtml(
        question, serverAddress.isEmpty()
                      ? QString()
                      : serverAddress + QStringLiteral("/api/v1/user/student/media/"));

    // Both words are marked in the template first and filled last, so that neither the
    // question nor an image's Base64 data (which can spell "metin" by chance) nor the
    // policy is rewritten.
    const QString imagesMark = QStringLiteral("\x01images\x01");
    const QString textMark = QStringLiteral("\x01metin\x01");
    QString html = templ;
    html.replace(QStringLiteral("images"), imagesMark).replace(QStringLiteral("metin"), textMark);

    // The template's own scripts carry the nonce; nothing the portal sends can.
    static const QRegularExpression script(QStringLiteral("<script(?=[\\s>/])"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The lookahead accepts "<script>" and "<script src" but not "<scripts", and leaves the
    // character after the tag name in place.
    html.replace(script, QStringLiteral("<script nonce=\"") + nonce + QLatin1Char('"'));
    const QString policy = QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"")
                           + questionPagePolicy(nonce, images.size(), origin).toHtmlEscaped()
                           + QStringLiteral("\">");
    static const QRegularExpression head(QStringLiteral("<head(\\s[^>]*)?>"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression doctype(QStringLiteral("^\\s*<!doctype[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The policy governs only what follows it, so it goes right behind the opening head tag.
    // Without one it follows the doctype, which must stay first or the browser drops into quirks
    // mode.
    if (const auto m = head.match(html); m.hasMatch())
        html.insert(m.capturedEnd(), policy);
    else if (const auto d = doctype.match(html); d.hasMatch())
        html.insert(d.capturedEnd(), policy);
    else
        html.prepend(policy);

    html.replace(imagesMark, markup);
    html.replace(textMark, QStringLiteral("<b style=\"color:red\">Soru: </b>") + text);
    return html;
}

std::optional<QString> mediaPath(const QString &fileName)
{
    if (fileName.isEmpty())
        return std::nullopt;
    for (const QChar c : fileName)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return std::nullopt;
    // Steps are looked for as written and as the portal would decode them.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // The name "%2e%2e/x" has no dot segment as written but decodes to "../x", so both forms are
    // split; "a..b" is a single segment and passes.
    for (const QString &form : {fileName, QUrl::fromPercentEncoding(fileName.toUtf8())}) {
        for (const QString &segment : form.split(separators))
            if (segment == QLatin1String(".") || segment == QLatin1String(".."))
                return std::nullopt;
    }
    return QStringLiteral("/api/v1/user/student/media/") + fileName;
}

} // namespace kelva::exam
