#pragma once

#include <QString>

namespace kelva::files {

// The store of recently used files (at most `limit` entries) in a JSON file under the
// program folder. Building one touches no file.
class RecentManager
{
public:
    explicit RecentManager(const QString &jsonFile);

    // Records that `path` (shown as `name`) was just opened or saved.
    void addItem(const QString &name, const QString &path);

    int limit = 10;
    QString jsonFile;
};

} // namespace kelva::files
