#pragma once

#include <QString>

#include <cstdio>
#include <exception>
#include <utility>

namespace kelva::chatpanel {

// One line on standard output, the way the panel reports what it could not do.
inline void printLine(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Runs a slot's body; a failure becomes one printed line instead of leaving the slot.
template <typename F>
void guardedSlot(const char *what, F &&body)
{
    try {
        std::forward<F>(body)();
    } catch (const std::exception &e) {
        printLine(QStringLiteral("chat panel %1: %2").arg(QLatin1String(what), QString::fromUtf8(e.what())));
    } catch (...) {
        printLine(QStringLiteral("chat panel %1: unknown failure").arg(QLatin1String(what)));
    }
}

} // namespace kelva::chatpanel
