#pragma once

#include <QString>

class QWidget;

namespace kelva::config {
class Settings;
}

namespace kelva::startpage {

// What the start page asks of the main window. GUI thread only.
class StartPageHost
{
public:
    virtual ~StartPageHost() = default;

    // The window the page hands over to: shown when the page gives way.
    virtual QWidget *mainWidget() = 0;
    // Opens `path` in a new tab without a dialog (the command line, a recent row).
    virtual bool openPath(const QString &path) = 0;
    // A new empty program tab.
    virtual void newProgram() = 0;
    // Asks for a program to open, starting in the learner's box folder; `programFolder`
    // is the program's own folder, handed over as the command's second argument. True
    // when the main window may be shown (no exam forbids it).
    virtual bool openPrograms(const QString &programFolder) = 0;
    // Saves the example program under a chosen name and opens it; false when the
    // learner cancelled or it could not be written.
    virtual bool exampleProgram() = 0;
    // Opens the local help without blocking.
    virtual void showHelp() = 0;
    // The program's settings.
    virtual config::Settings &settings() = 0;
};

} // namespace kelva::startpage
