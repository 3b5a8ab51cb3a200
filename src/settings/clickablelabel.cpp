#include "settings/clickablelabel.h"

#include <QMouseEvent>

namespace kelva::settings {

clickableLabel::clickableLabel(QWidget *parent)
    : QLabel(parent)
{}

void clickableLabel::mousePressEvent(QMouseEvent *event)
{
    // QLabel's own press handling would start a link or a text selection; the press is
    // the whole action here, and it stays with the label.
    event->accept();
    emit clicked();
}

} // namespace kelva::settings
