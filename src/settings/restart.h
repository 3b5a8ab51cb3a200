#pragma once

#include <QString>

#include <functional>

namespace kelva::settings {

// Ends the program and starts it again: the event loops are told to quit, then the
// running executable is started, detached and without arguments. The running executable
// is named by its own path, so the copy that restarts is always the one that was running.
// Whatever must be saved has to be written before this is called. GUI thread.
void restartProgram();

namespace testing {
// Replaces the quit and the new start of restartProgram (a quit would end every later
// event loop of a test at once); empty restores them.
void setRestartSeam(std::function<void(const QString &program)> start);
} // namespace testing

} // namespace kelva::settings
