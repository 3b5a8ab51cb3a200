#pragma once

#include <QString>

class QWidget;

namespace kelva::startpage {

// What the start page asks of the main window. GUI thread only.
class StartPageHost
{
public:
    virtual ~StartPageHost() = default;

    virtual QWidget *mainWidget() = 0;
    // Opens `path` in a new tab without a dialog; false when nothing was opened.
    virtual bool openPath(const QString &path) = 0;
    virtual void newProgram() = 0;
    virtual void openPrograms() = 0;
    virtual void exampleProgram() = 0;
};

} // namespace kelva::startpage
