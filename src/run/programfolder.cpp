/*
 * Resolves a folder to its canonical path, keeping the given path when it doesn't exist, since
 * canonicalFilePath() is then empty.
 */
#include "run/programfolder.h"

#include "core/programdir.h"

#include <QFileInfo>

namespace kelva::run {

QString programFolder(const QString &dir)
{
    const QString base = dir.isEmpty() ? QString::fromStdString(core::programDir()) : dir;
    QString out = QFileInfo(base).canonicalFilePath();
    if (out.isEmpty())
        out = base;
    while (out.size() > 1 && out.endsWith(QLatin1Char('/')))
        out.chop(1);
    return out;
}

} // namespace kelva::run
