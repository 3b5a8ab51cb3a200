/*
 * Keeps a list of recently opened programs in a JSON file. No copy of the list is held between
 * calls: addItem and removeItem read the whole document, change it and write it back through a
 * temporary file. The helpers throw on a fault of the file, and the two public methods turn that
 * into a report or a message box and false, leaving the stored list as it was.
 */
#include "files/recentmanager.h"

#include "config/configuration.h"
#include "config/settings.h"
#include "core/jsonwriter.h"
#include "core/report.h"
#include "files/fileio.h"
#include "widgets/messagebox.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <optional>

namespace kelva::files {

using Json = nlohmann::ordered_json;

namespace {

// The "files" array must be there even when empty, as filesOf rejects a document without it.
const char EmptyList[] = "{\"files\": []}";

// The moment an "opendate" text records, in seconds; nothing for a text that is not in
// the stored form (such an entry sorts as the oldest). Fields may have one digit, as the
// form has always been read that way.
std::optional<qint64> stampOf(const Json &entry)
{
    const auto it = entry.find("opendate");
    // Unlike a malformed date, a missing one is an error: a single such entry makes addItem fail.
    if (it == entry.end())
        throw RecentError(QStringLiteral("an entry has no 'opendate'"));
    if (!it->is_string())
        return std::nullopt;
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s+(\\d{1,2}):(\\d{1,2}):(\\d{1,2})$"));
    const auto m = form.match(QString::fromStdString(it->get<std::string>()));
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.captured(6).toInt();
    // Seconds of 60 and 61 are accepted and count on into the next minute, so 12:00:60 sorts like
    // 12:01:00.
    if (!date.isValid() || hour > 23 || minute > 59 || second > 61)
        return std::nullopt;
    // A sort key without a time zone; only differences matter. 02:03:04 adds 7200 + 180 + 4 = 7384
    // to its day's value.
    return date.toJulianDay() * 86400 + hour * 3600 + minute * 60 + second;
}

// Newest first; entries of the same moment keep their order.
void sortNewestFirst(Json &files)
{
    // The entries are moved out of `files` while the keys are made. If stampOf throws midway,
    // `files` is left partly emptied, so the caller has to drop the document, as addItem does.
    std::vector<std::pair<std::optional<qint64>, Json>> keyed;
    keyed.reserve(files.size());
    for (auto &entry : files)
        keyed.emplace_back(stampOf(entry), std::move(entry));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        return a.first.value_or(std::numeric_limits<qint64>::min())
               > b.first.value_or(std::numeric_limits<qint64>::min());
    });
    files = Json::array();
    for (auto &pair : keyed)
        files.push_back(std::move(pair.second));
}

// The reference points into `doc` and lasts as long as it. sortNewestFirst assigns to the same
// array, so the reference stays good after sorting.
Json &filesOf(Json &doc)
{
    const auto it = doc.find("files");
    if (it == doc.end())
        throw RecentError(QStringLiteral("the list has no 'files'"));
    if (!it->is_array())
        throw RecentError(QStringLiteral("'files' is not a list"));
    return *it;
}

// The entry's path compared with `path`; an entry that is no object, or one without a
// path, is a fault of the file.
bool hasPath(const Json &entry, const std::string &path)
{
    if (!entry.is_object())
        throw RecentError(QStringLiteral("an entry of 'files' is not an object"));
    const auto it = entry.find("filepath");
    if (it == entry.end())
        throw RecentError(QStringLiteral("an entry has no 'filepath'"));
    // The paths must be equal character by character, so two spellings of one path are two
    // entries. A path that is not a string just does not match.
    return it->is_string() && it->get<std::string>() == path;
}

} // namespace

// The two parts are joined as they are; no separator is put between them.
RecentManager::RecentManager(const config::Settings &settings)
    : jsonFile(config::Configuration::getHomeDir() + settings.text(config::keys::recentJson))
{}

RecentManager::RecentManager(const QString &file)
    : jsonFile(file)
{}

void RecentManager::createRecentJson()
{
    try {
        writeFileAtomically(jsonFile, QByteArray(EmptyList));
    } catch (const FileError &e) {
        throw RecentError(e.text());
    }
}

