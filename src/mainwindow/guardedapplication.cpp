#include "mainwindow/guardedapplication.h"
#include "core/report.h"

#include <exception>

namespace kelva::mainwindow {

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        core::reportFailure(lcKelva, QStringLiteral("error in event handler: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        core::reportFailure(lcKelva, QStringLiteral("error in event handler"));
    }
    return false;
}

} // namespace kelva::mainwindow
