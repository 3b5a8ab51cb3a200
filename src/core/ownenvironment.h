#pragma once

#include <QByteArray>

#include <string>
#include <vector>

namespace kelva::core {

// Sets a variable of the process environment that Kelva needs for its own windows (Qt's
// scaling, GL and web-engine settings), remembering what it was before Kelva first set it.
// Called at start-up, before any thread or child process exists.
void setOwnVariable(const char *name, const QByteArray &value);

// The environment for the programs the learner starts (their Run, the terminal, the
// interpreter): this process's own, with every variable set through setOwnVariable as it
// was when Kelva started (removed when it was not set then), and with a UTF-8 character
// type where the one asked for is missing or not UTF-8. Each entry is "NAME=value".
std::vector<std::string> learnerEnvironment();

} // namespace kelva::core
