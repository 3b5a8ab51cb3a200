#pragma once

#include "core/report.h"

#include <QString>

#include <utility>

namespace kelva::chatpanel {

// One reported line, the way the panel tells what it could not do.
inline void printLine(const QString &line) { core::reportFailure(lcChat, line); }

// Runs a slot's body; a failure becomes one reported line instead of leaving the slot.
template <typename F>
void guardedSlot(const char *what, F &&body)
{
    core::guarded(lcChat, QStringLiteral("chat panel %1").arg(QLatin1String(what)),
                  std::forward<F>(body));
}

} // namespace kelva::chatpanel
