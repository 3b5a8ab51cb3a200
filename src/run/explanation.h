#pragma once

#include "run/diagnostic.h"
#include "run/errortexts.h"
#include "run/tracebacktranslator.h"

#include <QString>

#include <vector>

namespace kelva::run {

// Where the text of a shown row comes from.
enum class TextOrigin {
    Checker,          // the type checker's own words
    CheckerRewritten, // the type checker's finding, told in the learner's words
    RunExplained,     // the error-text table's explanation of the run's traceback
    RunUntranslated,  // the run's own last line, no explanation found
};

struct ExplainedRows
{
    DiagnosticList rows;
    std::vector<TextOrigin> origins; // one per row
    int runRow = -1;                 // the row that shows the run's error, -1 when none does
    QString runText;                 // the explanation that row shows, empty when untranslated
};

// Which text the learner reads after a run. `checkerRows` are the type checker's findings
// for the learner's file (possibly none), `runError` the run's error output (empty when
// the program stopped without one), `learnerFile` the program's path and `source` its
// text.
//
// Findings that are no fault when the program runs are left out. When the traceback is
// explained by the table, the checker's row for Python's line (for a syntax error the one
// it put on or before that line) shows the explanation on Python's line; without such a
// row the run's own row is made. Either way that row comes first: the learner and the
// assistant meet the run's own error before anything else. Where the table has only its
// general words for a syntax error and the checker's finding on the line names the fix,
// the finding's words are shown. After a syntax error, the rows the parser's recovery made
// (inside the broken statement, or on a later line that uses the name a broken definition
// was to bring) are left out; rows of other faults keep the checker's order, their texts
// told in learner Turkish where the rewrite table knows them. An unexplained traceback
// puts a checker row on its line first as it is, else it adds the untranslated row first.
// Touches nothing outside its arguments.
ExplainedRows explainRows(const DiagnosticList &checkerRows, const QString &runError,
                          const QString &learnerFile, const QString &source,
                          const RuntimeErrorTexts &texts);

// A run's error output as the console shows it and the error log stores it.
struct RunErrorReading
{
    TracebackReport report; // the traceback read; its record names the learner's file
    DiagnosticListPtr rows; // the console's rows
};

// Reads the run's error output `message` of the program `learnerFile` (text `source`):
// the traceback translated and, unless it is the closing of a turtle window (its record
// alone), explained together with `checkerRows`, the type checker's findings on show
// (possibly none). When the explanation tells the run's error in other words than the
// translation, the error log and the shown text take the explanation's. Touches nothing
// outside its arguments.
RunErrorReading readRunError(const QString &message, const QString &learnerFile,
                             const QString &source, const DiagnosticList &checkerRows,
                             const RuntimeErrorTexts &texts,
                             const EnglishTemplateLookup &englishTemplate);

} // namespace kelva::run
