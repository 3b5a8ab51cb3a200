#pragma once

#include <QString>

#include <optional>

namespace kelva::editor {

// What an editor reads of the settings when it is built. A size or tab width that is not
// a whole number falls back to 16 or 6 (one printed line), so a hand-edited settings file
// never keeps the editor from being built.
struct EditorSettings
{
    int pointSize = 16;
    int tabWidth = 6;
    QString codeFont;
    QString helpFolder; // absolute, ending in "/"

    static EditorSettings read();
};

// The two switches of [OnK], read afresh for every key. The settings file is parsed again
// only when its modification time or size changed, so an edit still takes effect with the
// next key without disk reads on every key. A missing switch counts as on, as in the
// defaults.
struct KeySwitches
{
    bool autoClose = true;
    bool statusBar = true;

    static KeySwitches current();
};

// The help folder as a fresh settings store gives it (absolute, ending in "/").
QString currentHelpFolder();

// The terminal command of the recorded system, or nothing when the system or its
// [Terminal] entry is missing.
std::optional<QString> terminalCommand();

} // namespace kelva::editor
