// The live checks of CodeEditor: the tab mark, the help-keyword marks, the bracket and
// quote squiggles with their status messages, and the click on a help keyword.

#include "editor/codeeditor.h"

#include "core/report.h"
#include "editor/editorhost.h"

#include <QColor>
#include <QFileInfo>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimerEvent>

#include <algorithm>

namespace kelva::editor {

namespace {

const QString RedStatus = QStringLiteral(
    "QStatusBar{padding-left:8px;background:rgba(255,0,0,255);color:white;font-weight:bold;}");

} // namespace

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
                    showStatus(QStringLiteral("Kod Editördeki  satırları silerseniz veya "
                                              "değiştirirseniz Kod Ekranını güncellemeyi unutmayın!"),
                               3000);
                if (!notebook->currentWidget())
                    return;
            }
            // The mark goes on this editor's own tab, which is the current one whenever
            // the learner types.
            const int index = notebook ? notebook->indexOf(this) : -1;
            if (index >= 0 && !notebook->tabText(index).contains(QLatin1Char('*'))) {
                const QString title = m_filename ? QFileInfo(*m_filename).fileName()
                                                 : notebook->tabText(index);
                notebook->setTabText(index, title + QLatin1Char('*'));
            }
        }
        indicatorFill();
    });
}

void CodeEditor::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_settle.timerId()) {
        QsciScintilla::timerEvent(event);
        return;
    }
    m_settle.stop();
    core::guarded(core::editorGuard, "settled text", [&] { emit textSettled(); });
}

Unmatched CodeEditor::findUnmatched(char openChar, char closeChar)
{
    refreshStyles();
    const QByteArray text = QsciScintilla::text().toUtf8();
    const BracketScan scan = scanBrackets(std::string_view(text.constData(), std::size_t(text.size())),
                                          [this](std::size_t i) {
                                              return int(SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(i)));
                                          });
    switch (openChar) {
    case '(': return closeChar == ')' ? scan.paren : Unmatched();
    case '[': return closeChar == ']' ? scan.bracket : Unmatched();
    case '{': return closeChar == '}' ? scan.brace : Unmatched();
    default: return {};
    }
}

void CodeEditor::noteChange(int position, int type, int length)
{
    // Taken from the notices Scintilla sends before each change: the notice of the change
    // itself reaches us only after textChanged, and so after the live check has run.
    // Several changes may come before one check (a held batch such as a replace-all
    // that wraps to the top); a later change before the furthest changed byte moves it.
    if (type & SC_MOD_BEFOREINSERT) {
        if (m_changedEnd >= position)
            m_changedEnd += length;
        m_changedEnd = std::max(m_changedEnd, long(position) + length);
        m_problemMarks.inserted(std::size_t(position), std::size_t(length));
        m_checkChanges.inserted(std::size_t(position), std::size_t(length));
        m_outline.changes().inserted(std::size_t(position), std::size_t(length));
    } else if (type & SC_MOD_BEFOREDELETE) {
        if (m_changedEnd > position)
            m_changedEnd = std::max(long(position), m_changedEnd - length);
        m_changedEnd = std::max(m_changedEnd, long(position));
        m_problemMarks.deleted(std::size_t(position), std::size_t(length));
        m_checkChanges.deleted(std::size_t(position), std::size_t(length));
        m_outline.changes().deleted(std::size_t(position), std::size_t(length));
    }
}

long CodeEditor::refreshStyles()
{
    // Styles are computed lazily, and the check runs before Scintilla has styled the new
    // bytes: bring them up to date so that a bracket typed into a fresh comment is
    // already known to be inside it. Re-lexing everything after an edit in the middle of
    // a big program costs far more than the check itself, so lex through the end of the
    // last changed line and go on only when the state the lexer carries into the next
    // line changed (a quote or a triple quote opened or closed); otherwise every later
    // style stands as it was. Gives the first line from which the styles to the end were
    // lexed anew, or -1 when no more than the changed lines were.
    const long length = SendScintilla(SCI_GETLENGTH);
    const long endStyled = SendScintilla(SCI_GETENDSTYLED);
    const long changedEnd = std::max(std::min(m_changedEnd, length), endStyled);
    m_changedEnd = -1;
    if (endStyled >= length)
        return -1;
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(changedEnd));
    const long stop = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
    if (stop <= endStyled || stop >= length) {
        colourise(endStyled, -1);
        return SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(endStyled));
    }
    const long carried = SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(stop - 1));
    const long lineState = SendScintilla(SCI_GETLINESTATE, static_cast<unsigned long>(line));
    colourise(endStyled, stop);
    if (SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(stop - 1)) != carried
        || SendScintilla(SCI_GETLINESTATE, static_cast<unsigned long>(line)) != lineState) {
        colourise(stop, -1);
        return line + 1;
    }
    return -1;
}

void CodeEditor::colourise(long from, long to)
{
    // Scintilla's colourise message redraws the whole view, which repaints every widget
    // behind the editor as well. Only the lines it styles can look different: the view is
    // kept from that redraw, and those lines on screen are repainted.
    QWidget *view = viewport();
    const bool quiet = view->updatesEnabled();
    if (quiet)
        view->setAttribute(Qt::WA_UpdatesDisabled, true);
    SendScintilla(SCI_COLOURISE, static_cast<unsigned long>(from), to);
    if (!quiet)
        return;
    view->setAttribute(Qt::WA_UpdatesDisabled, false);
    const long end = to < 0 ? SendScintilla(SCI_GETLENGTH) : to;
    const long top = SendScintilla(SCI_POINTYFROMPOSITION, 0UL, from);
    const long lastLine = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
    const long bottom = SendScintilla(SCI_POINTYFROMPOSITION, 0UL, end)
                        + SendScintilla(SCI_TEXTHEIGHT, static_cast<unsigned long>(lastLine));
    const int y0 = int(std::clamp<long>(top, 0, view->height()));
    const int y1 = int(std::clamp<long>(bottom, 0, view->height()));
    if (y1 > y0)
        view->update(0, y0, view->width(), y1 - y0);
}

