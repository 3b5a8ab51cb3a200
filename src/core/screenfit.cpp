#include "core/screenfit.h"

#include <algorithm>

namespace kelva::core {

WindowFit fitWindow(const QRect &available, const QRect &geometry, const QMargins &frame,
                    const QSize &minimumSize, const QSize &maximumSize)
{
    WindowFit fit{geometry, minimumSize, maximumSize, false};
    if (!available.isValid())
        return fit;
    const QSize room = available.size().shrunkBy(frame);
    // A window is at least as large as it asks to be, and its least size says so too.
    const QSize least = minimumSize.expandedTo(QSize(0, 0));
    if (least.width() > room.width() || least.height() > room.height()) {
        fit.minimumSize = least.boundedTo(room);
        fit.maximumSize = maximumSize.expandedTo(room);
        fit.geometry = QRect(available.topLeft() + QPoint(frame.left(), frame.top()), room);
        fit.maximise = true;
        return fit;
    }
    // A window larger than the room it has shrinks to it (down to its least size), then
    // moves in so that its frame lies inside the area.
    QRect outer = geometry.marginsAdded(frame);
    outer.setSize(outer.size().boundedTo(available.size()));
    outer.moveLeft(
        std::clamp(outer.left(), available.left(), available.right() - outer.width() + 1));
    outer.moveTop(
        std::clamp(outer.top(), available.top(), available.bottom() - outer.height() + 1));
    fit.geometry = outer.marginsRemoved(frame);
    return fit;
}

} // namespace kelva::core
