/*
 * Reads settings values into plain structs and strings for the editor. Sizes go through a check
 * that replaces an unusable number with its default, while switches and texts are taken as the
 * settings give them. The help folder is put together in one function, which the full read and
 * outside callers share. Nothing is cached, so each call asks the settings object again.
 */
#include "editor/editorsettings.h"

#include "config/configuration.h"
#include "config/settings.h"
#include "core/report.h"

namespace kelva::editor {

using config::Key;
using config::Settings;
namespace keys = config::keys;

namespace {

// The stored whole number, or the key's default with one printed line.
int sizeSetting(const Settings &settings, const Key &key)
{
    // Tests whether a number is present, not its value: a stored 0 or negative number is returned
    // unchanged.
    if (const std::optional<int> value = settings.wholeNumber(key))
        return *value;
    const int fallback = settings.number(key);
    core::reportFailure(
        lcEditor, QStringLiteral("editor: [%1] %2 \"%3\" is not a whole number, using %4")
                      .arg(QLatin1String(key.section), QLatin1String(key.name), settings.text(key))
                      .arg(fallback));
    return fallback;
}

QString withSlash(QString folder)
{
    // An empty folder becomes "/", "help" becomes "help/", and "help/" stays as it is.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

EditorSettings EditorSettings::read(const Settings &settings)
{
    EditorSettings s;
    s.pointSize = sizeSetting(settings, keys::fontSize);
    s.tabWidth = sizeSetting(settings, keys::tab);
    s.codeFont = settings.text(keys::codeFont);
    s.helpFolder = currentHelpFolder(settings);
    return s;
}

KeySwitches KeySwitches::current(const Settings &settings)
{
    KeySwitches s;
    s.autoClose = autoCloseOn(settings);
    s.statusBar = positionOn(settings);
    return s;
}

bool KeySwitches::autoCloseOn(const Settings &settings)
{
    return settings.flag(keys::autoClose);
}

bool KeySwitches::positionOn(const Settings &settings)
{
    return settings.flag(keys::statusBar);
}

QString currentHelpFolder(const Settings &settings)
{
    return withSlash(config::Configuration::getHomeDir() + settings.text(keys::helpFolder));
}

std::optional<QString> terminalCommand(const Settings &settings)
{
    // A std::exception from the lookup becomes one printed line and an empty result, so callers
    // test the optional instead of catching.
    try {
        return settings.commandTemplate(config::Command::Terminal);
    } catch (const std::exception &e) {
        core::reportFailure(lcEditor, QStringLiteral("editor: no terminal command: ")
                                          + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

} // namespace kelva::editor
