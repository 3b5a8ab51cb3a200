#include "mainwindow/guardedapplication.h"

#include <cstdio>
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
        std::printf("error in event handler: %s\n", e.what());
    } catch (...) {
        std::printf("error in event handler\n");
    }
    std::fflush(stdout);
    return false;
}

} // namespace kelva::mainwindow
