/*
 * Measures widgets by their size hints and positions and shifts them in plain pixels, with no
 * layout involved. The positions compared are relative to the parent, so the widgets of one call
 * should share it.
 */
#include "widgets/textfit.h"

#include <QWidget>

#include <algorithm>
#include <climits>

namespace kelva::widgets {

void widenToText(QWidget *widget)
{
    const QSize needed = widget->sizeHint();
    // One never sized yet would take its text's size when shown.
    if (!widget->testAttribute(Qt::WA_Resized))
        widget->resize(needed);
    else if (needed.width() > widget->width())
        widget->resize(needed.width(), widget->height());
}

int fitCaptionColumn(const QList<QWidget *> &captions, const QList<QWidget *> &controls, int gap)
{
    int captionsEnd = 0;
    for (QWidget *caption : captions) {
        widenToText(caption);
        captionsEnd = std::max(captionsEnd, caption->x() + caption->width());
    }
    int column = INT_MAX;
    // The leftmost control decides, and all controls then move by the same amount, keeping their
    // places relative to each other.
    for (const QWidget *control : controls)
        column = std::min(column, control->x());
    if (controls.isEmpty())
        return 0;
    // With captions ending at 120, a gap of 5 and controls from 110, the shift is 15; with
    // captions ending at 100 it would be -5 and becomes 0.
    const int shift = std::max(0, captionsEnd + gap - column);
    for (QWidget *control : controls)
        control->move(control->x() + shift, control->y());
    return shift;
}

int rightEdge(const QList<QWidget *> &widgets)
{
    // Starting from 0, an empty list gives 0.
    int right = 0;
    for (const QWidget *w : widgets)
        right = std::max(right, w->x() + w->width());
    return right;
}

} // namespace kelva::widgets
