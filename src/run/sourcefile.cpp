/*
 * Loads a program as UTF-8 text with uniform line ends, giving nothing rather than a damaged text,
 * and spots paths that hold U+FFFD, for which it has a message.
 */
#include "run/sourcefile.h"

#include <QFile>
#include <QTextCodec>

namespace kelva::run {

std::optional<QString> readSourceFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QTextCodec::ConverterState state;
    QString text =
        QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // The state counts bad bytes and an unfinished last sequence; either refuses the whole file.
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return std::nullopt;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Pairs go first: replacing "\r" alone beforehand would turn each "\r\n" into two line ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace kelva::run

namespace kelva::run {

bool hasUndecodableName(const QString &path)
{
    return path.contains(QChar::ReplacementCharacter);
}

QString undecodableNameMessage()
{
    return QStringLiteral("Dosyanın ya da klasörünün adında okunamayan karakterler var. "
                          "Dosyayı yeniden adlandırıp (Farklı Kaydet ile Türkçe ya da düz "
                          "harflerden oluşan bir ad vererek) tekrar deneyiniz.");
}

} // namespace kelva::run
