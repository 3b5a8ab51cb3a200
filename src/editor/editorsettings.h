#pragma once

#include <QString>

#include <optional>

namespace kelva::config {
class Settings;
}

namespace kelva::editor {

// What an editor reads of the settings when it is built. A size or tab width that is not
// a whole number falls back to its default (one printed line), so a hand-edited settings
// file never keeps the editor from being built.
struct EditorSettings
{
    int pointSize = 16;
    int tabWidth = 6;
    QString codeFont;
    QString helpFolder; // absolute, ending in "/"

    static EditorSettings read(const config::Settings &settings);
};

// The two switches of [OnK], read afresh for every key (the settings service reads the
// file again only when it changed). A missing switch counts as on, as in the defaults.
struct KeySwitches
{
    bool autoClose = true;
    bool statusBar = true;

    static KeySwitches current(const config::Settings &settings);
    // One switch each, for a key that needs only that one.
    static bool autoCloseOn(const config::Settings &settings);
    static bool positionOn(const config::Settings &settings);
};

// The help folder as the settings give it now (absolute, ending in "/").
QString currentHelpFolder(const config::Settings &settings);

// The terminal command of the recorded system, or nothing when the system or its
// [Terminal] entry is missing.
std::optional<QString> terminalCommand(const config::Settings &settings);

} // namespace kelva::editor
