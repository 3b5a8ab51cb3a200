#pragma once

#include "editor/changedbytes.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace kelva::editor {

// The outline of a program: one entry per line that begins a class or a function, keyed
// by its 1-based line number, in line order.
using Outline = std::vector<std::pair<int, QString>>;

// Lines split as Python's str.splitlines does, each stripped of white space at both ends;
// entries are the lines that then begin with "class " or "def ".
Outline outlineOf(const QString &text);

// The outline entry one line gives, or an empty text. `line` is the line's UTF-8 bytes,
// with or without its line end, holding none of Python's rarer line breaks.
QString outlineEntry(const char *line, int length);

// True when UTF-8 bytes hold a line break that Python counts and an editor does not
// (vertical tab, form feed, 0x1C to 0x1E, U+0085, U+2028, U+2029).
bool hasRareLineBreak(const char *bytes, int length);

// An outline kept up to date from the lines that changed. While the text holds a line
// break that only Python counts, the editor's lines are not Python's and every update
// reads the whole text instead.
class OutlineTracker
{
public:
    struct Source
    {
        int lineCount;
        std::function<int(std::size_t position)> lineAt;
        std::function<QByteArray(int line)> line; // one line's bytes
        std::function<QString()> wholeText;
    };

    const Outline &outline() const { return m_outline; }
    ChangedBytes &changes() { return m_changes; }

    // Brings the outline up to date; true when it changed.
    bool update(const Source &source);

private:
    void rebuild(const Source &source);

    Outline m_outline;
    ChangedBytes m_changes;
    int m_lineCount = 1; // lines of the text the outline was taken from
    bool m_rareBreaks = false;
    bool m_built = false;
};

} // namespace kelva::editor
