// The live checks of CodeEditor: the tab mark, the help-keyword marks, the bracket and
// quote squiggles with their status messages, and the click on a help keyword.

#include "editor/codeeditor.h"

#include "core/afterframe.h"
#include "core/report.h"
#include "editor/editorhost.h"

#include <QColor>
#include <QFileInfo>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimerEvent>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace kelva::editor {

namespace {

const QString RedStatus = QStringLiteral(
    "QStatusBar{padding-left:8px;background:rgba(255,0,0,255);color:white;font-weight:bold;}");

} // namespace

namespace {

// Where a status bar shows its message: left of the widgets it holds.
QRect messageArea(const QStatusBar &bar)
{
    int right = bar.width();
    for (const QWidget *child : bar.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            right = std::min(right, child->x());
    return QRect(0, 0, right, bar.height());
}

} // namespace

CodeEditor::StatusFrame::StatusFrame(CodeEditor &editor, bool paintAfterFrame)
    : m_editor(editor),
      m_paintAfterFrame(paintAfterFrame)
{
    QStatusBar *bar = editor.m_host ? editor.m_host->editorStatusBar() : nullptr;
    if (!bar || !bar->updatesEnabled())
        return;
    m_bar = bar;
    m_message = bar->currentMessage();
    m_sheet = bar->styleSheet();
    bar->setAttribute(Qt::WA_UpdatesDisabled, true);
}

CodeEditor::StatusFrame::~StatusFrame()
{
    if (!m_bar)
        return;
    m_bar->setAttribute(Qt::WA_UpdatesDisabled, false);
    QRect changed;
    if (m_bar->styleSheet() != m_sheet)
        changed = m_bar->rect();
    else if (m_bar->currentMessage() != m_message)
        changed = messageArea(*m_bar);
    if (changed.isEmpty())
        return;
    m_editor.m_statusBar = m_bar;
    m_editor.m_statusArea |= changed;
    if (m_paintAfterFrame)
        m_editor.m_afterFrame->request();
}

void CodeEditor::afterFrame()
{
    if (std::exchange(m_positionDue, false) && KeySwitches::positionOn(programSettings())) {
        const StatusFrame frame(*this, false);
        showCursorPosition();
    }
    if (m_statusBar && !m_statusArea.isEmpty())
        m_statusBar->update(m_statusArea);
    m_statusArea = QRect();
    openDueList();
}

void CodeEditor::showStatus(const QString &text, int timeout)
{
    if (QStatusBar *bar = m_host ? m_host->editorStatusBar() : nullptr)
        bar->showMessage(text, timeout);
}

void CodeEditor::setStatusStyle(const QString &sheet)
{
    // Setting a style sheet re-polishes the bar; skip it when nothing changes.
    QStatusBar *bar = m_host ? m_host->editorStatusBar() : nullptr;
    if (bar && bar->styleSheet() != sheet)
        bar->setStyleSheet(sheet);
}

void CodeEditor::showWarning(const QString &text)
{
    setStatusStyle(RedStatus);
    showStatus(text, 3000);
}

CodeEditor::LiveChecksHold::LiveChecksHold(CodeEditor *editor)
    : m_editor(editor)
{
    if (m_editor)
        ++m_editor->m_checksHeld;
}

CodeEditor::LiveChecksHold::~LiveChecksHold()
{
    if (!m_editor || --m_editor->m_checksHeld > 0 || !m_editor->m_checksDue)
        return;
    m_editor->m_checksDue = false;
    m_editor->onTextChanged();
}

void CodeEditor::onTextChanged()
{
    m_settle.start(SettleMs, this);
    if (m_checksHeld > 0) {
        m_checksDue = true;
        return;
    }
    core::guarded(core::editorGuard, "text change", [&] {
        if (m_host && !m_host->isNewPythonFile()) {
            QTabWidget *notebook = m_host->notebook();
            if (notebook && notebook->currentIndex() != 0) {
                if (m_debugging)
                    showStatus(
                        QStringLiteral("Kod Editördeki  satırları silerseniz veya "
                                       "değiştirirseniz Kod Ekranını güncellemeyi unutmayın!"),
                        3000);
                if (!notebook->currentWidget())
                    return;
            }
            // The mark goes on this editor's own tab, which is the current one whenever
            // the learner types.
            const int index = notebook ? notebook->indexOf(this) : -1;
            if (index >= 0 && !notebook->tabText(index).contains(QLatin1Char('*'))) {
                const QString title =
                    m_filename ? QFileInfo(*m_filename).fileName() : notebook->tabText(index);
                notebook->setTabText(index, title + QLatin1Char('*'));
            }
        }
        indicatorFill();
    });
}

void CodeEditor::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_marking.timerId()) {
        core::guarded(core::editorGuard, "keyword marks", [&] {
            if (!markWaitingRuns())
                m_marking.stop();
        });
        return;
    }
    if (event->timerId() != m_settle.timerId()) {
        QsciScintilla::timerEvent(event);
        return;
    }
    m_settle.stop();
    core::guarded(core::editorGuard, "settled text", [&] { emit textSettled(); });
}

