#include "run/runthread.h"

#include <QDir>
#include <QProcess>

namespace kelva::run {

bool RunThread::start() const
{
    return QProcess::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command},
                                   QDir::currentPath());
}

} // namespace kelva::run
