#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kelva::mainwindow {

// Ends the program and starts it again: the running executable, without arguments, as a
// detached process, after the event loops have been told to quit. Used by the font reset
// and by the settings dialog's restart.
void restartProgram();

namespace testing {
// Replaces the quit and the new start of restartProgram (a quit would end every later
// event loop of a test at once); empty restores them.
void setRestartSeam(std::function<void(const QString &program)> start);
} // namespace testing

} // namespace kelva::mainwindow