Unmatched CodeEditor::findUnmatched(char openChar, char closeChar)
{
    const QByteArray text = QsciScintilla::text().toUtf8();
    const BracketScan scan =
        scanBrackets(std::string_view(text.constData(), std::size_t(text.size())));
    switch (openChar) {
    case '(': return closeChar == ')' ? scan.paren : Unmatched();
    case '[': return closeChar == ']' ? scan.bracket : Unmatched();
    case '{': return closeChar == '}' ? scan.brace : Unmatched();
    default: return {};
    }
}

namespace {

// The characters of UTF-8 bytes: every byte but a continuation byte (10xxxxxx) begins
// one. Eight bytes at a time.
long codePointsOf(const char *text, long n)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    long continuation = 0;
    long i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        // A one at the bottom of each continuation byte, summed into the top byte.
        const std::uint64_t marks = (word & ~(word << 1) & 0x8080808080808080ULL) >> 7;
        continuation += long((marks * 0x0101010101010101ULL) >> 56);
    }
    for (; i < n; ++i)
        continuation += (bytes[i] & 0xC0) == 0x80;
    return n - continuation;
}

} // namespace

void CodeEditor::noteChange(int position, int type, const char *text, int length)
{
    auto bytesAt = [this](int from, int count) {
        return reinterpret_cast<const char *>(SendScintilla(
            SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(count)));
    };
    // The characters: the inserted text is handed with the notice of the insertion, the
    // deleted text is read before it goes.
    if (type & SC_MOD_INSERTTEXT) {
        if (const char *inserted = text ? text : bytesAt(position, length))
            m_codePoints += codePointsOf(inserted, length);
    } else if (type & SC_MOD_BEFOREDELETE) {
        if (position == 0 && length == SendScintilla(SCI_GETLENGTH))
            m_codePoints = 0;
        else if (const char *deleted = bytesAt(position, length))
            m_codePoints -= codePointsOf(deleted, length);
    }
    // Taken from the notices Scintilla sends before each change: the notice of the change
    // itself reaches us only after textChanged, and so after the live check has run.
    if (type & SC_MOD_BEFOREINSERT) {
        m_problemMarks.inserted(std::size_t(position), std::size_t(length));
        m_checkChanges.inserted(std::size_t(position), std::size_t(length));
        m_outline.changes().inserted(std::size_t(position), std::size_t(length));
    } else if (type & SC_MOD_BEFOREDELETE) {
        m_problemMarks.deleted(std::size_t(position), std::size_t(length));
        m_checkChanges.deleted(std::size_t(position), std::size_t(length));
        m_outline.changes().deleted(std::size_t(position), std::size_t(length));
    }
}

namespace {

// Lines per run of the live check: an edit scans one or two runs again.
constexpr int RunLines = 32;

} // namespace

