#pragma once

// The settings tests' fixture: a program folder with the shipped settings, a window to
// open the dialogs from, and small readers of the settings file.

#include "config/configuration.h"
#include "settings/restart.h"
#include "support/fixturesettings.h"
#include "support/testenv.h"

#include <QByteArray>
#include <QCloseEvent>
#include <QFile>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace kelva::test {

// Stands for the main window: it records that it was asked to close and may refuse,
// as the real one does when the learner picks "Vazgeç" at a save prompt.
class OpenerWindow : public QWidget
{
public:
    bool refuseClose = false;
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closeRequests;
        if (refuseClose)
            event->ignore();
    }
};

// One stored value, read afresh from the settings file.
inline QString stored(const QString &section, const QString &key)
{
    return storedSetting(section, key);
}

// Stores one value the way a hand edit would: beside the service the dialog uses.
inline void store(const QString &section, const QString &key, const QString &value)
{
    storeSetting(section, key, value);
}

inline QByteArray settingsFile()
{
    QFile f(config::Configuration::getDir());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts the restarts asked for while it lives and keeps what the file held at that time.
class RestartRecorder
{
public:
    RestartRecorder()
    {
        settings::testing::setRestartSeam([this](const QString &) {
            ++count;
            fileAtRestart = settingsFile();
        });
    }
    ~RestartRecorder() { settings::testing::setRestartSeam({}); }
    int count = 0;
    QByteArray fileAtRestart;
};

} // namespace kelva::test
