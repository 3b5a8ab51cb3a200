#include "widgets/deleteoncedone.h"

#include <QEvent>
#include <QPixmapCache>
#include <QTimer>
#include <QWidget>

#include <malloc.h>

namespace kelva::widgets {

void DeleteOnceDone::watch(QWidget *window)
{
    if (window->isVisible())
        m_shown.insert(window);
    window->installEventFilter(this);
}

void DeleteOnceDone::drop(QObject *window)
{
    m_shown.remove(window);
    window->removeEventFilter(this);
    // Once its children are gone too: the pictures they showed stay in Qt's pixmap cache
    // (what is still on screen keeps its own), and the C library keeps freed memory.
    connect(window, &QObject::destroyed, this, [] {
        QTimer::singleShot(0, [] {
            QPixmapCache::clear();
            ::malloc_trim(0);
        });
    });
    window->deleteLater();
}

bool DeleteOnceDone::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show)
        m_shown.insert(watched);
    else if (event->type() == QEvent::Hide && !event->spontaneous() && m_shown.contains(watched))
        drop(watched);
    return false;
}

} // namespace kelva::widgets