CodeEditor::Rescan CodeEditor::linesToScan(long lineCount) const
{
    Rescan r;
    long oldLines = 0;
    for (const LineRun &run : m_runs)
        oldLines += run.lines;
    const ChangedBytes &changes = m_checkChanges;
    r.last = m_runs.size();
    r.to = lineCount - 1;
    r.marksTo = lineCount - 1;
    if (m_runs.empty() || !m_keywordsInLines || changes.all())
        return r;
    if (changes.clean()) {
        r.nothing = true;
        return r;
    }
    // The changed lines and one on either side: a line break put between "\r" and "\n",
    // or taken from between them, changes where the lines next to it end. Every change
    // of the line count lies in between; [from, oldTo] are the same lines before.
    auto lineAt = [this](std::size_t position) {
        return SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    };
    const long from = std::max(lineAt(changes.from()) - 1, 0L);
    const long to = std::min(lineAt(changes.to()) + 1, lineCount - 1);
    const long oldTo = to - (lineCount - oldLines);
    if (from >= oldLines || oldTo < from - 1)
        return r;

    // The runs that held the old lines.
    std::size_t first = 0;
    long runStart = 0;
    std::size_t byteStart = 0;
    while (first + 1 < m_runs.size() && runStart + m_runs[first].lines <= from) {
        runStart += m_runs[first].lines;
        byteStart += m_runs[first].bytes;
        ++first;
    }
    std::size_t last = first;
    long end = runStart + m_runs[first].lines; // one past the last old line held
    while (last + 1 < m_runs.size() && end <= oldTo)
        end += m_runs[++last].lines;
    if (long(byteStart)
        != SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(runStart)))
        return r;
    r.full = false;
    r.first = first;
    r.last = last + 1;
    r.from = runStart;
    r.to = end - 1 + (lineCount - oldLines);
    r.byteStart = byteStart;
    r.marksFrom = from;
    r.marksTo = to;
    return r;
}

std::vector<LineRun> CodeEditor::scanLines(Rescan &r, long lineCount, long length) const
{
    auto lineStart = [&](long line) {
        return line >= lineCount
                   ? length
                   : SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    };
    auto bytesAt = [this](long from, long to) {
        const auto *bytes = reinterpret_cast<const char *>(
            SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
        return std::string_view(bytes ? bytes : "", bytes ? std::size_t(to - from) : 0);
    };
    std::vector<LineRun> fresh;
    LexCarry carry = r.first > 0 ? m_runs[r.first - 1].carryOut : LexCarry();
    if (!m_keywordsInLines) {
        // With keywords that span lines, the whole text is one run.
        fresh.push_back(scanRun(bytesAt(0, length), int(lineCount), m_valueList, carry));
        return fresh;
    }
    long byte = long(r.byteStart);
    for (long line = r.from; line <= r.to; line += RunLines) {
        const long count = std::min<long>(RunLines, r.to + 1 - line);
        const long end = lineStart(line + count);
        fresh.push_back(scanRun(bytesAt(byte, end), int(count), m_valueList, carry));
        carry = fresh.back().carryOut;
        byte = end;
    }
    // A string opened or closed by the change goes on into the runs after it: they are
    // scanned again until one starts where the lexer stood before.
    while (r.last < m_runs.size() && m_runs[r.last].carryIn != carry) {
        const LineRun &old = m_runs[r.last];
        fresh.push_back(
            scanRun(bytesAt(byte, byte + long(old.bytes)), old.lines, m_valueList, carry));
        carry = fresh.back().carryOut;
        byte += long(old.bytes);
        ++r.last;
    }
    return fresh;
}

void CodeEditor::markRun(LineRun &run, std::size_t start)
{
    SendScintilla(SCI_SETINDICATORCURRENT, KeywordIndicator);
    SendScintilla(SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(start), long(run.bytes));
    for (const HelpKeywords::Hit &hit : run.hits)
        SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start + hit.offset),
                      long(m_valueList.byteLength(hit.keyword)));
    run.marked = true;
}

