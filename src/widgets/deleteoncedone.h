#pragma once

#include <QObject>
#include <QSet>

class QWidget;

namespace kelva::widgets {

// Windows of the start-up that are shown once (the splash, the start page): each watched
// window is deleted when the program hides it after it has been shown, with what it holds
// (its pictures), and the memory they took is then handed back to the system. A hide that
// comes before the window was shown (changing its window flags hides it) or from the
// window system (minimising) does not count. GUI thread only.
class DeleteOnceDone : public QObject
{
public:
    using QObject::QObject;

    void watch(QWidget *window);
    // Deletes `window` now (at the next turn of the event loop).
    void drop(QObject *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSet<QObject *> m_shown;
};

} // namespace kelva::widgets
