/*
 * Reads the list line by line, turns each hexadecimal code into one character and keeps the first
 * occurrence of each, reporting the lines it has to skip.
 */
#include "chatpanel/emojilist.h"

#include "core/report.h"

#include <QFile>

namespace kelva::chatpanel {

QStringList readEmojiFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        core::reportFailure(lcChat,
                            QStringLiteral("emoji list: %1: %2").arg(path, file.errorString()));
        return {};
    }
    QStringList emoji;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // The line feed goes first so that a carriage return before it becomes the last byte:
        // "1F600\r\n" ends as "1F600".
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        // A line of blanks is not empty here: it fails the number test below and is skipped,
        // without ending the list.
        if (line.isEmpty())
            break;
        bool ok = false;
        const uint code = line.trimmed().toUInt(&ok, 16);
        if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            core::reportFailure(
                lcChat,
                QStringLiteral("emoji list: skipped line \"%1\"").arg(QString::fromUtf8(line)));
            continue;
        }
        const char32_t ch = code;
        const QString text = QString::fromUcs4(&ch, 1);
        if (!emoji.contains(text))
            emoji.append(text);
    }
    return emoji;
}

} // namespace kelva::chatpanel
