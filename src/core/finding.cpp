/*
 * Turns severities into words and back, the way back comparing against severityText() so that each
 * spelling stands once.
 */
#include "core/finding.h"

namespace kelva::core {

QString severityText(Severity severity)
{
    switch (severity) {
    case Severity::Error: return QStringLiteral("error");
    case Severity::Warning: return QStringLiteral("warning");
    case Severity::RuntimeError: return QStringLiteral("runtime error");
    case Severity::Information: break;
    }
    return QStringLiteral("information");
}

Severity severityFromText(const QString &text)
{
    // Information is left out because unmatched text gives it anyway.
    for (Severity s : {Severity::Error, Severity::Warning, Severity::RuntimeError})
        if (text == severityText(s))
            return s;
    return Severity::Information;
}

} // namespace kelva::core
