#pragma once

#include "run/diagnostic.h"

#include <QString>

#include <optional>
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

// The normalised message of an unclosed parenthesis; its record shows a line of the
// run's traceback.
const QString &unclosedParenthesisText();

// A type-checker finding told in the learner's words, with its names and values filled
// in: the faults beginners meet (unknown names, operators and calls on the wrong types,
// missing attributes and arguments, unclosed brackets, stray characters...). `source`
// is the program's text, which names the name a misspelt one stands for. Nothing for a
// Turkish finding the table does not know, and for the two indentation findings whose words
// the assistant matches on; a finding in English that no row knows gets a general Turkish
// text.
std::optional<QString> learnerCheckerText(const Diagnostic &record, const QString &source);

// A finding that is no fault when the program runs (a star import from a library, a
// backslash in a text that stands for itself): never shown, never counted as an error.
bool harmlessWhenRun(const Diagnostic &record);

// True when the finding's learner text names the fix of its line, where a run's error
// explained only in general words tells less.
bool namesTheFix(const Diagnostic &record, const QString &source);

// Reads the JSON report as the type checker prints it: every "generalD" is first turned
// into "d" (so the findings stand under "diagnostics"), then the summary's error count and
// the records are taken and normalised; findings harmless when run are left out and not
// counted. Throws TypeCheckError.
DiagnosticsMap parseTypeCheckReport(QString report);

} // namespace kelva::run
