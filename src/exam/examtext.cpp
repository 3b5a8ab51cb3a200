#include "exam/examtext.h"

#include <QJsonValue>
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
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
} // namespace

QString secs_to_minsec(int secs)
{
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
    QString part = text;
    part.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    part.remove(QChar(0));
    return part;
}

QString examLogFileName(const QString &lesson, const QDateTime &start)
{
    return fileNamePart(lesson) + QLatin1Char('-')
           + start.toString(QStringLiteral("yyyy_MM_dd-HH_mm_ss.zzz")) + QStringLiteral(".json");
}

QString answerFileName(const QString &lesson, const QDateTime &now)
{
    const QString first = lesson.section(QLatin1Char('.'), 0, 0);
    QString name = first + QLatin1Char('_') + now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                   + QStringLiteral(".py");
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    return fileNamePart(name);
}

QString boxFolder(const QString &messagesLocale, const QString &home)
{
    // The language is what stands before the encoding and any modifier ("tr_TR.UTF-8").
    const QString language = messagesLocale.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    return home + (language == QLatin1String("tr_TR") ? QStringLiteral("/Belgeler/KelvaKutu/")
                                                       : QStringLiteral("/Documents/KelvaKutu/"));
}

QString messagesLocaleFromEnvironment()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

QString questionPage(const QString &templ, const QList<QByteArray> &images, const QString &question)
{
    QString markup;
    for (int n = 0; n < images.size(); ++n) {
        const QString number = QString::number(n);
        markup += QStringLiteral("<img id=\"img") + number + QStringLiteral("\" src=\"")
                  + QString::fromUtf8(images.at(n)).trimmed().toHtmlEscaped()
                  + QStringLiteral("\" onclick='func_img") + number + QStringLiteral("()'/>");
    }
    QString text = question.toHtmlEscaped();
    text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // Both words are marked in the template first and filled afterwards, so that neither
    // the question nor an image's Base64 data (which can spell "metin" by chance) is
    // rewritten.
    const QString imagesMark = QStringLiteral("\x01images\x01");
    const QString textMark = QStringLiteral("\x01metin\x01");
    QString html = templ;
    html.replace(QStringLiteral("images"), imagesMark).replace(QStringLiteral("metin"), textMark);
    html.replace(imagesMark, markup);
    html.replace(textMark, QStringLiteral("<b style=\"color:red\">Soru: </b>") + text);
    return html;
}

std::optional<QString> mediaPath(const QString &fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return std::nullopt;
    return QStringLiteral("/api/v1/user/student/media/")
           + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

} // namespace kelva::exam
