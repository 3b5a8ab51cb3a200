#pragma once

#include <QString>

namespace kelva::files {
class RecentManager;
}

namespace kelva::startpage {

// The changes the start page makes to the recent-files store (the file at
// RecentManager::jsonFile): {"files": [{"filename", "filepath", "opendate"}, ...]} on
// one line, with Python's separators and every non-ASCII character escaped. Each write
// replaces the file atomically. GUI thread.

// The first-run reset: when [PreferenceRecent] prefrecent reads "first", empties the
// store and sets the flag to "second". A failure, a missing flag included, is printed as
// "error: ..." and start-up goes on.
void removeAllItemNotExist(const files::RecentManager &rm);

// Writes an empty store, creating or replacing the file. Throws std::runtime_error.
void createRecentJson(const files::RecentManager &rm);

// Removes the first entry whose filepath equals `filePath` (only that one) and writes the
// store back, keeping every other entry and member as it was. On failure shows the
// critical box "Listeden çıkarma işlemi gerçekleştirilemedi!" and returns false.
bool removeItem(const files::RecentManager &rm, const QString &filePath);

} // namespace kelva::startpage
