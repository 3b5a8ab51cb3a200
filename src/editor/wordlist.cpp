/*
 * Gathers completion words from program text and from word-list files. documentEntries takes the
 * definition lines first, then cuts the same text into words and filters them, with one set of
 * seen entries keeping both passes free of duplicates. Word-list bytes are decoded leniently
 * before they are cut into lines.
 */
#include "editor/wordlist.h"

#include "core/pystr.h"

#include <QSet>

namespace kelva::editor {

namespace {

// Decodes UTF-8, dropping every byte that is not part of a well-formed sequence.
QString decodeDroppingBadBytes(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    const int n = bytes.size();
    int i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int len = b < 0x80           ? 1
                  : (b >> 5) == 0x6  ? 2
                  : (b >> 4) == 0xe  ? 3
                  : (b >> 3) == 0x1e ? 4
                                     : 0;
        // Only one byte is skipped, so decoding picks up again at the next: in C3 41 the C3 goes
        // and the "A" stays.
        if (len == 0 || i + len > n) {
            ++i;
            continue;
        }
        const QString decoded = QString::fromUtf8(bytes.constData() + i, len);
        // A replacement character marks a failed decode, unless the bytes are that character's own
        // encoding, EF BF BD, which is kept.
        if (decoded.contains(QChar::ReplacementCharacter) && bytes.mid(i, len) != "\xef\xbf\xbd") {
            ++i;
            continue;
        }
        out += decoded;
        i += len;
    }
    return out;
}

} // namespace

const QStringList &fixedWords()
{
    static const QStringList words{QStringLiteral("super"),    QStringLiteral("self"),
                                   QStringLiteral("__name__"), QStringLiteral("__main__"),
                                   QStringLiteral("__init__"), QStringLiteral("__str__"),
                                   QStringLiteral("__repr__")};
    return words;
}

QString definitionEntry(const QString &line)
{
    QString letters;
    if (line.contains(QLatin1String("def")))
        letters = QStringLiteral("def");
    else if (line.contains(QLatin1String("class")))
        letters = QStringLiteral("clas");
    else
        return {};
    // letters is a set of characters, so "clas" also takes the second "s". "class Ball:" becomes "
    // Ball:" and then " Ball", its leading space kept. Colons go last because one at the end
    // shields the name's final letters from the trimming.
    QString entry = core::pystr::strip(core::pystr::strip(line), letters);
    entry.remove(QLatin1Char(':'));
    return entry;
}

QStringList documentEntries(const QString &text, const QStringList &keywords)
{
    QStringList collected;
    QSet<QString> seen;
    auto append = [&](const QString &entry) {
        if (!seen.contains(entry)) {
            seen.insert(entry);
            collected.append(entry);
        }
    };

    for (const QString &line : core::pystr::splitlines(text)) {
        const QString entry = definitionEntry(line);
        if (!entry.isNull())
            append(entry);
    }

    const QSet<QString> keywordSet(keywords.begin(), keywords.end());
    // Punctuation turns into spaces on a copy, so "total=add(x,count)" gives total, add, x and
    // count, of which x is then too short. A dot is left alone, so "a.b" stays one word.
    QString spaced = text;
    for (QChar &c : spaced) {
        switch (c.unicode()) {
        case '"':
        case '\'':
        case '(':
        case ')':
        case '[':
        case ']':
        case ':':
        case ',':
        case '<':
        case '>':
        case '/':
        case '=':
        case ';': c = QLatin1Char(' '); break;
        default: break;
        }
    }
    static const QString dropped = QStringLiteral("{}<>;,:]");
    for (const QString &row : spaced.split(QLatin1Char('\n'))) {
        // Skips only rows that are wholly comment; words after a "#" further along a row are still
        // collected.
        if (core::pystr::lstrip(row).startsWith(QLatin1Char('#')))
            continue;
        for (const QString &word : core::pystr::split(row)) {
            if (word[0].unicode() >= '0' && word[0].unicode() <= '9')
                continue;
            if (word.contains(QLatin1Char('#')) || keywordSet.contains(word) || seen.contains(word))
                continue;
            const int length = core::pystr::length(word);
            if (length > 15 || length < 3)
                continue;
            QString cleaned = word;
            for (QChar d : dropped)
                cleaned.remove(d);
            // The seen test above was on the raw word; append tests the cleaned one, so "{name"
            // adds nothing once "name" is in.
            append(cleaned);
        }
    }
    return collected;
}

QStringList wordListFileLines(const QByteArray &bytes)
{
    return core::pystr::splitlines(decodeDroppingBadBytes(bytes));
}

} // namespace kelva::editor
