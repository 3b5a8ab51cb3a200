#include "snippets/helpurl.h"

#include <QDir>
#include <QFileInfo>

namespace kelva::snippets {

namespace {

// The resolved form of a path: symbolic links followed where the path exists, ".." and
// "." folded away where it does not.
QString resolved(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

bool contains(const QString &folder, const QString &path)
{
    const QString root = resolved(folder);
    const QString target = resolved(path);
    return target == root || target.startsWith(root + QLatin1Char('/'));
}

} // namespace

bool isInsideHelpFolder(const QString &helpFolder, const QUrl &url)
{
    return url.isLocalFile() && contains(helpFolder, url.toLocalFile());
}

std::optional<QUrl> helpPageUrl(const QString &helpFolder, const QString &helpId)
{
    const QStringList pieces = helpId.split(QLatin1Char('#'));
    const QString path = helpFolder + pieces.first();
    if (!contains(helpFolder, path))
        return std::nullopt;
    QUrl url = QUrl::fromLocalFile(path);
    if (pieces.size() > 1)
        url.setFragment(pieces.at(1));
    return url;
}

} // namespace kelva::snippets
