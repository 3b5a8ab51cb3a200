#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#include <optional>

class QTimer;

namespace kelva::exam {

class ExamWindow;

// The floating countdown of a running exam: a small frameless window that stays above
// all others at the screen's top-right corner, counts on a one-second timer of its own
// and brings the exam window forward when its time is clicked. GUI thread only.

class TimerLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TimerLabel(ExamWindow *examWindow);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<ExamWindow> m_examWindow;
};

class TimerWidget : public QWidget
{
    Q_OBJECT

public:
    TimerWidget(int time_left_int, ExamWindow *examWindow);

    void timerTimeout();
    void update_gui();

    TimerLabel *timerLabel = nullptr;
    int time_left_int = 0;
    QTimer *timer = nullptr; // created stopped; the exam window starts it
};

class TimerWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Builds the window at the primary screen's top-right corner and shows it.
    TimerWindow(int time_left_int, ExamWindow *parent);

    TimerWidget *timerWidget = nullptr;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::optional<QPoint> offset; // where the window was grabbed, while dragging
};

} // namespace kelva::exam
