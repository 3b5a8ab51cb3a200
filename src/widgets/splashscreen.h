#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;

namespace kelva::widgets {

// Where a window of size `window` stands when centred on a screen of size `screen`:
// half the difference in each direction, rounded down (towards minus infinity), so a
// screen smaller than the window gives negative coordinates (599 wide, 610 wide: -6).
QPoint centredPosition(const QSize &screen, const QSize &window);

// The translucent logo card shown while the program starts: a fixed 610 x 250 dialog with
// a frame holding the logo, centred on the primary screen by its constructor. The start-up
// shows it and closes it with a single-shot timer; its look comes from style.qss
// ("SplashScreen", "CustomWidget", "SplashFrame"). GUI thread only.
class UcSplashScreen : public QDialog
{
    Q_OBJECT
public:
    UcSplashScreen();

    void setupUi(QDialog *Form);
    void retranslateUi(QWidget *Form);
    void center();

    QWidget *container_widget = nullptr;
    QGridLayout *gridLayout = nullptr;
    QFrame *frame = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *label = nullptr;

public slots:
    void closeScreen();
};

} // namespace kelva::widgets
