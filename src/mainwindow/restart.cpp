/*
 * Starts the running executable anew, or calls a stored function in its place; restartProgram
 * reads that function from one static object, which setRestartSeam writes.
 */
#include "mainwindow/restart.h"

#include <QCoreApplication>
#include <QProcess>

namespace kelva::mainwindow {

namespace {
std::function<void(const QString &)> &seam()
{
    static std::function<void(const QString &)> start;
    return start;
}
} // namespace

void restartProgram()
{
    const QString program = QCoreApplication::applicationFilePath();
    if (seam()) {
        seam()(program);
        return;
    }
    // quit() only asks the event loop to end, so execution continues to the start of the new
    // process.
    QCoreApplication::quit();
    QProcess::startDetached(program, {});
}

void testing::setRestartSeam(std::function<void(const QString &)> start)
{
    seam() = std::move(start);
}

} // namespace kelva::mainwindow
