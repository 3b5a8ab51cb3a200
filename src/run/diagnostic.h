#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kelva::run {

// A place in a file: 0-based line and column. Run-time records use -1 for "unknown".
struct Position
{
    int line = -1;
    int character = -1;
};

struct Range
{
    Position start;
    Position end;
};

// One finding, from the type checker or from a run-time traceback. Every reader takes
// the values as they stand: line tracking moves the lines in place, and the console may
// rewrite the message while it fills its rows.
struct Diagnostic
{
    QString file;
    QString severity;
    QString message;
    Range range;
    std::optional<QString> rule; // absent when the type checker named no rule
};

using DiagnosticList = std::vector<Diagnostic>;

// Lists travel by reference: the controller's memory, its last map and the console's
// rows all hold the same list, so a change made through one holder is seen by all.
using DiagnosticListPtr = std::shared_ptr<DiagnosticList>;

inline DiagnosticListPtr makeDiagnosticList(DiagnosticList records = {})
{
    return std::make_shared<DiagnosticList>(std::move(records));
}

// A report: its list of findings, and for the type checker the error count of its summary.
struct DiagnosticsMap
{
    DiagnosticListPtr diagnostics = makeDiagnosticList();
    std::optional<int> errorCount;
};

// The starting shape of a run-time record: blanks for the texts and -1 for every place.
inline Diagnostic runtimeRecordTemplate()
{
    Diagnostic d;
    d.file = QStringLiteral(" ");
    d.severity = QStringLiteral("error");
    d.message = QStringLiteral(" ");
    d.rule = QStringLiteral(" ");
    return d;
}

} // namespace kelva::run
