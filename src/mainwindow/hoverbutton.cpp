/*
 * Gives the header's run button its round shape and its faded look, by cutting a new elliptical
 * mask at every resize and setting or dropping an opacity effect when the enabled state changes.
 */
#include "mainwindow/hoverbutton.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QRegion>

namespace kelva::mainwindow {

HoverButton::HoverButton(QWidget *parent)
    : QToolButton(parent)
{
    setStyleSheet(QStringLiteral("QToolButton{border-image: url(\":/icon/images/run_i.png\")}"));
    setFixedWidth(55);
    setFixedHeight(55);
    setCursor(Qt::PointingHandCursor);
}

void HoverButton::resizeEvent(QResizeEvent *event)
{
    setMask(QRegion(rect(), QRegion::Ellipse));
    QToolButton::resizeEvent(event);
}

} // namespace kelva::mainwindow

namespace kelva::mainwindow {

void HoverButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled()) {
            // Passing null makes the widget delete the effect it holds, so the next disabling
            // builds a new one.
            setGraphicsEffect(nullptr);
        } else if (!graphicsEffect()) {
            auto *faded = new QGraphicsOpacityEffect(this);
            faded->setOpacity(0.4);
            setGraphicsEffect(faded);
        }
    }
    QToolButton::changeEvent(event);
}

} // namespace kelva::mainwindow
