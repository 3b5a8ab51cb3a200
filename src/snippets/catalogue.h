#pragma once

#include <QList>
#include <QString>

namespace kelva::snippets {

// One category of the snippet catalogue menus.json, in button order.
struct CatalogueEntry
{
    QString text;      // the button text; "\n" breaks it
    QString jsonFile;  // the category file, relative to the tree-menu folder
    QString icon;      // handed unchanged to the pixmap loader
    bool forceNewPage; // present in the file, whatever its value
};

// Reads the whole catalogue or nothing: a missing or malformed file, or an entry that is
// not an object with the texts "jsonfile" and "icon", throws SnippetFileError.
QList<CatalogueEntry> readCatalogue(const QString &path);

} // namespace kelva::snippets
