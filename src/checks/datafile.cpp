/*
 * Reads data files as UTF-8 text that tolerates damaged bytes, and cuts text into lines.
 * readDataText() decodes the raw bytes first and unifies the line ends afterwards, so
 * linesKeepingEnds() has to look for "\n" only.
 */
#include "checks/datafile.h"

#include <QFile>

namespace kelva::checks {

namespace {

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

// Each round reads a lead byte, which sets the length and the first bits, then adds six bits per
// following byte. C4 9F gives 0x04, then 0x04 << 6 | 0x1F = 0x11F, "ğ".
QString decodeDroppingInvalid(const QByteArray &bytes)
{
    std::u32string out;
    out.reserve(size_t(bytes.size()));
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const int n = bytes.size();
    int i = 0;
    while (i < n) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        // The narrowed ranges below reject overlong forms, surrogates and values above U+10FFFF at
        // the second byte.
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            ++i; // not a lead byte
            continue;
        }
        int k = 1;
        for (; k < length && i + k < n; ++k) {
            const unsigned char b = p[i + k];
            const bool fits = k == 1 ? (b >= low && b <= high) : isContinuation(b);
            if (!fits)
                break;
            code = (code << 6) | (b & 0x3F);
        }
        if (k == length)
            out.push_back(code);
        // k is at least 1, so the loop always advances. The byte that did not fit is read again as
        // a new lead: E2 82 41 drops two bytes and keeps "A".
        i += k; // a broken sequence drops the bytes that were valid so far
    }
    return QString::fromUcs4(reinterpret_cast<const uint *>(out.data()), int(out.size()));
}

Outcome<QString> readDataText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(FailureKind::File, QStringLiteral("%1: %2").arg(file.errorString(), path));
    QString text = decodeDroppingInvalid(file.readAll());
    // The pairs must go first; replacing "\r" first would turn each "\r\n" into two line ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// An empty text gives an empty list, and "a\n" gives one line, with no empty line after it.
QStringList linesKeepingEnds(const QString &text)
{
    QStringList lines;
    int start = 0;
    while (start < text.size()) {
        const int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0) {
            lines.append(text.mid(start));
            break;
        }
        lines.append(text.mid(start, end - start + 1));
        start = end + 1;
    }
    return lines;
}

} // namespace kelva::checks
