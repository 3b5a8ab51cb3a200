#pragma once

#include "run/diagnostic.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <variant>
#include <vector>

namespace kelva::run {

// The main window's usage logger as the diagnostics see it.
class UsageLog
{
public:
    virtual ~UsageLog() = default;
    // Appends one usage record: `action`, the file when `filestr` is not empty, and
    // "hata listesi" when a grid is given. `fromMainWindow` lets the record reach the
    // exam log too.
    virtual void logfunc(const QString &action, const QString &filestr,
                         const std::optional<nlohmann::ordered_json> &errorGridInfo,
                         bool fromMainWindow) = 0;
};

// One line of the "hata listesi": a finding's message, file and line. The line is the
// 0-based number of a type-checker finding, or the text holding the traceback's 1-based
// number of a run-time error.
struct ErrorGridEntry
{
    QString message;
    QString file;
    std::variant<QString, int> satir;

    static ErrorGridEntry fromDiagnostic(const Diagnostic &d);
};

std::vector<ErrorGridEntry> gridEntries(const DiagnosticList &diagnostics);

// The ordered "hata listesi" map: hata_1, hata_2, ... in list order, each with mesaj
// (without straight quotes), dosya and satir in that order.
nlohmann::ordered_json errorGrid(const std::vector<ErrorGridEntry> &entries);

// Records the findings in the usage log as one "Hata" record. A logger failure prints one
// line and goes no further.
void errorgridlog(const std::vector<ErrorGridEntry> &entries, UsageLog &log);
void errorgridlog(const DiagnosticsMap &map, UsageLog &log);

} // namespace kelva::run
