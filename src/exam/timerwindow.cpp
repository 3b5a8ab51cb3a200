/*
 * Shows a countdown in a frameless window that the user can drag. TimerWindow holds a TimerWidget,
 * which owns the remaining seconds and the QTimer and rewrites its TimerLabel through update_gui()
 * after each tick. The count starts only when other code starts that timer. Mouse handling is
 * split: the window moves itself, while the label turns a left release into a click.
 */
#include "exam/timerwindow.h"

#include "exam/examtext.h"
#include "exam/examwindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace kelva::exam {

TimerLabel::TimerLabel(ExamWindow *examWindow)
    : m_examWindow(examWindow)
{}

void TimerLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    emit clicked();
    if (m_examWindow)
        m_examWindow->activateWindow();
}

TimerWidget::TimerWidget(int seconds, ExamWindow *examWindow)
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);
    setCursor(Qt::SizeAllCursor);

    timerLabel = new TimerLabel(examWindow);
    timerLabel->setObjectName(QStringLiteral("examCountdown"));
    timerLabel->setCursor(Qt::PointingHandCursor);
    timerLabel->setStyleSheet(QStringLiteral(
        "QLabel{font: 36pt \"MS Shell Dlg 2\";color: #ff1f3d;border:none;}"
        "QToolTip{font-size:16pt;background-color:white;color:black;border:1px solid black;}"));
    timerLabel->setFixedSize(250, 50);
    timerLabel->setAlignment(Qt::AlignCenter);
    timerLabel->setToolTip(
        QStringLiteral("Timerın ekrandaki konumunu sürükleyerek değiştirebilirsiniz."));

    time_left_int = seconds;
    update_gui();
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &TimerWidget::timerTimeout);
    layout->addWidget(timerLabel, 0, 0);
}

// Each timeout takes off exactly one second, whatever time really passed, so the timer has to run
// at a 1000 ms interval.
void TimerWidget::timerTimeout()
{
    --time_left_int;
    if (time_left_int == 0) {
        // This closes only the inner widget; the surrounding TimerWindow has to be closed
        // separately.
        close();
        // Nothing is shown after zero, so the count has nothing more to do.
        timer->stop();
    }
    update_gui();
}

void TimerWidget::update_gui()
{
    timerLabel->setText(secs_to_minsec(time_left_int));
}

TimerWindow::TimerWindow(int seconds, ExamWindow *parent)
{
    setObjectName(QStringLiteral("examTimerWindow"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint
                   | Qt::FramelessWindowHint | Qt::Tool);
    setFixedSize(260, 90);
    setStyleSheet(QStringLiteral("QWidget{background-color:#202020; border:2px solid red;}"));
    // Needs the fixed size set above: on a screen 1920 wide, x becomes 1920 - 260 = 1660.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().width() - width(), 0);
    timerWidget = new TimerWidget(seconds, parent);
    setCentralWidget(timerWidget);
    show();
}

void TimerWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        offset = event->pos();
    else
        QMainWindow::mousePressEvent(event);
}

void TimerWindow::mouseMoveEvent(QMouseEvent *event)
{
    // Keeps the grabbed point under the pointer: grabbed at x 10 and now at x 14, the window moves
    // 4 to the right. Holding a second button as well suspends the drag.
    if (offset && event->buttons() == Qt::LeftButton)
        move(pos() + event->pos() - *offset);
    else
        QMainWindow::mouseMoveEvent(event);
}

void TimerWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing any button here ends the drag, so a new press must set the offset again.
    offset.reset();
    QMainWindow::mouseReleaseEvent(event);
}

} // namespace kelva::exam
