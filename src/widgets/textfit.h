#pragma once

#include <QList>

class QWidget;

namespace kelva::widgets {

// For the forms placed by hand, whose sizes suit the usual fonts: another font may need
// more room. GUI thread only.

// Widens a label or button that is narrower than its whole text, keeping its left edge;
// one that was never sized takes its text's size.
void widenToText(QWidget *widget);

// Widens every caption to its text and moves the controls beside them right by as much as
// the widest caption now needs, keeping `gap` between them. Returns that shift (0 when
// the captions fit).
int fitCaptionColumn(const QList<QWidget *> &captions, const QList<QWidget *> &controls,
                     int gap = 5);

// The right edge of the rightmost of `widgets` in their parent.
int rightEdge(const QList<QWidget *> &widgets);

} // namespace kelva::widgets
