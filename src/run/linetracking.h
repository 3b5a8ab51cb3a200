#pragma once

#include "run/diagnostic.h"

namespace kelva::run {

// One key press as line tracking sees it: the cursor before and after the key, and the
// editor's line count before and after.
struct LineEdit
{
    int line = 0;        // cursor line before the key
    int column = 0;      // cursor column before the key
    int lineAfter = 0;   // cursor line after the key
    int linesBefore = 0; // editor's line count before the key
    int linesAfter = 0;  // and after it
};

// Moves the stored records' lines in place after a key that inserted or joined lines.
// The amount comes from the change of the editor's line count, so Delete at a line end
// and keys over selections that span lines move records by the real number of lines.
// Returns how many records changed.
int trackLines(DiagnosticList &records, const LineEdit &edit);

} // namespace kelva::run
