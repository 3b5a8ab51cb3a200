#pragma once

#include <string>

namespace kelva::core {

// The program's own folder: where the executable lies (symlinks resolved), with a
// trailing "/". It is the home of every data path, and it is known before any
// QCoreApplication exists, so it is read from /proc/self/exe (once).
std::string programDir();

// Points programDir() at another folder, for tests that lay out their own program folder.
// An empty path restores the real one.
void setProgramDirForTests(const std::string &dir);

} // namespace kelva::core
