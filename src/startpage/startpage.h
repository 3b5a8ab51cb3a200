#pragma once

#include <QDialog>
#include <QString>

namespace kelva::startpage {

class StartPageHost;

// The frameless start dialog shown over the hidden main window at start: example, new,
// open and skip. It shows itself centred from its constructor. When the program was
// given a file, it opens that file, shows the main window and hides itself; a path that
// names nothing shows "Dosya bulunamadı" and the start page stays.
class StartPage : public QDialog
{
    Q_OBJECT

public:
    // `arguments` are the command-line arguments left after Qt's own, the program name
    // first; `launchDir` is the folder the program was started from, against which a
    // relative path is tried first.
    StartPage(StartPageHost *mainWindow, const QStringList &arguments,
              const QString &launchDir = QString());

    // Where a command-line path is looked for: as given when absolute; otherwise in the
    // launch folder, then in the working folder. Empty when it names nothing.
    static QString resolvePath(const QString &argument, const QString &launchDir);

private:
    void choose(void (StartPageHost::*command)());
    void showMainWindow();

    StartPageHost *mainWindow;
};

} // namespace kelva::startpage
