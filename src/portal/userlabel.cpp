/*
 * Emits the signal from the release event itself, without calling QLabel's own handler.
 */
#include "portal/userlabel.h"

#include <QMouseEvent>

namespace kelva::portal {

void UserLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

} // namespace kelva::portal
