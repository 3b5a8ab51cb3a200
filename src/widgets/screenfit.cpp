/*
 * An event filter on the application sees every Show event, picks out the windows that are not
 * placed by Qt at a cursor or control, and passes them to fitToScreen(). That function gathers the
 * screen area, the frame and the size limits, lets core::fitWindow decide, and applies just the
 * values that differ.
 */
#include "widgets/screenfit.h"

#include "core/screenfit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace kelva::widgets {

namespace {

bool isPlacedWindow(const QWidget *widget)
{
    if (!widget->isWindow())
        return false;
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
    case Qt::SplashScreen: return true;
    case Qt::Popup:
        // The pop-up lists made as dialogs (recent files, exams); menus and completion
        // lists place themselves at the cursor.
        return qobject_cast<const QDialog *>(widget) != nullptr;
    default: return false;
    }
}

class ScreenKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The type check makes the static_cast valid, since the filter also receives events of
        // objects that are not widgets.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (isPlacedWindow(widget))
                fitToScreen(widget);
        }
        // The event is only observed: returning true would keep it from the widget.
        return false;
    }
};

} // namespace

void fitToScreen(QWidget *window)
{
    if (!window || !window->isWindow())
        return;
    const QRect inner = window->geometry();
    // The window's centre chooses the screen. If it lies on none, the window's own screen is
    // taken, then the primary one.
    const QScreen *screen = QGuiApplication::screenAt(inner.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is known once the window system has framed the window.
    const QWindow *handle = window->windowHandle();
    const QMargins frame = handle && handle->isVisible() ? handle->frameMargins() : QMargins();
    const core::WindowFit fit = core::fitWindow(screen->availableGeometry(), inner, frame,
                                                window->minimumSize(), window->maximumSize());
    // The limits go first because setGeometry() clamps to them: with a minimum width of 1000 still
    // in force, a fitted width of 800 would not take effect.
    if (fit.minimumSize != window->minimumSize())
        window->setMinimumSize(fit.minimumSize);
    if (fit.maximumSize != window->maximumSize())
        window->setMaximumSize(fit.maximumSize);
    if (fit.geometry != inner)
        window->setGeometry(fit.geometry);
    // Added to the present state so that its other flags survive.
    if (fit.maximise)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void keepWindowsOnScreen(QApplication &app)
{
    app.installEventFilter(new ScreenKeeper(&app));
}

} // namespace kelva::widgets
