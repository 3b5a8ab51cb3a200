#pragma once

#include "run/diagnostic.h"

#include <QString>

#include <optional>
#include <stdexcept>

class QsciScintilla;

namespace kelva::run {

// A write to the error log that could not be completed.
class ErrorLogError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Writer of the error log Config/errors.db: one row per error the learner met. It keeps no
// connection; every write opens the file, makes sure the table exists, inserts with bound
// values only, commits and closes. Failures throw ErrorLogError; rows committed before a
// failure stay. Used on the GUI thread.
class error_outputs_to_db
{
public:
    error_outputs_to_db();                          // the program folder's Config/errors.db
    explicit error_outputs_to_db(const QString &programDir);

    QString databasePath() const;

    // A run-time error text without a position; an empty or absent text writes nothing.
    void writeNewLog(const std::optional<QString> &file,
                     const std::optional<QString> &errorMessage) const;
    // A translated run-time error.
    void writeCmdError(const std::optional<QString> &file, const QString &message, int startLine,
                       const QString &rule, const QString &indicatedText) const;
    // One row per type-checker finding, lines stored 1-based, with the source text of the
    // lines it covers taken from `editorText`. Each row is committed by itself.
    void writePyrightError(const DiagnosticList &diagnostics, const QString &editorText) const;
    void writePyrightError(const DiagnosticList &diagnostics, QsciScintilla *textPad) const;

    static qint64 generate_system_id();

private:
    QString m_parentdir;
};

// The local time as the log stores it: "YYYY-MM-DD HH:MM:SS.ffffff", without the fraction
// when the microseconds are 0.
QString logDateTimeNow();

} // namespace kelva::run
