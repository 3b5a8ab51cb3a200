#pragma once

#include <QString>

namespace kelva::files {

// The learner's box folder: "KelvaKutu" in the user's documents folder. Nothing keeps its
// path; every command finds it anew and creates it (with its parents) when nothing exists
// there yet. A file of that name counts as existing and is left alone.
//
// The helper programs are started directly, never through a shell. GUI thread only.

// The documents folder as `xdg-user-dir DOCUMENTS` prints it, trimmed. Throws FileError
// when the program is missing, fails or does not answer within a few seconds.
QString documentsFolder();

// Creates `path` with every missing parent folder when nothing exists there.
// Throws FileError.
void ensureFolder(const QString &path);

// The box folder of the file dialogs. On Linux it lies in the documents folder of
// xdg-user-dir, else in Qt's documents folder, else in HOME; on Windows in the profile's
// Documents. When even that folder cannot be made, the learner is told and the home
// folder is given instead, so that a dialog can still open.
QString kelvaKutuFolder();

// Opens the box folder in the file manager: "xdg-open" (or "explorer" when the settings'
// system label is "windows") with the folder as its one argument, started detached.
// A failure prints one line "openLogFolder <text>" and opens nothing.
void openKelvaBox();

} // namespace kelva::files
