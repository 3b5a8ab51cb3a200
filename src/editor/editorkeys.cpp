// Key handling, comment toggling, the breakpoint margin and the context menu of
// CodeEditor.

#include "editor/codeeditor.h"

#include "core/afterframe.h"
#include "core/report.h"
#include "editor/editorhost.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStatusBar>

namespace kelva::editor {

bool CodeEditor::caretOnAScreen()
{
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const int x = int(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, caret));
    const int y = int(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, caret));
    const int height =
        int(SendScintilla(SCI_TEXTHEIGHT, SendScintilla(SCI_LINEFROMPOSITION, caret)));
    const QPoint at = viewport()->mapToGlobal(QPoint(x, y));
    // The caret moves on by the typed character before the list opens.
    return QGuiApplication::screenAt(at)
           && QGuiApplication::screenAt(at + QPoint(height, height - 1));
}

template <class Event, class Handler>
void CodeEditor::typeWhereTheListCanOpen(Event *event, bool typesText, Handler handler)
{
    // The list QScintilla would open for a typed character is opened once the character
    // has been drawn: making and showing it takes longer than drawing the key.
    const AutoCompletionSource source = autoCompletionSource();
    const bool later = typesText && source != AcsNone && !isListActive();
    if (later)
        setAutoCompletionSource(AcsNone);
    m_charAdded = 0;
    handler(event);
    if (!later)
        return;
    setAutoCompletionSource(source);
    if (const ListOpener opener = listOpener(m_charAdded); opener != ListOpener::None) {
        m_listDue = ListDue{SendScintilla(SCI_GETCURRENTPOS), opener == ListOpener::WordCharacter};
        m_afterFrame->request();
    }
}

CodeEditor::ListOpener CodeEditor::listOpener(int added) const
{
    // As QScintilla decides it, on the character it is told of, taken as one byte.
    const char ch = char(added);
    if (added == 0)
        return ListOpener::None;
    // A start character (one the lexer's word separators end in, as ".") opens a list of
    // its own; a word character opens one once the word before the caret is long enough.
    if (const QsciLexer *lex = lexer()) {
        const QString typed(QChar::fromLatin1(ch));
        for (const QString &separator : lex->autoCompletionWordSeparators())
            if (separator.endsWith(typed))
                return ListOpener::StartCharacter;
    }
    if (autoCompletionThreshold() >= 1 && isWordCharacter(ch))
        return ListOpener::WordCharacter;
    return ListOpener::None;
}

void CodeEditor::openDueList()
{
    if (!m_listDue)
        return;
    const ListDue due = *m_listDue;
    m_listDue.reset();
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    if (caret != due.caret || caret == 0 || isListActive() || isCallTipActive() || hasSelectedText()
        || !caretOnAScreen())
        return;
    if (due.checkThreshold) {
        int word = 0;
        for (long at = caret; at > 0 && word < autoCompletionThreshold(); --at, ++word) {
            const long before = SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(at - 1));
            if (!isWordCharacter(char(before)))
                break;
        }
        if (word < autoCompletionThreshold())
            return;
    }
    switch (autoCompletionSource()) {
    case AcsAPIs: autoCompleteFromAPIs(); break;
    case AcsDocument: autoCompleteFromDocument(); break;
    case AcsAll: autoCompleteFromAll(); break;
    default: break;
    }
}

void CodeEditor::inputMethodEvent(QInputMethodEvent *event)
{
    typeWhereTheListCanOpen(event, !event->commitString().isEmpty(),
                            [this](QInputMethodEvent *e) { QsciScintilla::inputMethodEvent(e); });
}

bool CodeEditor::stepOverPartner(QKeyEvent *event)
{
    static const QString partners = QStringLiteral(")]}'\"");
    const QString typed = event->text();
    if (typed.size() != 1 || !partners.contains(typed[0]) || isReadOnly() || hasSelectedText()
        || SendScintilla(SCI_GETSELECTIONS) != 1)
        return false;
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const char partner = typed[0].toLatin1();
    if (SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(caret)) != partner
        || !m_partners.closes(std::size_t(caret), partner))
        return false;
    if (isListActive())
        cancelList();
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(caret + 1));
    return true;
}

void CodeEditor::keepReturnForTheText(QKeyEvent *event)
{
    if (!isListActive()) {
        m_listChosen = false;
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: m_listChosen = true; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_listChosen)
            cancelList();
        m_listChosen = false;
        break;
    default:
        // Typing filters the list anew, and its choice with it.
        if (!event->text().isEmpty() || event->key() == Qt::Key_Backspace)
            m_listChosen = false;
        break;
    }
}

