#pragma once

#include "core/report.h"

namespace kelva::editor {

// Runs the body of a slot or event handler; a failure is reported as one line
// ("editor error (<what>): <text>") and goes no further.
template<class Body>
void guarded(const char *what, Body &&body)
{
    core::guarded(lcEditor, QStringLiteral("editor error (%1)").arg(QLatin1String(what)),
                  std::forward<Body>(body));
}

} // namespace kelva::editor
