#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace kelva::mainwindow {

class MainWindow;

// The usage log: one JSON array file per program start, one record per learner action
// (keys, pastes, drops, completions, ribbon commands, opened files, runs, errors), and,
// while a started exam is open, the same record appended to that exam's log as well.
// Everything here runs on the GUI thread.

// Module state: the usage log of this start and the one main window through which the
// log reaches the current editor and the exam state.
QString file_to_write();
MainWindow *main_pointer();
void setMainPointer(MainWindow *window);

// The machine id (the network node number's low 40 bits), shared with the error log.
qint64 generate_system_id();

// Names this start's usage log (folder from the settings' log folder, file from the
// machine id and the start time), creates its folder (failures ignored) and returns it.
QString initialize_log();

// One usage record. `filestr`: the empty text means "not passed" (no `file` key);
// std::nullopt is "no value" and writes `file` as null. `error_grid_info`: the
// `hata listesi` object, or std::nullopt for none. `parent` is the main window; only
// with it is the exam copy written.
//
// Never throws: a record that cannot be written is dropped with one line on standard
// output, so the key press, paste or command that logged still takes effect.
void logfunc(const QString &input_message,
             const std::optional<QString> &filestr = QString(),
             const std::optional<nlohmann::ordered_json> &error_grid_info = std::nullopt,
             MainWindow *parent = nullptr);

namespace detail {

// "%Y-%m-%dT%H:%M:%S.%f" cut to milliseconds, truncated.
QString recordTime(const QDateTime &time);
// "%Y_%m_%d-%H_%M_%S.%f" cut to milliseconds, truncated: the log file names' time.
QString fileTime(const QDateTime &time);

// The first five keys of a record, in order.
nlohmann::ordered_json buildRecord(qint64 machineId, const QString &time,
                                   const QString &action, int totalchars, int totallines);

// Appends one serialised record to a log holding a JSON array, keeping it valid JSON:
// a missing or empty file, or one holding only "[" (and a line feed), gets "[", the
// record and "]"; a file ending in "]" loses that byte and gets ",\n", the record and
// "]". A file that ends in anything else is not ours to cut: it is moved aside (to
// its name plus ".damaged") and a fresh array is started. Returns false with `error`
// set when the file cannot be read or written.
bool appendRecord(const QString &path, const std::string &record, QString *error);

} // namespace detail

} // namespace kelva::mainwindow
