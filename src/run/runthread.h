#pragma once

#include <QString>

namespace kelva::run {

// Runs one command line through the system shell (/bin/sh -c) in the current working
// folder, detached: the call returns at once, the window never waits for the shell, and
// nothing is left for the program to wait for when it quits. Output is not captured and
// the exit status is not looked at.
class RunThread
{
public:
    explicit RunThread(QString command)
        : command(std::move(command))
    {}

    const QString command;

    // False when the shell itself could not be started.
    bool start() const;
};

} // namespace kelva::run
