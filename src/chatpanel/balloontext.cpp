/*
 * Turns plain text into what the chat transcript can display. A balloon is made in a fixed order:
 * its template is read, the message is escaped, colourEmoji adds its spans, and formatTemplate
 * puts the result into the template. Colouring before the learner's escape would turn the spans
 * themselves into visible text. The functions share no changing state, and those that can fail
 * return none and give the reason through the optional error pointer.
 */
#include "chatpanel/balloontext.h"

#include "chatpanel/paneltexts.h"
#include "core/strformat.h"

#include <QFile>
#include <QTextCodec>

#include <unicode/uchar.h>

namespace kelva::chatpanel {

namespace {

std::optional<QString> fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

std::optional<QString> formatTemplate(const QString &pattern, const QStringList &values,
                                      QString *error)
{
    try {
        return core::formatFill(pattern, values);
    } catch (const core::FormatError &e) {
        return fail(error, e.message());
    }
}

QString htmlCharacterControl(QString words, bool isUser)
{
    words.replace(QStringLiteral("\"<\""), QStringLiteral("\"&lt;\""));
    words.replace(QStringLiteral("\"<=\""), QStringLiteral("\"&lt;=\""));
    if (isUser)
        words.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    return words;
}

QString control(const QString &text)
{
    // One pass over the input means that the ampersands of the entities written here are not
    // escaped a second time.
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '&': out += QStringLiteral("&amp;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        default: out += ch;
        }
    }
    return out;
}

// Walks the text by code point and opens or closes a span whenever the emoji state changes, so
// neighbouring emoji share one span. A variation selector (U+FE0F) or joiner (U+200D) continues a
// run but never starts one, which keeps joined emoji in one piece.
QString colourEmoji(const QString &html)
{
    static const QString open =
        QStringLiteral("<span style=\"font-family:'%1';\">").arg(emojiFontFamily());
    QString out;
    bool inRun = false;
    bool inTag = false; // attribute values stay as they are
    for (const char32_t ch : html.toUcs4()) {
        // Set before the emoji test and cleared after the ">" is written, so both brackets count
        // as tag and an open span closes before the tag starts.
        if (ch == '<')
            inTag = true;
        const bool emoji = !inTag
                           && (u_hasBinaryProperty(UChar32(ch), UCHAR_EMOJI_PRESENTATION)
                               || (inRun && (ch == 0xFE0F || ch == 0x200D)));
        if (emoji != inRun) {
            out += emoji ? open : QStringLiteral("</span>");
            inRun = emoji;
        }
        out += QString::fromUcs4(&ch, 1);
        if (ch == '>')
            inTag = false;
    }
    if (inRun)
        out += QStringLiteral("</span>");
    return out;
}

int letterCount(const QString &text)
{
    return text.toUcs4().size();
}

std::optional<QString> readTemplateFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("[Errno 2] %1: '%2'").arg(file.errorString(), path));
    const QByteArray bytes = file.readAll();
    QTextCodec *codec = QTextCodec::codecForName("UTF-8");
    // Undecodable bytes become U+0000 here, and the remove call below drops them together with any
    // real null characters.
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull | QTextCodec::IgnoreHeader);
    QString text = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    text.remove(QChar(0));
    return text;
}

} // namespace kelva::chatpanel
