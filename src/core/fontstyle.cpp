/*
 * Translates a font style name word by word through a fixed table and joins the results with
 * single spaces.
 */
#include "core/fontstyle.h"

#include <QHash>
#include <QStringList>

namespace kelva::core {

QString turkishFontStyle(const QString &style)
{
    // Keys must be lower case, since the lookup lowers each word first. Several share one
    // translation, so the result cannot be turned back into the style name.
    static const QHash<QString, QString> words{
        {QStringLiteral("regular"), QStringLiteral("Normal")},
        {QStringLiteral("normal"), QStringLiteral("Normal")},
        {QStringLiteral("book"), QStringLiteral("Normal")},
        {QStringLiteral("roman"), QStringLiteral("Normal")},
        {QStringLiteral("bold"), QStringLiteral("Kalın")},
        {QStringLiteral("semibold"), QStringLiteral("Yarı Kalın")},
        {QStringLiteral("demibold"), QStringLiteral("Yarı Kalın")},
        {QStringLiteral("extrabold"), QStringLiteral("Çok Kalın")},
        {QStringLiteral("ultrabold"), QStringLiteral("Çok Kalın")},
        {QStringLiteral("heavy"), QStringLiteral("Çok Kalın")},
        {QStringLiteral("black"), QStringLiteral("Siyah")},
        {QStringLiteral("medium"), QStringLiteral("Orta")},
        {QStringLiteral("light"), QStringLiteral("İnce")},
        {QStringLiteral("extralight"), QStringLiteral("Çok İnce")},
        {QStringLiteral("ultralight"), QStringLiteral("Çok İnce")},
        {QStringLiteral("thin"), QStringLiteral("Kıl İnce")},
        {QStringLiteral("italic"), QStringLiteral("İtalik")},
        {QStringLiteral("oblique"), QStringLiteral("Eğik")},
        {QStringLiteral("condensed"), QStringLiteral("Dar")},
        {QStringLiteral("semicondensed"), QStringLiteral("Yarı Dar")},
        {QStringLiteral("expanded"), QStringLiteral("Geniş")},
    };
    QStringList shown;
    // A word without an entry stays as written: "Bold Foo" becomes "Kalın Foo". toLower() ignores
    // the locale, so "Italic" finds "italic" under a Turkish one too. Repeated spaces leave no
    // empty words, and an empty style gives an empty text.
    for (const QString &word : style.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        shown << words.value(word.toLower(), word);
    return shown.join(QLatin1Char(' '));
}

} // namespace kelva::core
