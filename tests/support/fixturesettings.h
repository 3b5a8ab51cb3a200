#pragma once

// The settings service for a test fixture, and writers and readers of the settings file
// beside it. A fixture holds the service through this class, so that it needs neither
// the service's header nor the store's: only the tests that read settings themselves
// include those, and a change to the service rebuilds only them.

#include <QString>

#include <memory>

namespace kelva::config {
class Settings;
}

namespace kelva::test {

class FixtureSettings
{
public:
    // Reads the settings file of the program folder in use, as the program's one service
    // does.
    FixtureSettings();
    ~FixtureSettings();
    FixtureSettings(const FixtureSettings &) = delete;
    FixtureSettings &operator=(const FixtureSettings &) = delete;

    config::Settings &operator*() const { return *m_settings; }
    // Stands for the service wherever one is handed on.
    operator config::Settings &() const { return *m_settings; }

private:
    std::unique_ptr<config::Settings> m_settings;
};

// Stores one value in the settings file beside every service, as a hand edit would.
void storeSetting(const QString &section, const QString &key, const QString &value);

// One value as the settings file holds it now, past every service's copy.
QString storedSetting(const QString &section, const QString &key);

} // namespace kelva::test
