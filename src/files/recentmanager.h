#pragma once

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QString>

#include <functional>
#include <stdexcept>

namespace kelva::config {
class Settings;
}

namespace kelva::files {

// A failure of the recent-files store: the file could not be read, parsed or written,
// or it does not hold the expected form. The text is what the learner-facing callers print.
class RecentError : public std::runtime_error
{
public:
    explicit RecentError(const QString &text)
        : std::runtime_error(text.toStdString())
    {}
};

// The store of recently used files, Data/recents.json under the program folder.
//
// It keeps no list in memory: every call reads the whole file, changes it and writes it
// back atomically, so any number of stores (the window's, the start page's) share the one
// file. The file is one line of printable ASCII in the layout Python's json.dump gives:
// {"files": [{"filename": ..., "filepath": ..., "opendate": "dd/MM/yyyy HH:mm:ss"}, ...]},
// newest first; members the store does not know are kept in their place.
// Building a store touches no file. GUI thread only.
class RecentManager
{
public:
    // The store at the program folder plus [JsonFiles] recentjson.
    explicit RecentManager(const config::Settings &settings);
    explicit RecentManager(const QString &jsonFile);

    // Writes the empty list, replacing whatever the file held. Throws RecentError.
    void createRecentJson();

    // Records `path` (shown as `name`) as opened now: renews its entry when listed
    // (keeping its old name), else adds one at the top, dropping the last entry of a
    // list already holding `limit` or more. False after a failure, printed as
    // "error: ..."; the file is then left as it was.
    bool addItem(const QString &name, const QString &path);

    // Drops the first entry whose path is `path`; true when the file was rewritten (also
    // when nothing matched). A failure shows the critical box, in the font of `settings`,
    // and gives false.
    bool removeItem(const config::Settings &settings, const QString &path);

    // The one-time reset at the first start: while [PreferenceRecent] prefrecent is
    // exactly "first" (as the settings stand now), empties the list and sets the flag to
    // "second". Write failures are printed; a missing flag throws ConfigError.
    void removeAllItemNotExist(config::Settings &settings);

    // The parsed file, for the listings. Throws RecentError.
    nlohmann::ordered_json readDocument() const;

    int limit = 10;
    QString jsonFile;
    QString datetime; // the time stamp of the last addItem

    // The clock of the time stamps; tests replace it.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    static constexpr const char *DateFormat = "dd/MM/yyyy HH:mm:ss";

private:
    void writeDocument(const nlohmann::ordered_json &doc) const;
};

} // namespace kelva::files