void CodeEditor::markKeywordLines(const Rescan &r, std::vector<LineRun> &fresh, long lineCount,
                                  long length)
{
    // A new run holds lines whose marks were not set yet when any run it replaces did.
    bool waiting = r.full;
    for (std::size_t i = r.first; i < r.last && !waiting; ++i)
        waiting = !m_runs[i].marked;
    for (LineRun &run : fresh)
        run.marked = !waiting;

    if (!r.full && r.marksFrom <= r.marksTo) {
        // Only the lines whose text changed can have other keyword marks, and of those
        // only the marks that differ are changed: Scintilla redraws every range whose
        // marks change, and the lines on either side of a key keep theirs.
        auto lineStart = [&](long line) {
            return line >= lineCount
                       ? length
                       : SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        };
        const long markStart = lineStart(r.marksFrom);
        const long markEnd = lineStart(r.marksTo + 1);
        MarkRanges wanted;
        std::size_t base = r.byteStart;
        for (const LineRun &run : fresh) {
            for (const HelpKeywords::Hit &hit : run.hits) {
                const std::size_t at = base + hit.offset;
                if (long(at) >= markStart && long(at) < markEnd)
                    wanted.emplace_back(at, at + m_valueList.byteLength(hit.keyword));
            }
            base += run.bytes;
        }
        wanted = joinRanges(std::move(wanted));
        const MarkRanges held = keywordMarks(markStart, markEnd);
        SendScintilla(SCI_SETINDICATORCURRENT, KeywordIndicator);
        for (const auto &[from, to] : subtractRanges(held, wanted))
            SendScintilla(SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(from),
                          long(to - from));
        for (const auto &[from, to] : subtractRanges(wanted, held))
            SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(from),
                          long(to - from));
    }
    if (!waiting)
        return;
    // The runs on screen (and one on either side) now, the others a batch at a time:
    // Scintilla asks for its whole view to be redrawn at each mark it sets, and a big
    // program holds tens of thousands.
    const long top = SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE));
    const long bottom = top + SendScintilla(SCI_LINESONSCREEN) + 1;
    long line = r.from;
    std::size_t base = r.byteStart;
    for (LineRun &run : fresh) {
        if (line + run.lines + RunLines > top && line - RunLines <= bottom)
            markRun(run, base);
        line += run.lines;
        base += run.bytes;
    }
    m_marking.start(0, this);
}

MarkRanges CodeEditor::keywordMarks(long from, long to) const
{
    MarkRanges held;
    for (long at = from; at < to;) {
        const long end = std::min<long>(to, SendScintilla(SCI_INDICATOREND, KeywordIndicator, at));
        if (end <= at)
            break;
        if (SendScintilla(SCI_INDICATORVALUEAT, KeywordIndicator, at) != 0)
            held.emplace_back(std::size_t(at), std::size_t(end));
        at = end;
    }
    return held;
}

bool CodeEditor::markWaitingRuns()
{
    // About as many marks as a key's share of a frame takes to set.
    constexpr std::size_t BatchHits = 1000;
    QWidget *view = viewport();
    const bool held = view->updatesEnabled();
    if (held)
        view->setAttribute(Qt::WA_UpdatesDisabled, true);
    // Only marks set on the lines on screen (the learner may have scrolled) need painting.
    const long top = SendScintilla(SCI_DOCLINEFROMVISIBLE, SendScintilla(SCI_GETFIRSTVISIBLELINE));
    const long bottom = top + SendScintilla(SCI_LINESONSCREEN) + 1;
    bool seen = false;
    std::size_t hits = 0;
    std::size_t start = 0;
    long line = 0;
    bool left = false;
    for (LineRun &run : m_runs) {
        if (!run.marked) {
            if (hits >= BatchHits) {
                left = true;
                break;
            }
            markRun(run, start);
            hits += run.hits.size() + 1;
            seen = seen || (line + run.lines > top && line <= bottom);
        }
        start += run.bytes;
        line += run.lines;
    }
    if (held) {
        view->setAttribute(Qt::WA_UpdatesDisabled, false);
        if (seen)
            view->update();
    }
    return left;
}

