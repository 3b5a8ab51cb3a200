/*
 * Works out, on plain values and without touching an editor, which line ranges to treat as one and
 * how a block of lines gains or loses its comment marks. mergeRanges sorts the ranges and repeats
 * mergeSelections until mergeTest finds no shared line. toggleBlock lets the first line decide the
 * direction for the whole block, then applies commentLine or uncommentLine to each line.
 */
#include "editor/commenting.h"

#include "core/pystr.h"

#include <algorithm>
#include <climits>

namespace kelva::editor {

namespace {

const QString CommentString = QStringLiteral("#");

QString pyLstrip(const QString &s)
{
    return core::pystr::lstrip(s);
}

bool isBlank(const QString &s)
{
    return pyLstrip(s).isEmpty();
}

} // namespace

bool mergeTest(const LineRanges &selections)
{
    for (std::size_t i = 1; i < selections.size(); ++i) {
        if (selections[i - 1].second == selections[i].first)
            return true;
    }
    return false;
}

// One pass joins neighbours in pairs; `skip` says that `previous` already went into the last
// joined range. (1,2), (2,3), (3,4) becomes (1,3), (3,4), and the next pass gives (1,4).
LineRanges mergeSelections(const LineRanges &selections)
{
    if (selections.size() < 2)
        return selections;
    LineRanges merged;
    bool skip = false;
    const std::size_t last = selections.size() - 1;
    for (std::size_t i = 1; i < selections.size(); ++i) {
        const LineRange &previous = selections[i - 1];
        const LineRange &current = selections[i];
        if (previous.second == current.first && !skip) {
            merged.emplace_back(previous.first, current.second);
            skip = true;
        } else {
            if (!skip)
                merged.push_back(previous);
            if (i == last)
                merged.push_back(current);
            skip = false;
        }
    }
    return merged;
}

// Sorting puts ranges that share a line side by side, the only place mergeTest looks. Each pass
// joins at least one pair, so the loop ends. (1,2) and (3,4) share no line and stay apart.
LineRanges mergeRanges(LineRanges selections)
{
    std::sort(selections.begin(), selections.end());
    while (mergeTest(selections))
        selections = mergeSelections(selections);
    return selections;
}

// Counts characters, not columns: a tab is 1.
int indentLevel(const QString &line)
{
    return line.size() - pyLstrip(line).size();
}

QString commentLine(const QString &line, int indentLevel)
{
    if (isBlank(line))
        return line;
    return line.left(indentLevel) + CommentString + line.mid(indentLevel);
}

// Takes off one mark only, so "##x" becomes "#x"; a line without a mark comes back unchanged.
QString uncommentLine(const QString &line)
{
    const int indent = indentLevel(line);
    if (!line.midRef(indent).startsWith(CommentString))
        return line;
    return line.left(indent) + line.mid(indent + CommentString.size());
}

bool startsWithComment(const QString &firstLine)
{
    return pyLstrip(firstLine).startsWith(CommentString);
}

QStringList toggleBlock(const QStringList &lines)
{
    QStringList out;
    out.reserve(lines.size());
    if (!lines.isEmpty() && startsWithComment(lines.first())) {
        for (const QString &line : lines)
            out.append(uncommentLine(line));
        return out;
    }
    // All marks go in the column of the shallowest line, which keeps the relative indentation:
    // with indents 4 and 8, the deeper line becomes 4 spaces, "#", 4 spaces and its text, and
    // uncommenting restores it.
    int minIndent = INT_MAX;
    for (const QString &line : lines)
        minIndent = std::min(minIndent, indentLevel(line));
    for (const QString &line : lines)
        out.append(commentLine(line, minIndent));
    return out;
}

} // namespace kelva::editor
