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

// Line L joined to the line above it, with the cursor at column C of line L.
bool joinAt(Diagnostic &d, int L, int C)
{
    int &S = d.range.start.line;
    int &E = d.range.end.line;
    if (S > L) {
        --S;
        --E;
    } else if (S < L && L <= E) {
        --E;
    } else if (S == L) {
        if (C > 0)
            return false;
        --S;
        --E;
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
        int L = movedUp ? edit.line : edit.line + removed;
        int C = movedUp ? edit.column : 0;
        for (int step = 0; step < removed && L >= 1; ++step, --L, C = 0)
            for (size_t i = 0; i < records.size(); ++i)
                if (joinAt(records[i], L, C))
                    changed[i] = true;
    }
    return static_cast<int>(std::count(changed.begin(), changed.end(), true));
}

} // namespace kelva::run