Json RecentManager::readDocument() const
{
    QByteArray bytes;
    try {
        bytes = readProgramText(jsonFile).toUtf8();
    } catch (const FileError &e) {
        throw RecentError(e.text());
    }
    // readProgramText keeps a byte-order mark, and the JSON parser would skip it silently, so it
    // is refused here.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        throw RecentError(QStringLiteral("Unexpected UTF-8 BOM"));
    Json doc;
    try {
        doc = Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const nlohmann::json::exception &e) {
        throw RecentError(QString::fromUtf8(e.what()));
    }
    if (!doc.is_object())
        throw RecentError(QStringLiteral("the list is not a JSON object"));
    return doc;
}

void RecentManager::writeDocument(const Json &doc) const
{
    try {
        writeFileAtomically(jsonFile, QByteArray::fromStdString(core::dumpJsonAscii(doc)));
    } catch (const FileError &e) {
        throw RecentError(e.text());
    }
}

bool RecentManager::addItem(const QString &name, const QString &path)
{
    try {
        if (!QFileInfo::exists(jsonFile))
            createRecentJson();
        Json doc = readDocument();
        datetime = clock().toString(QLatin1String(DateFormat));
        const std::string stamp = datetime.toStdString();
        const std::string wanted = path.toStdString();

        Json &files = filesOf(doc);
        bool found = false;
        for (auto &entry : files) {
            // A known path gets a new date but keeps its stored file name; `name` is not used
            // then.
            if (hasPath(entry, wanted)) {
                entry["opendate"] = stamp;
                found = true;
                break;
            }
        }
        // Sorting before the size check puts the oldest entry, or one with an unreadable date,
        // last, where a full list drops it to make room.
        sortNewestFirst(files);
        if (!found) {
            if (files.size() >= static_cast<size_t>(limit))
                files.erase(files.end() - 1);
            Json entry = Json::object();
            entry["filename"] = name.toStdString();
            entry["filepath"] = wanted;
            entry["opendate"] = stamp;
            files.push_back(std::move(entry));
            // Moves the new entry up from the end. Entries with the same second stay ahead of it,
            // because the sort is stable.
            sortNewestFirst(files);
        }
        writeDocument(doc);
        return true;
    } catch (const std::exception &e) {
        core::reportFailure(lcFiles, "error", QString::fromUtf8(e.what()));
        return false;
    }
}

// Removing a path that is not in the list counts as success, and the list is written back without
// a change to its entries. A missing file is a failure here, while addItem would create it.
bool RecentManager::removeItem(const config::Settings &settings, const QString &path)
{
    try {
        Json doc = readDocument();
        Json &files = filesOf(doc);
        const std::string wanted = path.toStdString();
        for (auto it = files.begin(); it != files.end(); ++it) {
            if (hasPath(*it, wanted)) {
                files.erase(it);
                // Needed as well as quick: erasing invalidates the iterator.
                break;
            }
        }
        writeDocument(doc);
        return true;
    } catch (const std::exception &) {
        widgets::CustomizeMessageBox_Ok(
            settings, QStringLiteral("Listeden çıkarma işlemi gerçekleştirilemedi!"),
            QStringLiteral("critical"));
        return false;
    }
}

// Despite the name, no entry is checked for existence: the whole list is emptied once, while the
// setting still says "first".
void RecentManager::removeAllItemNotExist(config::Settings &settings)
{
    // The flag is read as the file holds it now: another store may have made the reset
    // since this one was built.
    settings.edit([this](config::Configuration &store) {
        if (store.config.get(QStringLiteral("PreferenceRecent"), QStringLiteral("prefrecent"))
            != QLatin1String("first"))
            return;
        try {
            // The list is reset before the setting changes, so if the reset fails, the setting
            // stays "first" and the next call tries again.
            createRecentJson();
            store.updateConfig(QStringLiteral("PreferenceRecent"), QStringLiteral("prefrecent"),
                               QStringLiteral("second"));
        } catch (const std::exception &e) {
            core::reportFailure(lcFiles, "error", QString::fromUtf8(e.what()));
        }
    });
}

} // namespace kelva::files
