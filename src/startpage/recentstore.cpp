/*
 * Rewrites the JSON list of recent files named by RecentManager's jsonFile: empties it or takes
 * one path out. Every write goes through writeStore, which throws on failure;
 * removeAllItemNotExist and removeItem catch that, while createRecentJson passes it to its caller.
 */
#include "startpage/recentstore.h"

#include "config/configuration.h"
#include "core/jsonwriter.h"
#include "files/recentmanager.h"
#include "widgets/messagebox.h"

#include <QFile>
#include <QSaveFile>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace kelva::startpage {

namespace {

using Json = nlohmann::ordered_json;

void writeStore(const QString &path, const Json &store)
{
    const std::string text = core::dumpJsonAscii(store);
    // QSaveFile replaces the target only in commit(), so a failed write leaves the old list in
    // place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(text.data(), qint64(text.size())) != qint64(text.size())
        || !file.commit())
        throw std::runtime_error(
            QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
}

Json emptyStore()
{
    return Json{{"files", Json::array()}};
}

} // namespace

// Looks at no paths: it empties the whole list when the preference is "first".
void removeAllItemNotExist(const files::RecentManager &rm)
{
    try {
        config::Configuration c;
        if (c.getParam(QStringLiteral("PreferenceRecent"), QStringLiteral("prefrecent"))
            != QLatin1String("first"))
            return;
        writeStore(rm.jsonFile, emptyStore());
        // Saved after the store, so a failed write leaves "first" and the next call tries again.
        c.updateConfig(QStringLiteral("PreferenceRecent"), QStringLiteral("prefrecent"),
                       QStringLiteral("second"));
    } catch (const std::exception &e) {
        std::printf("error: %s\n", e.what());
        std::fflush(stdout);
    }
}

void createRecentJson(const files::RecentManager &rm)
{
    writeStore(rm.jsonFile, emptyStore());
}

bool removeItem(const files::RecentManager &rm, const QString &filePath)
{
    try {
        QFile file(rm.jsonFile);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        Json store = Json::parse(file.readAll().toStdString());
        file.close();
        // at() throws when "files" is missing, which ends in the message box and false.
        Json &entries = store.at("files");
        const std::string wanted = filePath.toStdString();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->is_object() && it->contains("filepath") && (*it)["filepath"] == wanted) {
                // erase() invalidates the iterator, so the loop stops at the first match. A path
                // not in the list still gives true.
                entries.erase(it);
                break;
            }
        }
        writeStore(rm.jsonFile, store);
        return true;
    } catch (const std::exception &e) {
        std::printf("error: %s\n", e.what());
        std::fflush(stdout);
    }
    widgets::CustomizeMessageBox_Ok(
        QStringLiteral("Listeden çıkarma işlemi gerçekleştirilemedi!"), QStringLiteral("critical"));
    return false;
}

} // namespace kelva::startpage
