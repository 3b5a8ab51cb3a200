#include "widgets/pictures.h"

#include <QImageReader>
#include <QPixmapCache>

namespace kelva::widgets {

QPixmap picture(const QString &path, int maxSide)
{
    const QString key = QStringLiteral("kelva-picture:%1:%2").arg(maxSide).arg(path);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > maxSide || size.height() > maxSide))
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    const QPixmap pixmap = QPixmap::fromImage(reader.read());
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace kelva::widgets
