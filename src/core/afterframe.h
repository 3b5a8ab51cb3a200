#pragma once

#include <QObject>

#include <functional>

namespace kelva::core {

// Runs a piece of work once the window has drawn what was waiting to be drawn: its event
// is posted at the low priority at which Qt posts a window's repaint, so it comes after a
// repaint asked for before it. For the work a key sets off that the learner need not see
// in the key's own frame. GUI thread only.
class AfterFrame : public QObject
{
public:
    explicit AfterFrame(std::function<void()> work, QObject *parent = nullptr);

    // Asks for the work to run; asking again before it ran asks nothing more.
    void request();

protected:
    bool event(QEvent *event) override;

private:
    std::function<void()> m_work;
    bool m_requested = false;
};

} // namespace kelva::core
