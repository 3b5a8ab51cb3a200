/*
 * Reads snippet data files into JSON objects and cuts topic keys into their parts. File, parser
 * and shape errors all leave as SnippetFileError, so callers have one type to catch.
 */
#include "snippets/snippetjson.h"

#include <QFile>

namespace kelva::snippets {

Json parseJsonObject(const QByteArray &bytes, const QString &name)
{
    // The parser would skip a byte-order mark silently; the format does not allow one.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        throw SnippetFileError(name + QStringLiteral(": byte-order mark"));
    Json value;
    try {
        value = Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const Json::exception &e) {
        throw SnippetFileError(name + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    if (!value.is_object())
        throw SnippetFileError(name + QStringLiteral(": the top level is not an object"));
    return value;
}

Json readJsonObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SnippetFileError(path + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    file.close();
    return parseJsonObject(bytes, path);
}

QString toQString(const Json &string)
{
    // get_ref throws the library's own exception for a value that is not a string, so check
    // is_string() first.
    return QString::fromStdString(string.get_ref<const std::string &>());
}

QString topicDisplayText(const QString &key)
{
    const int blank = key.indexOf(QLatin1Char(' '));
    // For "p.html#x For loops" the blank is at 8, so mid(9) gives "For loops"; later blanks stay.
    return blank < 0 ? key : key.mid(blank + 1);
}

QString topicHelpId(const QString &key)
{
    const int blank = key.indexOf(QLatin1Char(' '));
    return blank < 0 ? key.left(key.size() - 1) : key.left(blank);
}

QString topicPageFile(const QString &key)
{
    const int hash = key.indexOf(QLatin1Char('#'));
    // "p.html#x Loops" gives "p.html"; a key starting with "#" gives an empty text.
    return hash < 0 ? key : key.left(hash);
}

} // namespace kelva::snippets
