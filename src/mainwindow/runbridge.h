#pragma once

namespace kelva::run {
class RunCommands;
}

namespace kelva::mainwindow {

class MainWindow;

// The window's Run command and tools (run, terminal, interpreter, flowchart, debugger),
// made on first use as a child of the window.
run::RunCommands &runCommandsOf(MainWindow &window);

} // namespace kelva::mainwindow
