#pragma once

#include "core/report.h"

namespace kelva::mainwindow {

// Runs the body of a window command or slot; a failure is reported as one line
// ("error <what>: <text>") and goes no further.
template<class Body>
void guarded(const char *what, Body &&body)
{
    core::guarded(lcWindow, QStringLiteral("error %1").arg(QLatin1String(what)),
                  std::forward<Body>(body));
}

} // namespace kelva::mainwindow
