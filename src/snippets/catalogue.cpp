/*
 * Turns the members of menus.json into catalogue entries, in file order. readJsonObject vouches
 * for the top level, the code here for the shape of each member.
 */
#include "snippets/catalogue.h"

#include "snippets/snippetjson.h"

namespace kelva::snippets {

namespace {

QString requiredText(const Json &value, const char *member, const QString &entry)
{
    const auto it = value.find(member);
    // A value of another type counts as missing: an icon of 5 fails like no icon.
    if (it == value.end() || !it->is_string())
        throw SnippetFileError(QStringLiteral("menus.json: \"%1\" lacks the text \"%2\"")
                                   .arg(entry, QLatin1String(member)));
    return toQString(*it);
}

} // namespace

QList<CatalogueEntry> readCatalogue(const QString &path)
{
    const Json catalogue = readJsonObject(path);
    QList<CatalogueEntry> entries;
    for (const auto &[key, value] : catalogue.items()) {
        const QString text = QString::fromStdString(key);
        if (!value.is_object())
            throw SnippetFileError(QStringLiteral("menus.json: \"%1\" is not an object").arg(text));
        // Even "forceNewPage": false gives true.
        entries.append({text, requiredText(value, "jsonfile", text),
                        requiredText(value, "icon", text), value.contains("forceNewPage")});
    }
    return entries;
}

} // namespace kelva::snippets