namespace {

// Lines per run of the live check: an edit scans one or two runs again.
constexpr int RunLines = 32;

} // namespace

void CodeEditor::checkLines(long lineCount, long length)
{
    const long restyledFrom = refreshStyles();
    long oldLines = 0;
    for (const LineRun &run : m_runs)
        oldLines += run.lines;
    const ChangedBytes changes = m_checkChanges;
    m_checkChanges.reset();

    // The lines to scan again ([from, to], today's numbering; [from, oldTo] before), and
    // the lines whose text changed, whose keyword marks are redrawn.
    bool full = m_runs.empty() || !m_keywordsInLines || changes.all();
    long from = 0, to = lineCount - 1, oldTo = oldLines - 1;
    long marksFrom = 0, marksTo = lineCount - 1;
    if (!full) {
        if (changes.clean()) {
            if (restyledFrom < 0)
                return;
            from = restyledFrom;
            marksFrom = 0;
            marksTo = -1;
        } else {
            // The changed lines and one on either side: a line break put between "\r" and
            // "\n", or taken from between them, changes where the lines next to it end.
            // Every change of the line count lies in between.
            auto lineAt = [this](std::size_t position) {
                return SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
            };
            from = std::max(lineAt(changes.from()) - 1, 0L);
            to = std::min(lineAt(changes.to()) + 1, lineCount - 1);
            oldTo = to - (lineCount - oldLines);
            marksFrom = from;
            marksTo = to;
            if (restyledFrom >= 0) {
                from = std::min(from, restyledFrom);
                to = lineCount - 1;
                oldTo = oldLines - 1;
            }
        }
        full = from >= oldLines || oldTo < from - 1;
    }

    // The runs that held the old lines.
    std::size_t first = 0, last = m_runs.size();
    long runStart = 0;
    std::size_t byteStart = 0;
    if (!full) {
        while (first + 1 < m_runs.size() && runStart + m_runs[first].lines <= from) {
            runStart += m_runs[first].lines;
            byteStart += m_runs[first].bytes;
            ++first;
        }
        last = first;
        long end = runStart + m_runs[first].lines; // one past the last old line held
        while (last + 1 < m_runs.size() && end <= oldTo)
            end += m_runs[++last].lines;
        ++last;
        to = end - 1 + (lineCount - oldLines);
        from = runStart;
        if (long(byteStart) != SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(from)))
            full = true;
    }
    if (full) {
        first = 0;
        last = m_runs.size();
        from = 0;
        to = lineCount - 1;
        byteStart = 0;
        marksFrom = 0;
        marksTo = lineCount - 1;
    }

    auto lineStart = [&](long line) {
        return line >= lineCount ? length : SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    };
    const long regionEnd = lineStart(to + 1);
    const auto *bytes = reinterpret_cast<const char *>(SendScintilla(
        SCI_GETRANGEPOINTER, static_cast<unsigned long>(byteStart), regionEnd - long(byteStart)));
    const std::string_view region(bytes ? bytes : "", bytes ? std::size_t(regionEnd - long(byteStart)) : 0);

    std::vector<LineRun> fresh;
    for (long line = from; line <= to; line += RunLines) {
        const long count = std::min<long>(RunLines, to + 1 - line);
        const long a = lineStart(line) - long(byteStart);
        const long b = lineStart(line + count) - long(byteStart);
        const unsigned long base = static_cast<unsigned long>(long(byteStart) + a);
        // With keywords that span lines, the whole text is one run.
        const std::string_view piece = m_keywordsInLines ? region.substr(std::size_t(a), std::size_t(b - a)) : region;
        fresh.push_back(scanRun(piece, m_keywordsInLines ? int(count) : int(lineCount), m_valueList,
                                [this, base](std::size_t i) {
                                    return int(SendScintilla(SCI_GETSTYLEAT, base + i));
                                }));
        if (!m_keywordsInLines)
            break;
    }

    // Keyword marks: only the lines whose text changed can have other ones.
    SendScintilla(SCI_SETINDICATORCURRENT, KeywordIndicator);
    if (marksFrom <= marksTo) {
        const long markStart = lineStart(marksFrom);
        const long markEnd = lineStart(marksTo + 1);
        SendScintilla(SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(markStart), markEnd - markStart);
        std::size_t base = byteStart;
        for (const LineRun &run : fresh) {
            for (const HelpKeywords::Hit &hit : run.hits) {
                const std::size_t at = base + hit.offset;
                if (long(at) >= markStart && long(at) < markEnd)
                    SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(at),
                                  long(m_valueList.byteLength(hit.keyword)));
            }
            base += run.bytes;
        }
    }

    m_runs.erase(m_runs.begin() + std::ptrdiff_t(first), m_runs.begin() + std::ptrdiff_t(last));
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(first), std::make_move_iterator(fresh.begin()),
                  std::make_move_iterator(fresh.end()));
    m_wordDictDue = true;

    long lines = 0;
    std::size_t total = 0;
    for (const LineRun &run : m_runs) {
        lines += run.lines;
        total += run.bytes;
    }
    if (!full && (lines != lineCount || long(total) != length)) {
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
            SendScintilla(SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(from), long(to - from));
        },
        [this](std::size_t from, std::size_t to) {
            SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(from), long(to - from));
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
        m_host->openHelpPage(helpPageUrl(currentHelpFolder(programSettings()), m_valueList.page(*keyword)));
    });
}

} // namespace kelva::editor
