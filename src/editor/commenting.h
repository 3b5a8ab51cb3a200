#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace kelva::editor {

// The text-only half of comment toggling; the editor half (selections, undo) lives in
// CodeEditor. Lines are handled in blocks of whole lines given as 0-based (from, to).
using LineRange = std::pair<int, int>;
using LineRanges = std::vector<LineRange>;

// True when some range ends on the line on which the next one begins.
bool mergeTest(const LineRanges &selections);

// One joining pass. A chain of touching ranges needs several passes; mergeRanges repeats
// them until mergeTest is false.
LineRanges mergeSelections(const LineRanges &selections);
LineRanges mergeRanges(LineRanges selections);

// Characters of leading white space (Python's white space, which is wider than
// QChar::isSpace).
int indentLevel(const QString &line);

// "#" after the first indentLevel characters of a line holding any non-blank character.
QString commentLine(const QString &line, int indentLevel);
// Drops the first "#" of a line whose text begins with it; other lines stay as they are.
QString uncommentLine(const QString &line);

// Whether a block is uncommented: its first line begins with "#" after its indentation.
bool startsWithComment(const QString &firstLine);

// The whole block: every line commented at the block's smallest indentation (blank lines
// counted), or uncommented, as the first line decides.
QStringList toggleBlock(const QStringList &lines);

} // namespace kelva::editor
