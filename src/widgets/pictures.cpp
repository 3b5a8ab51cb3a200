/*
 * Decodes pictures at a bounded size and shares them through QPixmapCache. An icon starts as a
 * path and a size limit only; the first request to paint or measure it goes through loaded(),
 * which calls picture() and fills an inner QIcon that answers from then on.
 */
#include "widgets/pictures.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmapCache>

namespace kelva::widgets {

namespace {

class PictureIconEngine : public QIconEngine
{
public:
    PictureIconEngine(const QString &path, int maxSide)
        : m_path(path),
          m_maxSide(maxSide)
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
    {
        // Const in Qt's interface, yet the first call may have to load the picture into m_icon.
        return const_cast<PictureIconEngine *>(this)->loaded().availableSizes(mode, state);
    }
    // The copy starts unloaded and finds the picture by the same cache key when it is needed.
    QIconEngine *clone() const override { return new PictureIconEngine(m_path, m_maxSide); }
    void virtual_hook(int id, void *data) override
    {
        // An icon of a file that is no picture is a null icon, as one made from it at once
        // would be; telling so reads only the file's head.
        if (id == QIconEngine::IsNullHook) {
            *static_cast<bool *>(data) = m_icon.isNull() && !QImageReader(m_path).canRead();
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

private:
    QIcon &loaded()
    {
        if (m_icon.isNull())
            m_icon.addPixmap(picture(m_path, m_maxSide), QIcon::Normal, QIcon::Off);
        return m_icon;
    }

    QString m_path;
    int m_maxSide;
    QIcon m_icon;
};

} // namespace

QPixmap picture(const QString &path, int maxSide)
{
    // The path is inserted last, so a % sign in it is not taken for a placeholder. The limit is
    // part of the key because one file may be wanted in several sizes.
    const QString key = QStringLiteral("kelva-picture:%1:%2").arg(maxSide).arg(path);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QImageReader reader(path);
    const QSize size = reader.size();
    // Scaling is set before read(), so the full-size picture need not be kept: 2000 x 1000 with
    // maxSide 100 becomes 100 x 50. Smaller pictures are not enlarged, and one of unknown size is
    // read as it is.
    if (size.isValid() && (size.width() > maxSide || size.height() > maxSide))
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    const QPixmap pixmap = QPixmap::fromImage(reader.read());
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon pictureIcon(const QString &path, int maxSide)
{
    // QIcon takes ownership of the engine.
    return QIcon(new PictureIconEngine(path, maxSide));
}

} // namespace kelva::widgets
