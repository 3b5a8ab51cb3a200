#include "mainwindow/hoverbutton.h"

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
