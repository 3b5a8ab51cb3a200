// The live checks of CodeEditor: the tab mark, the help-keyword marks, the bracket and
// quote squiggles with their status messages, and the click on a help keyword.

#include "editor/codeeditor.h"

#include "editor/editorhost.h"
#include "editor/guard.h"

#include <QColor>
#include <QFileInfo>
#include <QStatusBar>
#include <QTabWidget>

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
    if (m_checksHeld > 0) {
        m_checksDue = true;
        return;
    }
    guarded("text change", [&] {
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
        m_keywordMarks.inserted(std::size_t(position), std::size_t(length));
    } else if (type & SC_MOD_BEFOREDELETE) {
        if (m_changedEnd > position)
            m_changedEnd = std::max(long(position), m_changedEnd - length);
        m_changedEnd = std::max(m_changedEnd, long(position));
        m_keywordMarks.deleted(std::size_t(position), std::size_t(length));
    }
}

void CodeEditor::refreshStyles()
{
    // Styles are computed lazily, and the check runs before Scintilla has styled the new
    // bytes: bring them up to date so that a bracket typed into a fresh comment is
    // already known to be inside it. Re-lexing everything after an edit in the middle of
    // a big program costs far more than the check itself, so lex through the end of the
    // last changed line and go on only when the state the lexer carries into the next
    // line changed (a quote or a triple quote opened or closed); otherwise every later
    // style stands as it was.
    const long length = SendScintilla(SCI_GETLENGTH);
    const long endStyled = SendScintilla(SCI_GETENDSTYLED);
    const long changedEnd = std::max(std::min(m_changedEnd, length), endStyled);
    m_changedEnd = -1;
    if (endStyled >= length)
        return;
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(changedEnd));
    const long stop = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
    if (stop <= endStyled || stop >= length) {
        SendScintilla(SCI_COLOURISE, static_cast<unsigned long>(endStyled), -1L);
        return;
    }
    const long carried = SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(stop - 1));
    const long lineState = SendScintilla(SCI_GETLINESTATE, static_cast<unsigned long>(line));
    SendScintilla(SCI_COLOURISE, static_cast<unsigned long>(endStyled), stop);
    if (SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(stop - 1)) != carried
        || SendScintilla(SCI_GETLINESTATE, static_cast<unsigned long>(line)) != lineState)
        SendScintilla(SCI_COLOURISE, static_cast<unsigned long>(stop), -1L);
}

void CodeEditor::indicatorFill()
{
    refreshStyles();
    const long length = SendScintilla(SCI_GETLENGTH);
    const auto *bytes = static_cast<const char *>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    const std::string_view text(bytes ? bytes : "", bytes ? std::size_t(length) : 0);

    indicatorDefine(RoundBoxIndicator, KeywordIndicator);
    setIndicatorForegroundColor(QColor("#acd33b"), KeywordIndicator);
    setIndicatorHoverForegroundColor(QColor("#00acea"), KeywordIndicator);
    setIndicatorDrawUnder(true);
    SendScintilla(SCI_SETINDICATORCURRENT, KeywordIndicator);
    const auto hits = m_valueList.find(text);
    MarkRanges wanted;
    wanted.reserve(hits.size());
    for (const auto &hit : hits)
        wanted.emplace_back(hit.offset, hit.offset + m_valueList.byteLength(hit.keyword));
    m_keywordMarks.update(
        joinRanges(std::move(wanted)),
        [this](std::size_t from, std::size_t to) {
            SendScintilla(SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(from), long(to - from));
        },
        [this](std::size_t from, std::size_t to) {
            SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(from), long(to - from));
        });
    m_wordDict = markKeywords(hits);

    const BracketScan scan = scanBrackets(text, [this](std::size_t i) {
        return int(SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(i)));
    });

    SendScintilla(SCI_SETINDICATORCURRENT, ProblemIndicator);
    SendScintilla(SCI_INDICATORCLEARRANGE, 0UL, length);
    indicatorDefine(SquiggleIndicator, ProblemIndicator);
    setIndicatorForegroundColor(QColor("#ff0000"), ProblemIndicator);
    setIndicatorHoverForegroundColor(QColor("#ff0000"), ProblemIndicator);
    setIndicatorDrawUnder(true);

    setStatusStyle(QString());
    showStatus(QString(), 1);
    for (std::size_t offset : squiggleOffsets(scan))
        SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(offset), 1L);
    const QString message = liveCheckMessage(text, scan);
    if (!message.isEmpty())
        showWarning(message);
}

void CodeEditor::onIndicatorReleased(int line, int index, Qt::KeyboardModifiers)
{
    guarded("help keyword", [&] {
        const int position = positionFromLineIndex(line, index);
        if (position < 0)
            return;
        const auto keyword = keywordAt(m_valueList, m_wordDict, std::size_t(position));
        if (!keyword || !m_host)
            return;
        m_host->openHelpPage(helpPageUrl(currentHelpFolder(), m_valueList.page(*keyword)));
    });
}

} // namespace kelva::editor