void CodeEditor::checkLines(long lineCount, long length)
{
    Rescan r = linesToScan(lineCount);
    m_checkChanges.reset();
    if (r.nothing)
        return;
    if (r.full) {
        m_runs.clear();
        r.last = 0;
    }
    std::vector<LineRun> fresh = scanLines(r, lineCount, length);
    markKeywordLines(r, fresh, lineCount, length);
    // The new runs take the old ones' places; only a change in their number moves the runs
    // after them, which in a big program are thousands.
    const std::size_t kept = std::min(fresh.size(), r.last - r.first);
    const auto at = m_runs.begin() + std::ptrdiff_t(r.first);
    std::move(fresh.begin(), fresh.begin() + std::ptrdiff_t(kept), at);
    if (kept < fresh.size())
        m_runs.insert(at + std::ptrdiff_t(kept),
                      std::make_move_iterator(fresh.begin() + std::ptrdiff_t(kept)),
                      std::make_move_iterator(fresh.end()));
    else
        m_runs.erase(at + std::ptrdiff_t(kept), m_runs.begin() + std::ptrdiff_t(r.last));
    m_wordDictDue = true;

    long lines = 0;
    std::size_t total = 0;
    for (const LineRun &run : m_runs) {
        lines += run.lines;
        total += run.bytes;
    }
    if (!r.full && (lines != lineCount || long(total) != length)) {
        // Should the edits have been followed wrongly, start again from the whole text.
        m_runs.clear();
        checkLines(lineCount, length);
    }
}

const KeywordMarks &CodeEditor::wordDict() const
{
    if (m_wordDictDue) {
        std::vector<HelpKeywords::Hit> hits;
        std::size_t base = 0;
        for (const LineRun &run : m_runs) {
            for (const HelpKeywords::Hit &hit : run.hits)
                hits.push_back({base + hit.offset, hit.keyword});
            base += run.bytes;
        }
        m_wordDict = markKeywords(hits);
        m_wordDictDue = false;
    }
    return m_wordDict;
}

void CodeEditor::indicatorFill()
{
    const long length = SendScintilla(SCI_GETLENGTH);
    const long lineCount = SendScintilla(SCI_GETLINECOUNT);

    checkLines(lineCount, length);

    const BracketScan scan = joinRuns(m_runs);
    std::vector<std::size_t> offsets = squiggleOffsets(scan);
    std::sort(offsets.begin(), offsets.end());
    MarkRanges wanted;
    for (std::size_t offset : offsets)
        wanted.emplace_back(offset, offset + 1);

    SendScintilla(SCI_SETINDICATORCURRENT, ProblemIndicator);
    m_problemMarks.update(
        joinRanges(std::move(wanted)),
        [this](std::size_t from, std::size_t to) {
            SendScintilla(SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(from),
                          long(to - from));
        },
        [this](std::size_t from, std::size_t to) {
            SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(from),
                          long(to - from));
        });

    // The bar is cleared only when it shows something: clearing an empty bar still
    // repaints it, and the window around it, at every key.
    setStatusStyle(QString());
    if (QStatusBar *bar = m_host ? m_host->editorStatusBar() : nullptr;
        bar && !bar->currentMessage().isEmpty())
        bar->clearMessage();
    const QString message = liveCheckMessage(scan);
    if (!message.isEmpty())
        showWarning(message);
}

void CodeEditor::declareIndicators()
{
    // Each of these calls makes Scintilla redraw its whole view: they are made once.
    indicatorDefine(RoundBoxIndicator, KeywordIndicator);
    setIndicatorForegroundColor(QColor("#acd33b"), KeywordIndicator);
    setIndicatorHoverForegroundColor(QColor("#00acea"), KeywordIndicator);
    indicatorDefine(SquiggleIndicator, ProblemIndicator);
    setIndicatorForegroundColor(QColor("#ff0000"), ProblemIndicator);
    setIndicatorHoverForegroundColor(QColor("#ff0000"), ProblemIndicator);
    setIndicatorDrawUnder(true);
}

void CodeEditor::onIndicatorReleased(int line, int index, Qt::KeyboardModifiers)
{
    core::guarded(core::editorGuard, "help keyword", [&] {
        const int position = positionFromLineIndex(line, index);
        if (position < 0)
            return;
        const auto keyword = keywordAt(m_valueList, wordDict(), std::size_t(position));
        if (!keyword || !m_host)
            return;
        m_host->openHelpPage(
            helpPageUrl(currentHelpFolder(programSettings()), m_valueList.page(*keyword)));
    });
}

} // namespace kelva::editor