void CodeEditor::keyPressEvent(QKeyEvent *event)
{
    const StatusFrame frame(*this);
    bool steppedOver = false;
    core::guarded(core::editorGuard, "key press", [&] {
        keepReturnForTheText(event);
        steppedOver = stepOverPartner(event);
    });
    if (!steppedOver)
        typeWhereTheListCanOpen(event, !event->text().isEmpty(),
                                [this](QKeyEvent *e) { QsciScintilla::keyPressEvent(e); });
    core::guarded(core::editorGuard, "key press", [&] {
        if (event->key() == Qt::Key_K && QApplication::keyboardModifiers() == Qt::ControlModifier)
            toggle_commenting();
        // A key that moved the caret out of a pair ends it before painting would.
        m_partners.caretAt(std::size_t(SendScintilla(SCI_GETCURRENTPOS)));
        if (!steppedOver)
            on_k(event->text());
        else if (!isReadOnly())
            showPositionLater();
    });
}

void CodeEditor::on_k(const QString &id)
{
    if (isReadOnly())
        return;
    static const QString openers = QStringLiteral("('\"[{");
    static const QString closers = QStringLiteral(")'\"]}");
    // The switch is read only for the keys it is about: a lookup asks the file system
    // whether the settings changed.
    const int which = id.size() == 1 ? openers.indexOf(id[0]) : -1;
    if (which >= 0 && KeySwitches::autoCloseOn(programSettings())) {
        const long caret = SendScintilla(SCI_GETCURRENTPOS);
        insert(QString(closers[which]));
        // Only a partner that sits right after its opener is followed.
        if (caret > 0
            && SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(caret - 1))
                   == id[0].toLatin1()
            && SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(caret))
                   == closers[which].toLatin1())
            m_partners.added(std::size_t(caret - 1), std::size_t(caret), closers[which].toLatin1());
    }
    showPositionLater();
}

void CodeEditor::showPositionLater()
{
    m_positionDue = true;
    m_afterFrame->request();
}

// The place of the caret as the status bar shows it: "Satır: 3 Sütun: 10".
static bool isPositionText(const QString &message)
{
    static const QRegularExpression position(QStringLiteral("^Satır: \\d+ Sütun: \\d+$"));
    return position.match(message).hasMatch();
}

void CodeEditor::showCursorPosition()
{
    // A warning on the bar stays; a place shown by an earlier key is a place, not a
    // message, and is brought up to date (a closer stepped over, an arrow key after typing
    // change no text and would otherwise leave the old column standing).
    QStatusBar *bar = m_host ? m_host->editorStatusBar() : nullptr;
    if (bar && (bar->currentMessage().isEmpty() || isPositionText(bar->currentMessage()))) {
        int line = 0;
        int index = 0;
        getCursorPosition(&line, &index);
        bar->showMessage(QStringLiteral("Satır: %1 Sütun: %2").arg(line + 1).arg(index));
    }
}

void CodeEditor::showPositionIfShown()
{
    QStatusBar *bar = m_host ? m_host->editorStatusBar() : nullptr;
    if (bar && isPositionText(bar->currentMessage()) && KeySwitches::positionOn(programSettings()))
        showCursorPosition();
}

void CodeEditor::caretMoved()
{
    // Only the editor the learner works in writes the bar; a change made in another tab
    // (a fix written back) leaves it alone. The place on show was written with the switch
    // on, so it is not asked again: the bar follows every caret move.
    if (!hasFocus())
        return;
    QStatusBar *bar = m_host ? m_host->editorStatusBar() : nullptr;
    if (bar && isPositionText(bar->currentMessage()))
        showCursorPosition();
}

void CodeEditor::clearShownPosition()
{
    QStatusBar *bar = m_host ? m_host->editorStatusBar() : nullptr;
    if (bar && isPositionText(bar->currentMessage()))
        bar->clearMessage();
}

void CodeEditor::keyReleaseEvent(QKeyEvent *event)
{
    core::guarded(core::editorGuard, "key release", [&] {
        updateCodeView();
        if (event->key() == Qt::Key_Return)
            updateAutoComplete();
        if (event->key() == Qt::Key_Backspace)
            resetBreakpoint();
    });
}

LineRanges CodeEditor::get_selections()
{
    LineRanges ranges;
    const long count = SendScintilla(SCI_GETSELECTIONS);
    for (long i = 0; i < count; ++i) {
        const long start = SendScintilla(SCI_GETSELECTIONNSTART, static_cast<unsigned long>(i));
        const long end = SendScintilla(SCI_GETSELECTIONNEND, static_cast<unsigned long>(i));
        ranges.emplace_back(
            int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(start))),
            int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(end))));
    }
    std::sort(ranges.begin(), ranges.end());
    return ranges;
}

