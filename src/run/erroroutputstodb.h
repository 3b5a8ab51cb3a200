#pragma once

#include "run/diagnostic.h"

#include <QString>
#include <QThreadPool>
#include <QVariant>

#include <functional>
#include <optional>
#include <stdexcept>

namespace kelva::run {

// A write to the error log that could not be completed.
class ErrorLogError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The eight values the log reads from one finding, in its column order: file, severity,
// message, start line, start character, end line, end character and rule. Lines are
// 0-based, as the finding holds them.
struct LogValues
{
    QString file;
    QString severity;
    QString message;
    int startLine = -1;
    int startChar = -1;
    int endLine = -1;
    int endChar = -1;
    std::optional<QString> rule;
};

// A whole type-checker report for writeLog: `time` in milliseconds since the epoch, as a
// number or as decimal text, and its findings.
struct LogReport
{
    QVariant time;
    DiagnosticList diagnostics;
};

// Writer of the error log Config/errors.db: one row per error the learner met. It keeps no
// connection; every write opens the file, makes sure the table exists, inserts with bound
// values only, commits and closes. Failures throw ErrorLogError; rows committed before a
// failure stay. The run's writes go through an ErrorLogWriter, off the GUI thread.
class error_outputs_to_db
{
public:
    error_outputs_to_db(); // the program folder's Config/errors.db
    explicit error_outputs_to_db(const QString &programDir);

    QString databasePath() const;

    // A run-time error text without a position; an empty or absent text writes nothing.
    void writeNewLog(const std::optional<QString> &file,
                     const std::optional<QString> &errorMessage) const;
    // A translated run-time error.
    void writeCmdError(const std::optional<QString> &file, const QString &message, int startLine,
                       const QString &rule, const QString &indicatedText) const;
    // One row per type-checker finding, lines stored 1-based, with the source text of the
    // lines it covers taken from `editorText`. Each row is committed by itself. A run-time
    // error among them is left out: the run stores it.
    void writePyrightError(const DiagnosticList &diagnostics, const QString &editorText) const;

    // A whole report in one transaction, every row carrying `systemId` and the report's
    // time: either all its rows are stored or none. A time that is not a number throws.
    void writeLog(qint64 systemId, const LogReport &data, const QString &editorText) const;
    static LogValues parseLog(const Diagnostic &diagnostics);
    // The editor's lines from the start line through the end line of `log`, each with its
    // line break; lines past the end of the text add nothing, and an end before the start
    // gives the empty text.
    static QString getText(const QString &editorText, const LogValues &log);

    static qint64 generate_system_id();

private:
    QString m_parentdir;
};

// Writes to the error log one after another on a thread of its own, so the learner never
// waits for the disk: a write lands in the log a moment after the error is on show. A
// write that fails is reported on the program's log; the rows of the others stay. Ending
// the writer waits for the writes given to it.
class ErrorLogWriter
{
public:
    explicit ErrorLogWriter(error_outputs_to_db log);
    ~ErrorLogWriter();
    ErrorLogWriter(const ErrorLogWriter &) = delete;
    ErrorLogWriter &operator=(const ErrorLogWriter &) = delete;

    // Runs `write` with the log after the writes given before it.
    void later(std::function<void(const error_outputs_to_db &)> write) const;
    // Returns once every write given so far is in the log (or has failed).
    void waitForWrites() const;

private:
    error_outputs_to_db m_log;
    mutable QThreadPool m_thread;
};

// The local time as the log stores it: "YYYY-MM-DD HH:MM:SS.ffffff", without the fraction
// when the microseconds are 0.
QString logDateTimeNow();
// The same form for a moment given in microseconds since the epoch.
QString logDateTime(qint64 microsSinceEpoch);

} // namespace kelva::run
