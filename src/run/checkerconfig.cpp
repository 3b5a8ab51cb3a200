#include "run/checkerconfig.h"

#include <QFile>

#include <cstdio>

namespace kelva::run {

namespace {

QString in(const QString &folder, const char *name)
{
    return folder + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

void CheckerConfigSwap::restoreLeftover(const QString &folder)
{
    const QString aside = in(folder, kAsideName);
    if (!QFile::exists(aside))
        return;
    // What stands in the learner's place now is the program's copy from that check.
    QFile::remove(in(folder, kName));
    if (!QFile::rename(aside, in(folder, kName)))
        std::printf("type checker settings: cannot restore %s\n", aside.toUtf8().constData());
}

CheckerConfigSwap::CheckerConfigSwap(const QString &folder, const QString &programConfig)
    : m_folder(folder)
{
    restoreLeftover(folder);
    const QString own = in(folder, kName);
    if (QFile::exists(own) || QFile::symLinkTarget(own) != QString()) {
        if (!QFile::rename(own, in(folder, kAsideName)))
            return; // cannot be moved aside: leave it and check without our copy
        m_setAside = true;
    }
    m_placed = QFile::copy(programConfig, own);
    if (!m_placed && m_setAside) {
        QFile::rename(in(folder, kAsideName), own);
        m_setAside = false;
    }
}

CheckerConfigSwap::~CheckerConfigSwap()
{
    if (m_placed)
        QFile::remove(in(m_folder, kName));
    if (m_setAside && !QFile::rename(in(m_folder, kAsideName), in(m_folder, kName)))
        std::printf("type checker settings: cannot restore the learner's file in %s\n",
                    m_folder.toUtf8().constData());
}

} // namespace kelva::run
