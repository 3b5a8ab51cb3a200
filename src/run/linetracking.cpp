#include "run/linetracking.h"

#include <algorithm>

namespace kelva::run {

namespace {

// A line break typed at (L, C) that added `n` lines.
bool insertAt(Diagnostic &d, int L, int C, int n)
{
    int &S = d.range.start.line;
    int &E = d.range.end.line;
    int &EC = d.range.end.character;
    if (S > L) {
        S += n;
        E += n;
    } else if (S < L && L < E) {
        E += n;
    } else if (S == L && E == L) {
        if (C == 0) {
            S += n;
            E += n;
        } else if (C == EC) {
            return false;
        } else {
            E += n;
            EC -= C;
        }
    } else if (E == L && S < L) {
        if (C == 0) {
            E += n;
        } else if (C == EC) {
            return false;
        } else {
            E += n;
            EC -= C;
        }
    } else if (S == L && E > L) {
        if (C > 0)
            return false;
        S += n;
        E += n;
    } else {
        return false;
    }
    return true;
}

// Lines L - n + 1 .. L joined onto line L - n, with the cursor at column C of line L.
// For one line these are the removal rules; records inside a longer joined stretch end
// on the line that received it.
bool joinAt(Diagnostic &d, int L, int C, int n)
{
    int &S = d.range.start.line;
    int &E = d.range.end.line;
    const int top = L - n;
    if (S > L) {
        S -= n;
        E -= n;
    } else if (S == L) {
        if (C > 0)
            return false;
        S -= n;
        E -= n;
    } else if (S > top) {
        S = top;
        E = E >= L ? E - n : top;
    } else if (E >= L) {
        E -= n;
    } else if (E > top) {
        E = top;
    } else {
        return false;
    }
    return true;
}

} // namespace

int trackLines(DiagnosticList &records, const LineEdit &edit)
{
    const int delta = edit.linesAfter - edit.linesBefore;
    if (delta == 0)
        return 0;

    std::vector<bool> changed(records.size(), false);
    if (delta > 0) {
        for (size_t i = 0; i < records.size(); ++i)
            changed[i] = insertAt(records[i], edit.line, edit.column, delta);
    } else {
        // The last joined line: where the cursor was when it moved up (Backspace), or
        // the lines after the cursor when it stayed (Delete at a line end or over a
        // selection that ends below it).
        const int removed = -delta;
        const bool movedUp = edit.lineAfter < edit.line;
        const int L = movedUp ? edit.line : edit.line + removed;
        const int C = movedUp ? edit.column : 0;
        if (L - removed < 0)
            return 0;
        for (size_t i = 0; i < records.size(); ++i)
            changed[i] = joinAt(records[i], L, C, removed);
    }
    return static_cast<int>(std::count(changed.begin(), changed.end(), true));
}

} // namespace kelva::run
