#pragma once

#include "config/inidocument.h"

#include <QString>
#include <QStringList>

namespace kelva::config {

// What the start-up work came to.
struct StartupOutcome
{
    // Empty on success, else one Turkish message for the learner naming the settings file
    // that could not be read or written; the program shows it and exits.
    QString problem;
    // Whether the settings file had to be mended (the window then says so in its status
    // bar).
    bool repaired = false;
    // What went wrong or was mended on the way, one line each for the failure log, in the
    // order it happened; the caller reports them under the program's own area.
    QStringList failures;
};

// Everything the program must do before QApplication exists: makes the private folder
// for run output (exported as $KELVA_RUN_DIR for the command templates), mends the
// settings file (mendSettingsFile) and records the desktop and the interpreters
// (detectos). Prints nothing.
StartupOutcome prepareAtStartup();

// The settings as shipped: Config/kelva.dist.ini beside the program (its Run templates
// capture the run's errors and use the selected interpreter), or the built-in defaults
// (the same file as it was built in) when there is no readable shipped copy or it lacks
// a section or key the program needs.
IniDocument pristineSettings();

// `base` with every key of `learner` that `base` also has taken from `learner` (unless its
// value holds a lone "%", which no getter could read), in base's order; keys and
// sections only the learner has follow, in the learner's order.
IniDocument mergeSettings(const IniDocument &base, const IniDocument &learner);

// What is kept of a damaged file: `base`'s sections and keys with the learner's values
// as mergeSettings takes them and, when `ownKeys`, the learner's own further keys in
// those sections. Sections that `base` lacks are dropped.
IniDocument salvageSettings(const IniDocument &base, const IniDocument &learner, bool ownKeys);

// How the settings file was found at start.
enum class SettingsState { Sound, Mended, Rebuilt };

struct SettingsMend
{
    SettingsState state = SettingsState::Sound;
    // One line for the failure log when anything was changed (what and where, never what
    // the file held), else empty.
    QString report;
};

// Makes the settings file whole. A file that is complete and readable is left as it is
// (a leading byte-order mark is dropped). One that lacks sections or keys gets them from
// pristineSettings(); one that is empty, cannot be opened, breaks the reading rules or is
// larger than MaxSettingsBytes is moved aside to kelva.ini.bad and rebuilt from
// pristineSettings() with what salvageSettings keeps of it (of an oversized file only
// its first MaxSettingsBytes are read, and only the keys the shipped file has). A missing file is left to the detection's first-start
// write. Prints nothing: what was changed is told in the result's report. Throws
// ConfigError(Read) when the path is not a file (a folder, say) and ConfigError(Write) when
// the result cannot be written.
SettingsMend mendSettingsFile();

} // namespace kelva::config
