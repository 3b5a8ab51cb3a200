#include "settings/restart.h"

#include <QCoreApplication>
#include <QProcess>

namespace kelva::settings {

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
    QCoreApplication::quit();
    // The outcome is not checked: the running instance ends all the same.
    QProcess::startDetached(program, {});
}

void testing::setRestartSeam(std::function<void(const QString &)> start)
{
    seam() = std::move(start);
}

} // namespace kelva::settings
