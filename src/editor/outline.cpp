/*
 * Finds the lines that begin a class or function and keeps that list current as the text changes.
 * The tracker rescans a small window around the changed lines, splices the new entries over the
 * old and renumbers those after. It reads the whole text on the first update, when everything is
 * marked changed, or when the window cannot be trusted to match the old lines.
 */
#include "editor/outline.h"

#include "core/pystr.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace kelva::editor {

namespace {

bool beginsDefinition(const QString &stripped)
{
    // The space after each word keeps out names such as "classes" or "default".
    return stripped.startsWith(QLatin1String("class "))
           || stripped.startsWith(QLatin1String("def "));
}

// A line end other than LF and CR: splitlines() breaks there, the editor does not.
bool isRareBreak(QChar ch)
{
    return ch != QLatin1Char('\n') && ch != QLatin1Char('\r')
           && core::pystr::isLineBreak(ch.unicode());
}

bool hasRareLineBreak(const QString &text)
{
    return std::any_of(text.begin(), text.end(), isRareBreak);
}

bool contains(const char *bytes, int length, const char *word)
{
    const int n = int(std::strlen(word));
    // end lies one past the last start at which the whole word still fits, so memcmp stays within
    // the bytes.
    for (const char *p = bytes, *end = bytes + length - n + 1; p < end; ++p) {
        p = static_cast<const char *>(std::memchr(p, word[0], std::size_t(end - p)));
        if (!p)
            return false;
        if (std::memcmp(p, word, std::size_t(n)) == 0)
            return true;
    }
    return false;
}

} // namespace

Outline outlineOf(const QString &text)
{
    Outline outline;
    const QStringList lines = core::pystr::splitlines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = core::pystr::strip(lines.at(i));
        // The index counts from 0 and entries from 1: an indented "def f(self):" at index 4 is
        // stored stripped under 5.
        if (beginsDefinition(line))
            outline.emplace_back(i + 1, line);
    }
    return outline;
}

QString outlineEntry(const char *line, int length)
{
    // Stripping cannot make either word appear: most lines are passed over on their bytes.
    if (!contains(line, length, "def ") && !contains(line, length, "class "))
        return {};
    const QString stripped = core::pystr::strip(QString::fromUtf8(line, length));
    return beginsDefinition(stripped) ? stripped : QString();
}

bool hasRareLineBreak(const char *bytes, int length)
{
    for (int i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // These values cannot turn up inside a longer UTF-8 sequence, whose bytes are all 0x80 or
        // above.
        if (b == 0x0b || b == 0x0c || b == 0x1c || b == 0x1d || b == 0x1e)
            return true;
        if (b == 0xc2 && i + 1 < length && static_cast<unsigned char>(bytes[i + 1]) == 0x85)
            return true;
        if (b == 0xe2 && i + 2 < length && static_cast<unsigned char>(bytes[i + 1]) == 0x80
            && (static_cast<unsigned char>(bytes[i + 2]) == 0xa8
                || static_cast<unsigned char>(bytes[i + 2]) == 0xa9))
            return true;
    }
    return false;
}

void OutlineTracker::rebuild(const Source &source)
{
    const QString text = source.wholeText();
    m_outline = outlineOf(text);
    m_rareBreaks = hasRareLineBreak(text);
    m_lineCount = source.lineCount;
    m_built = true;
    m_changes.reset();
}

bool OutlineTracker::update(const Source &source)
{
    const int lineCount = source.lineCount;
    auto rebuilt = [&] {
        // Moved out first, as rebuild overwrites the outline it is compared with.
        Outline before = std::move(m_outline);
        rebuild(source);
        return before != m_outline;
    };
    if (!m_built || m_rareBreaks || m_changes.all())
        return rebuilt();
    if (m_changes.clean())
        return false;

    // The changed lines and one on either side: a line break put between "\r" and "\n",
    // or taken from between them, changes where the lines next to it end. Every line
    // count change lies in between.
    const int from = std::max(source.lineAt(m_changes.from()) - 1, 0);
    const int to = std::min(source.lineAt(m_changes.to()) + 1, lineCount - 1);
    // The window's last line in the old numbering: when 10 lines have grown to 12 and to is 6,
    // this is 4.
    const int oldTo = to - (lineCount - m_lineCount);
    m_changes.reset();
    // oldTo equal to from - 1 is an empty old window and can still be spliced; anything lower
    // cannot.
    if (oldTo < from - 1)
        return rebuilt();
    m_lineCount = lineCount;

    Outline fresh;
    for (int line = from; line <= to; ++line) {
        const QByteArray bytes = source.line(line);
        if (hasRareLineBreak(bytes.constData(), bytes.size())) {
            m_changes.everything();
            // The rebuild records the break, so later updates read the whole text until it is
            // gone.
            return rebuilt();
        }
        QString entry = outlineEntry(bytes.constData(), bytes.size());
        if (!entry.isEmpty())
            fresh.emplace_back(line + 1, std::move(entry));
    }
    const auto byLine = [](const std::pair<int, QString> &entry, int line) {
        return entry.first < line;
    };
    const auto first = std::lower_bound(m_outline.begin(), m_outline.end(), from + 1, byLine);
    // Keys count from 1, hence + 2 for a bound past the old window. With from = 2, to = 6 and
    // oldTo = 4, keys 3 to 5 are replaced and those from 6 on move by 2.
    const auto last = std::lower_bound(first, m_outline.end(), oldTo + 2, byLine);
    const int shift = to - oldTo;

    bool changed = !std::equal(first, last, fresh.begin(), fresh.end());
    if (shift != 0 && last != m_outline.end()) {
        changed = true;
        // Has to run before the erase below, which invalidates last.
        for (auto it = last; it != m_outline.end(); ++it)
            it->first += shift;
    }
    if (!changed)
        return false;
    const auto at = m_outline.erase(first, last);
    m_outline.insert(at, std::make_move_iterator(fresh.begin()),
                     std::make_move_iterator(fresh.end()));
    return true;
}

} // namespace kelva::editor
