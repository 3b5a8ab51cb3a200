#pragma once

#include <QString>

namespace kelva::packages {

// Why a pip run failed, read from what pip wrote (standard output and standard error
// together). Shared by the appJar installer and the package manager.
struct PipFailure
{
    enum Kind {
        ExternallyManaged, // the interpreter belongs to the system and refuses installs
        NoSuchPackage,     // the index has no package of that name
        NoSuchVersion, // the package exists, the release asked for does not (or not for this Python)
        NoConnection,  // the index could not be reached
        NoPermission,  // pip may not write where the interpreter keeps its packages
        NoBuildTools,  // the package was found, the tools its build needs were not
        OutsideEnvironment, // a removal left a package of the system's own Python in place;
                            // pip ends such a run with code 0
        Other,              // none of the above: pip's own last line tells
    };
    Kind kind = Other;
    QString lastLine; // pip's last non-empty line, trimmed; may be empty

    // The Turkish sentence for the learner: what happened and what to do. For Other it
    // does not hold pip's line; the caller shows or prints that beside it.
    QString sentence() const;
};

PipFailure readPipFailure(const QString &pipOutput);

// Whether pip, ending a removal with code 0, left the package installed.
bool removalLeftPackage(const QString &pipOutput);

// The last non-empty line of a text, trimmed.
QString lastNonEmptyLine(const QString &text);

} // namespace kelva::packages
