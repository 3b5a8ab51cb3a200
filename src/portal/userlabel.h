#pragma once

#include <QLabel>

namespace kelva::portal {

// A picture in the header that answers a click: `clicked` on the release of the left
// mouse button only.
class UserLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace kelva::portal
