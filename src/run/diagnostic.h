#pragma once

#include "core/finding.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kelva::run {

// The run's findings are the program's one findings type. Run-time records use -1 for
// every place they do not know.
using Position = core::Position;
using Range = core::Range;
using Severity = core::Severity;
using Diagnostic = core::Finding;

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
    d.source = core::FindingSource::Traceback;
    d.file = QStringLiteral(" ");
    d.severity = Severity::Error;
    d.message = QStringLiteral(" ");
    d.rule = QStringLiteral(" ");
    return d;
}

} // namespace kelva::run
