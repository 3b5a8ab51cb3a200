#pragma once

#include <QToolButton>

namespace kelva::mainwindow {

// The round run button of the header: a 55 x 55 picture button that draws and takes
// clicks only inside the ellipse inscribed in its rectangle. While disabled (no program is
// open) the picture is drawn faded, like the ribbon's disabled buttons.
class HoverButton : public QToolButton
{
    Q_OBJECT

public:
    explicit HoverButton(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
};

} // namespace kelva::mainwindow
