#pragma once

// Waiting for a window's picture, for the tests that take one: a condition instead of a
// pause of a guessed length.

#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace kelva::test {

// Lets a shown widget's window lay itself out and paint what it has pending, and hands
// that to the screen, so that a picture taken next (of the widget or of the X screen)
// shows it. False when the window is not exposed within `ms`.
inline bool painted(QWidget *widget, int ms = 5000)
{
    QWidget *window = widget->window();
    if (!QTest::qWaitForWindowExposed(window, ms))
        return false;
    QCoreApplication::sendPostedEvents(); // polish, layouts, size changes
    QCoreApplication::processEvents();
    window->repaint(); // paints and flushes at once, ahead of the picture
    return true;
}

// True when the picture is one colour all over (a web view whose renderer has not yet
// delivered its page shows only its background).
inline bool plainPicture(const QImage &picture)
{
    if (picture.isNull())
        return true;
    const QRgb first = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3)
            if (picture.pixel(x, y) != first)
                return false;
    return true;
}

// What the screen shows where `widget` is: also what another process draws into it (a page
// shown by the page process), which the widget's own picture (grab) leaves out.
inline QImage onScreen(QWidget *widget)
{
    QScreen *screen = widget->screen();
    const QPoint at = widget->mapToGlobal(QPoint(0, 0)) - screen->geometry().topLeft();
    return screen->grabWindow(0, at.x(), at.y(), widget->width(), widget->height()).toImage();
}

// Waits until a web view (or any widget painted by another process) shows more than its
// background on the screen; false when it does not within `ms`.
inline bool showsContent(QWidget *view, int ms = 10000)
{
    return QTest::qWaitFor([view] { return !plainPicture(onScreen(view)); }, ms);
}

} // namespace kelva::test
