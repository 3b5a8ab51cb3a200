#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace kelva::core {

// Where a window stands on a screen. A window whose least size does not fit the
// screen's available area (the screen less its panels) gets that area as its least
// size, is opened maximised, and fills the area; a window that fits keeps its size
// and least size and is only moved in when its frame would stand out of the area.
struct WindowFit
{
    QRect geometry; // the window's inner area, without the frame
    QSize minimumSize;
    QSize maximumSize;
    bool maximise = false;
};

// `geometry` is the inner area the window would open with, `frame` the frame's widths
// around it (none where they are not known yet); `available` the screen's available area.
WindowFit fitWindow(const QRect &available, const QRect &geometry, const QMargins &frame,
                    const QSize &minimumSize, const QSize &maximumSize);

} // namespace kelva::core
