#pragma once

#include <QString>

namespace kelva::config {
class Settings;
}

namespace kelva::files {

// The learner's box folder: "KelvaKutu" in the user's documents folder. Nothing keeps its
// path; every command finds it anew and creates it (with its parents) when nothing exists
// there yet. A file of that name is left alone and counts as a folder that cannot be made.
//
// The helper programs are started directly, never through a shell. GUI thread only.

// The documents folder as `xdg-user-dir DOCUMENTS` prints it, trimmed. Throws FileError
// when the program is missing, fails or does not answer within a few seconds.
QString documentsFolder();

// Creates `path` with every missing parent folder when nothing exists there.
// Throws FileError.
void ensureFolder(const QString &path);

// Where the box folder lies, without creating it: on Linux in the documents folder of
// xdg-user-dir, else in Qt's documents folder, else in HOME; on Windows in the profile's
// Documents. No trailing "/".
QString boxFolderPath();

// The box folder, created with its parents when it does not exist yet. Throws FileError
// when it cannot be made or something that is not a folder stands in its place.
QString ensureBoxFolder();

// The one box folder of every caller (file dialogs, start page, cloud upload and
// download, exam answers): ensureBoxFolder(), and when that fails the learner is told
// (in a box in the font of `settings`) and the empty text is given, so that nothing is ever
// written outside KelvaKutu.
QString kelvaKutuFolder(const config::Settings &settings);

// Opens the box folder in the file manager: "xdg-open" (or "explorer" when the settings'
// system label is "windows") with the folder as its one argument, started detached.
// A failure prints one line "openLogFolder <text>" and opens nothing.
void openKelvaBox(const config::Settings &settings);

} // namespace kelva::files
