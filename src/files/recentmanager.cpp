#include "files/recentmanager.h"

namespace kelva::files {

RecentManager::RecentManager(const QString &file)
    : jsonFile(file)
{
}

void RecentManager::addItem(const QString &name, const QString &path)
{
    // The store's file format and its list rows come with the recent-files work; until
    // then nothing is remembered.
    Q_UNUSED(name);
    Q_UNUSED(path);
}

} // namespace kelva::files
