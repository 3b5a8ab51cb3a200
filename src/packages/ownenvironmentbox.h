#pragma once

#include <QString>

namespace kelva::config {
class Settings;
}

namespace kelva::packages {

// The one question asked before Kelva makes its own Python environment for an
// interpreter that the operating system manages (see packages::OwnEnvironment): where it
// goes and that programs will then run in it. True on "Evet". Modal; GUI thread.
bool askForOwnEnvironment(const config::Settings &settings);

// The failure box of a make that did not succeed: the heading and `reason`.
void tellOwnEnvironmentFailed(const config::Settings &settings, const QString &reason);

} // namespace kelva::packages
