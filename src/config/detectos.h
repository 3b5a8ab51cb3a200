#pragma once

#include "config/configuration.h"

#include <QString>

#include <memory>
#include <utility>

namespace kelva::config {

// Start-up detection of the desktop and of the Python 3 interpreters on PATH, recorded
// in section System of the settings file. Built once, before QApplication exists; its
// writeIni() is called once.
class detectos
{
public:
    // Detects, compares with what System holds, and writes only what changed. A readable
    // file that lacks System keys is repaired in place; a missing file gets the defaults
    // with the findings. Under "Otomatik Seç" an empty interpreter choice is filled with
    // the found one, as an update writes it. Throws ConfigError(Write) when the file
    // cannot be written.
    void writeIni();

    // The system label: from XDG_MENU_PREFIX, else from XDG_CURRENT_DESKTOP or
    // DESKTOP_SESSION, else "xterm". Never empty.
    static QString osEnvironment();
    // Writes the shipped settings (or the built-in defaults when there is no shipped copy)
    // with the findings and every readable key of the old file; keys that have no default
    // come from the old file or, failing that, from the shipped Config/kelva.dist.ini.
    // Under "Otomatik Seç" the interpreter choice is the found one, as an update writes it.
    void standartWrite();
    // The ";"-joined versions and the ";"-joined paths, in the same order.
    std::pair<QString, QString> findPythonVersion();
    // The first version number in the text ("3.10.12" in "Python 3.10.12\n"), or "".
    static QString getVersionFromString(const QString &str);

    // Kelva's own Python environment for the learner's packages, made when the machine's
    // interpreter refuses installs: $XDG_DATA_HOME/kelva/python (an absolute
    // XDG_DATA_HOME only), else ~/.local/share/kelva/python. The search lists its
    // interpreter after the ones on PATH while it answers "-V".
    static QString ownEnvironmentDir();
    static QString ownEnvironmentPython();

    // Time allowed to "which" and to each interpreter's "-V".
    int processTimeoutMs = 5000;

    std::unique_ptr<Configuration> c;
    QString systemName;
    QString installed_pythons_versions;
    QString installed_python_exes;

private:
    void updateSystem();
    bool choiceIsEmptyUnderAutomatic() const;
    void repairSystem();
};

} // namespace kelva::config
