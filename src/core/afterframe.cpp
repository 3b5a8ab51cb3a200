/*
 * Posts an event to the object itself and runs the stored work when it arrives, merging the
 * requests made in between.
 */
#include "core/afterframe.h"

#include <QCoreApplication>
#include <QEvent>

namespace kelva::core {

namespace {

QEvent::Type workType()
{
    static const auto registered = QEvent::Type(QEvent::registerEventType());
    return registered;
}

} // namespace

AfterFrame::AfterFrame(std::function<void()> work, QObject *parent)
    : QObject(parent),
      m_work(std::move(work))
{}

void AfterFrame::request()
{
    if (m_requested)
        return;
    m_requested = true;
    QCoreApplication::postEvent(this, new QEvent(workType()), Qt::LowEventPriority);
}

bool AfterFrame::event(QEvent *event)
{
    if (event->type() != workType())
        return QObject::event(event);
    // Cleared before the work runs, so that the work may itself call request() again.
    m_requested = false;
    m_work();
    return true;
}

} // namespace kelva::core
