#pragma once

#include "run/errorgridlog.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kelva::core {
class AfterFrame;
}

namespace kelva::config {
class Settings;
}
namespace kelva::editor {
class CodeEditor;
}

namespace kelva::mainwindow {

// The machine id (the network node number's low 40 bits), shared with the error log.
qint64 generate_system_id();

// The usage log of one program start: one JSON array file, one record per learner action
// (keys, pastes, drops, completions, ribbon commands, opened files, runs, errors), and,
// while a started exam is open, the same record appended to that exam's log as well.
// The window owns it; the log asks its two sources for the current editor (whose size
// every record carries; no editor, no record) and the log of the exam under way. GUI
// thread only.
class UsageLog : public run::UsageLog
{
public:
    struct Sources
    {
        std::function<editor::CodeEditor *()> currentEditor;
        // The log of the open exam once it is started, none while no exam is.
        std::function<std::optional<QString>()> examLog;
    };

    // Names this start's log file (see initialize_log).
    UsageLog(const config::Settings &settings, Sources sources);
    // Writes the records still waiting.
    ~UsageLog() override;

    // This start's log file; it exists once the first record is written.
    QString path() const { return m_path; }

    // One usage record. `filestr`: the empty text means "not passed" (no `file` key);
    // std::nullopt is "no value" and writes `file` as null. `errorGridInfo`: the
    // `hata listesi` object, or std::nullopt for none. Only a record with `examCopy`
    // (the window's own actions) reaches the exam log.
    //
    // Never throws: a record that cannot be written is dropped with one line on standard
    // output, so the key press, paste or command that logged still takes effect.
    void logfunc(const QString &action, const std::optional<QString> &filestr = QString(),
                 const std::optional<nlohmann::ordered_json> &errorGridInfo = std::nullopt,
                 bool examCopy = false);

    // The record of a key press in the window's editor, as logfunc writes it with
    // `examCopy`: put together now (its time and the editor's counts) and written once the
    // window has drawn what the key changed, so that the key's text reaches the screen
    // first. Records keep their order: one logged meanwhile is written after it.
    void logKey(const QString &action);

    // Writes the key records still waiting now.
    void writeWaiting();

    // As the diagnostics write their records.
    void logfunc(const QString &action, const QString &filestr,
                 const std::optional<nlohmann::ordered_json> &errorGridInfo,
                 bool fromMainWindow) override
    {
        logfunc(action, std::optional<QString>(filestr), errorGridInfo, fromMainWindow);
    }

private:
    // This start's log file: folder from the settings' log folder, file from the machine
    // id and the start time. Creates the folder (failures ignored).
    QString initialize_log() const;

    // What a record takes from the moment it is logged.
    struct Moment
    {
        qint64 msecs; // since the epoch
        int totalchars;
        int totallines;
    };
    std::optional<Moment> momentNow() const;
    void write(const QString &action, const Moment &moment, const std::optional<QString> &filestr,
               const std::optional<nlohmann::ordered_json> &errorGridInfo, bool examCopy);

    const config::Settings &m_settings;
    Sources m_sources;
    QString m_path;
    struct Waiting
    {
        QString action;
        Moment moment;
    };
    std::deque<Waiting> m_waiting;
    // Writes the waiting records once the window has drawn.
    std::unique_ptr<core::AfterFrame> m_writer;
};

namespace detail {

// "%Y-%m-%dT%H:%M:%S.%f" cut to milliseconds, truncated.
QString recordTime(const QDateTime &time);
// "%Y_%m_%d-%H_%M_%S.%f" cut to milliseconds, truncated: the log file names' time.
QString fileTime(const QDateTime &time);

// The first five keys of a record, in order.
nlohmann::ordered_json buildRecord(qint64 machineId, const QString &time, const QString &action,
                                   int totalchars, int totallines);

// Appends one serialised record to a log holding a JSON array, keeping it valid JSON:
// a missing or empty file, or one holding only "[" (and a line feed), gets "[", the
// record and "]"; a file ending in "]" loses that byte and gets ",\n", the record and
// "]". A file that ends in anything else is not ours to cut: it is moved aside (to
// its name plus ".damaged") and a fresh array is started. Returns false with `error`
// set when the file cannot be read or written.
bool appendRecord(const QString &path, const std::string &record, QString *error);

} // namespace detail

} // namespace kelva::mainwindow
