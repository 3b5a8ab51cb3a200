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
    // with the findings. Throws ConfigError(Write) when the file cannot be written.
    void writeIni();

    // The system label: from XDG_MENU_PREFIX, else from XDG_CURRENT_DESKTOP or
    // DESKTOP_SESSION, else "xterm". Never empty.
    static QString osEnvironment();
    // Writes the shipped settings (or the built-in defaults when there is no shipped copy)
    // with the findings and every readable key of the old file; keys that have no default
    // come from the old file or, failing that, from the shipped Config/kelva.dist.ini.
    void standartWrite();
    // The ";"-joined versions and the ";"-joined paths, in the same order.
    std::pair<QString, QString> findPythonVersion();
    // The first version number in the text ("3.10.12" in "Python 3.10.12\n"), or "".
    static QString getVersionFromString(const QString &str);

    // Time allowed to "which" and to each interpreter's "-V".
    int processTimeoutMs = 5000;

    std::unique_ptr<Configuration> c;
    QString systemName;
    QString installed_pythons_versions;
    QString installed_python_exes;

private:
    void updateSystem();
    void repairSystem();
};

} // namespace kelva::config
