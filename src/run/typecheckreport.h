#pragma once

#include "run/diagnostic.h"

#include <QString>

#include <stdexcept>

namespace kelva::run {

// A type-checker report that cannot be read.
class TypeCheckError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The shipped type checker's wording, turned into the texts the console, the suggester
// and the chat assistant match on: its Turkish messages for an unclosed parenthesis and
// the two indentation faults, and the narrow rules it now reports where the general
// type-issue rule stood before. Other records stay as they are.
void normaliseTypeCheckRecord(Diagnostic &record);

// Reads the JSON report as the type checker prints it: every "generalD" is first turned
// into "d" (so the findings stand under "diagnostics"), then the summary's error count and
// the records are taken and normalised. Throws TypeCheckError.
DiagnosticsMap parseTypeCheckReport(QString report);

} // namespace kelva::run
