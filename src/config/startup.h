#pragma once

#include <QString>

namespace kelva::config {

// Everything the program must do before QApplication exists: makes the private folder
// for run output (exported as $KELVA_RUN_DIR for the command templates), makes the
// settings file readable (a leading byte-order mark is dropped; a file that cannot be
// read is moved aside to kelva.ini.bad, with one printed line), and records the desktop
// and the interpreters (detectos).
//
// Returns an empty text on success, else one message for the learner naming the
// settings file that could not be written; the program should show it and exit.
QString prepareAtStartup();

// The part of prepareAtStartup() that mends the settings file; true when it moved an
// unreadable file aside.
bool mendSettingsFile();

} // namespace kelva::config
