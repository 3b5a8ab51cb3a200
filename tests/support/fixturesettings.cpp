/*
 * Each store or read goes through a Configuration loaded afresh from disk, not through the
 * fixture's Settings object.
 */
#include "support/fixturesettings.h"

#include "config/configuration.h"
#include "config/settings.h"

namespace kelva::test {

FixtureSettings::FixtureSettings()
    : m_settings(std::make_unique<config::Settings>())
{}

// Defaulted here because unique_ptr can delete Settings only where its type is complete.
FixtureSettings::~FixtureSettings() = default;

void storeSetting(const QString &section, const QString &key, const QString &value)
{
    config::Configuration::fromDisk().updateConfig(section, key, value);
}

QString storedSetting(const QString &section, const QString &key)
{
    return config::Configuration::fromDisk().config.get(section, key);
}

} // namespace kelva::test