void CodeEditor::set_commenting(int fromLine, int toLine)
{
    // Whole lines without the last line's break. Byte positions from Scintilla itself, so
    // a character outside the BMP (an emoji) cannot shift the end into the next line.
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(fromLine));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(toLine));
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), end);
    const QStringList lines = selectedText().split(QLatin1Char('\n'));
    replaceSelectedText(toggleBlock(lines).join(QLatin1String(line_ending)));
}

void CodeEditor::toggle_commenting()
{
    const LineRanges ranges = mergeRanges(get_selections());
    beginUndoAction();
    for (const auto &[from, to] : ranges)
        set_commenting(from, to);
    SendScintilla(SCI_CLEARSELECTIONS);
    bool first = true;
    for (const auto &[from, to] : ranges) {
        const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(from));
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(to));
        SendScintilla(first ? SCI_SETSELECTION : SCI_ADDSELECTION,
                      static_cast<unsigned long>(start), end);
        first = false;
    }
    endUndoAction();
}

void CodeEditor::onMarginClicked(int, int line, Qt::KeyboardModifiers)
{
    core::guarded(core::editorGuard, "margin click", [&] {
        if (markersAtLine(line) != 0) {
            markerDelete(line, BreakpointMarker);
            m_breakpoint = false;
            m_breakpointLine.reset();
            showStatus(QStringLiteral("Hata Ayıklayıcı Silindi"), 3000);
        } else if (!m_breakpoint) {
            markerAdd(line, BreakpointMarker);
            m_breakpoint = true;
            m_breakpointLine = line + 1;
            showStatus(QStringLiteral("Hata ayıklayıcı atandı ") + QString::number(line + 1), 3000);
        }
    });
}

void CodeEditor::resetBreakpoint()
{
    markerDeleteAll();
    m_breakpoint = false;
    m_breakpointLine.reset();
}

void CodeEditor::buildContextMenu()
{
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto entry = [this](const QString &text, void (CodeEditor::*slot)()) {
        auto *action = new QAction(text, this);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    auto separator = [this] {
        auto *action = new QAction(this);
        action->setSeparator(true);
        addAction(action);
    };
    entry(QStringLiteral("Geri Al"), &CodeEditor::undoContext);
    entry(QStringLiteral("İleri Al"), &CodeEditor::redoContext);
    separator();
    entry(QStringLiteral("Kes"), &CodeEditor::cutContext);
    entry(QStringLiteral("Kopyala"), &CodeEditor::copyContext);
    entry(QStringLiteral("Yapıştır"), &CodeEditor::pasteContext);
    separator();
    entry(QStringLiteral("Tümünü Seç"), &CodeEditor::getContext);
    separator();
    entry(QStringLiteral("Gereksiz Kod Analizi"), &CodeEditor::breakpointContext);
    entry(QStringLiteral("Kod Stil Kontrolü Yap"), &CodeEditor::styleCheckContext);
    separator();
    entry(QStringLiteral("Terminal Aç"), &CodeEditor::termContext);
    entry(QStringLiteral("Yorum işareti ekle/sil                 Ctrl+K"),
          &CodeEditor::commentUncommentContext);
}

void CodeEditor::undoContext()
{
    resetBreakpoint();
    undo();
}

void CodeEditor::redoContext()
{
    resetBreakpoint();
    redo();
}

void CodeEditor::cutContext()
{
    resetBreakpoint();
    cut();
}

void CodeEditor::copyContext()
{
    resetBreakpoint();
    copy();
}

void CodeEditor::pasteContext()
{
    resetBreakpoint();
    paste();
}

void CodeEditor::getContext()
{
    selectAll();
}

void CodeEditor::breakpointContext()
{
    core::guarded(core::editorGuard, "dead-code analysis", [&] {
        if (m_host)
            m_host->onCode();
    });
}

void CodeEditor::styleCheckContext()
{
    core::guarded(core::editorGuard, "style check", [&] {
        if (m_host)
            m_host->onCodeCheck();
    });
}

void CodeEditor::termContext()
{
    core::guarded(core::editorGuard, "terminal", [&] {
        const auto command = terminalCommand(programSettings());
        if (!command) {
            showWarning(QStringLiteral("Bu sistem için terminal komutu bulunamadı!"));
            return;
        }
        if (m_host)
            m_host->startShellCommand(*command);
    });
}

void CodeEditor::commentUncommentContext()
{
    core::guarded(core::editorGuard, "comment toggling", [&] { toggle_commenting(); });
}

void CodeEditor::onFocusIn()
{
    core::guarded(core::editorGuard, "focus", [&] {
        if (m_host)
            m_host->refresh(this);
    });
}

} // namespace kelva::editor
