#pragma once

#include "core/report.h"

#include <QString>

namespace kelva::run {

// The one-line report of a failure that stops at a handler's edge: "<what>: <text>".
inline void printLine(const char *what, const QString &text)
{
    core::reportFailure(lcRun, QLatin1String(what) + QStringLiteral(": ") + text);
}

} // namespace kelva::run
