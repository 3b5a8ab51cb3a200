#pragma once

#include "editor/changedbytes.h"
#include "editor/commenting.h"
#include "editor/editorsettings.h"
#include "editor/helpkeywords.h"
#include "editor/livecheck.h"
#include "editor/markranges.h"
#include "editor/outline.h"
#include "editor/pythonlexer.h"
#include "editor/typedpartners.h"

#include <Qsci/qsciapis.h>
#include <Qsci/qsciscintilla.h>

#include <QBasicTimer>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <memory>
#include <optional>

class QsciLexer;
class QsciPrinter;
class QStatusBar;

namespace kelva::core {
class AfterFrame;
}

namespace kelva::editor {

class EditorHost;

// The Python source editor of one tab: margins with line numbers and a breakpoint arrow,
// folding, the Python colours, completion from a rebuilt word list, auto-closing of
// brackets and quotes, comment toggling over all selections, a context menu, and the live
// checks that mark help keywords, unmatched brackets and unclosed quotes after every
// change of the text.
//
// It reaches its window only through EditorHost (which may be null: then nothing is
// shown or refreshed). Every position handed to Scintilla is a UTF-8 byte offset. GUI
// thread only; no exception leaves a slot or an event handler (each prints one line).
class CodeEditor : public QsciScintilla
{
    Q_OBJECT

public:
    static constexpr char comment_string[] = "#";
    static constexpr char line_ending[] = "\n";
    static constexpr int BreakpointMarker = 8;
    static constexpr int KeywordIndicator = 0;
    static constexpr int ProblemIndicator = 2;

    // `host` (never null) outlives the editor; the editor reads the settings through it.
    explicit CodeEditor(EditorHost *host, QWidget *parent = nullptr);
    ~CodeEditor() override;

    EditorHost *host() const { return m_host; }

    // The file shown, or nothing for a new program that was never saved.
    std::optional<QString> filename() const { return m_filename; }
    void setFilename(const std::optional<QString> &filename) { m_filename = filename; }

    // Set by the outline while a check-result list for this editor is open.
    bool debugging() const { return m_debugging; }
    void setDebugging(bool on) { m_debugging = on; }

    int pointSize() const { return m_pointSize; }
    int tabWidth() const { return m_tabWidth; }
    QFont editorFont() const { return m_font; }  // the configured code font
    QString lookName() const { return m_style; } // "Python" once styled

    bool hasBreakpoint() const { return m_breakpoint; }
    std::optional<int> breakpointLine() const { return m_breakpointLine; } // 1-based

    PythonLexer *getLexer() const { return m_lexer; }
    ::QsciAPIs *autocomplete() const { return m_autocomplete; }
    QStringList keywordList() const { return m_keywords; }

    const HelpKeywords &valueList() const { return m_valueList; }
    const KeywordMarks &wordDict() const;

    void setText(const QString &text) override;

    // The number of characters of the text as Python counts them (code points), kept up
    // to date at every change instead of counted when asked for.
    int codePointCount() const { return int(m_codePoints); }

    static QString checkPath(QString path);

    // Looks.
    void setPythonStyle();
    void setPythonPrintStyle();
    void resetPythonPrintStyle(QsciLexer *lexer);
    void setFold();
    void unsetFold();

    // Completion word list.
    void setPythonAutocomplete();
    void updateAutoComplete(const QString &text = QString());
    void setNoneAutocomplete();

    // Live checks.
    void indicatorFill();
    // The live checks' indicator styles; set once, with the editor.
    void declareIndicators();
    // Whether keyword marks off the screen are still to be set: after a big program is
    // opened they are, a batch at a time, once the events waiting are handled.
    bool marksWaiting() const { return m_marking.isActive(); }

    // Holds the live checks for as long as it lives, so that a batch of edits (a
    // replace-all) is checked once, when the last hold on the editor ends, instead of
    // after every change. Holds nest; a hold on no editor holds nothing.
    class LiveChecksHold
    {
    public:
        explicit LiveChecksHold(CodeEditor *editor);
        ~LiveChecksHold();
        LiveChecksHold(const LiveChecksHold &) = delete;
        LiveChecksHold &operator=(const LiveChecksHold &) = delete;

    private:
        QPointer<CodeEditor> m_editor;
    };

    // The unmatched brackets of one of the pairs () [] {}.
    Unmatched findUnmatched(char openChar, char closeChar);

    // Comment toggling over every selection, as one undo step.
    void toggle_commenting();
    LineRanges get_selections();

    void resetBreakpoint();
    // Puts this editor's caret place on the bar when the bar shows a place (another tab's,
    // or this one's from before); a note or a warning stays.
    void showPositionIfShown();
    // Takes this editor's caret place off the bar: its tab is gone. A note stays.
    void clearShownPosition();
    // Hands the outline to the window.
    void updateCodeView();
    // The outline of the program, brought up to date from the lines changed since it was
    // last asked for.
    const Outline &outline();

    // Hands a text to the usage log. The window's editor class overrides it.
    virtual void messenger(const QString &text);

    // How long the text must be left alone after a change before textSettled.
    static constexpr int SettleMs = 300;

signals:
    // The text changed and was then left alone for SettleMs: one notice for a burst of
    // typing, a paste or a held batch of edits (setText too), for work that need not keep
    // up with each key.
    void textSettled();

public slots:
    void onFocusIn();
    void onTextChanged();
    void onMarginClicked(int margin, int line, Qt::KeyboardModifiers modifiers);
    void onIndicatorReleased(int line, int index, Qt::KeyboardModifiers keys);

    void undoContext();
    void redoContext();
    void cutContext();
    void copyContext();
    void pasteContext();
    void getContext();
    void breakpointContext();
    void styleCheckContext();
    void termContext();
    void commentUncommentContext();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void on_k(const QString &id);

private:
    // Whether a screen is under the caret and a little to its right and below: where
    // QScintilla would open the completion list for a character typed now.
    bool caretOnAScreen();
    // Hands `event` to QScintilla, without the completion list when it `typesText`: the
    // list QScintilla would open for the typed character is opened after the key's frame,
    // and only where a screen is under the caret (QScintilla places the list on the screen
    // under it and crashes when there is none: a window taller or wider than the screen,
    // or moved partly off it).
    template <class Event, class Handler>
    void typeWhereTheListCanOpen(Event *event, bool typesText, Handler handler);
    // Steps the caret over the partner put in for the opener it is in, when `event` types
    // that partner's character right before it. Whether it did.
    bool stepOverPartner(QKeyEvent *event);
    // Return and Enter make a new line unless the learner has moved in the open
    // completion list with the arrow keys; then they take the chosen word.
    void keepReturnForTheText(QKeyEvent *event);
    void showCursorPosition();
    // The caret moved by a click, a drag or a key: a place shown on the bar follows it.
    void caretMoved();
    void initUi();
    void buildContextMenu();
    void installLexer(PythonLexer *lexer);
    static void releaseLexer(PythonLexer *lexer);
    void replaceAutocomplete(::QsciAPIs *apis);
    void set_commenting(int fromLine, int toLine);
    // Holds the status bar's own painting while a key is handled. The bar paints a new
    // message at once, before anything else the key changed is drawn, and a key may
    // change it twice (the live check clears it, the caret's position fills it again):
    // held, what changed of the bar is painted once, after the key's text has been drawn.
    class StatusFrame
    {
    public:
        // The bar's repaint is asked for after the frame, or left to the caller.
        explicit StatusFrame(CodeEditor &editor, bool paintAfterFrame = true);
        ~StatusFrame();
        StatusFrame(const StatusFrame &) = delete;
        StatusFrame &operator=(const StatusFrame &) = delete;

    private:
        CodeEditor &m_editor;
        bool m_paintAfterFrame;
        QPointer<QStatusBar> m_bar;
        QString m_message;
        QString m_sheet;
    };
    // What a key leaves for after its frame: the caret's position in the status bar, the
    // bar's repaint, the completion list.
    void afterFrame();
    void showPositionLater();
    // What opens the completion list QScintilla opens for the character just typed.
    enum class ListOpener { None, StartCharacter, WordCharacter };
    ListOpener listOpener(int added) const;
    struct ListDue
    {
        long caret;
        bool checkThreshold; // a word character: the word before the caret long enough
    };
    // Opens the completion list put off by the key that typed at the caret, when the caret
    // is still there and nothing else has opened a list meanwhile.
    void openDueList();
    void showStatus(const QString &text, int timeout);
    void setStatusStyle(const QString &sheet);
    void showWarning(const QString &text); // red bar, 3000 ms
    void noteChange(int position, int type, const char *text, int length);
    // What the live check scans again after the changes since it last ran: the runs
    // [first, last) of m_runs, which held what are now the lines [from, to] starting at
    // byteStart, and the lines whose keyword marks are redrawn. Everything when full;
    // nothing at all when nothing changed.
    struct Rescan
    {
        bool full = true;
        bool nothing = false;
        std::size_t first = 0, last = 0;
        long from = 0, to = 0;
        std::size_t byteStart = 0;
        long marksFrom = 0, marksTo = 0;
    };
    Rescan linesToScan(long lineCount) const;
    // The runs of r's lines, and of the lines after them that a string opened or closed
    // there reaches into (r.last moves on past those).
    std::vector<LineRun> scanLines(Rescan &r, long lineCount, long length) const;
    // Marks the keywords of the changed lines, and of the new runs on screen; the other
    // new runs are marked a few at a time once the events waiting are handled.
    void markKeywordLines(const Rescan &r, std::vector<LineRun> &fresh, long lineCount,
                          long length);
    // The keyword marks Scintilla holds on [from, to).
    MarkRanges keywordMarks(long from, long to) const;
    // Clears and sets the keyword marks of the run of `bytes` at `start`.
    void markRun(LineRun &run, std::size_t start);
    // Marks a batch of the runs not yet marked; whether any are left.
    bool markWaitingRuns();
    void checkLines(long lineCount, long length);
    QFont codeFontAt(int pointSize) const;
    config::Settings &programSettings();

    EditorHost *m_host;
    EditorSettings m_settings;
    std::optional<QString> m_filename;
    bool m_debugging = false;
    int m_pointSize = 16;
    int m_tabWidth = 6;
    QFont m_font;
    bool m_breakpoint = false;
    std::optional<int> m_breakpointLine;
    QString m_style;
    QPointer<PythonLexer> m_lexer;
    QPointer<::QsciAPIs> m_autocomplete;
    QStringList m_keywords;
    HelpKeywords m_valueList;
    bool m_keywordsInLines = true; // no keyword holds a line break
    mutable KeywordMarks m_wordDict;
    mutable bool m_wordDictDue = false; // taken from m_runs when next asked for
    int m_checksHeld = 0;               // live holds; while any, a change only marks the checks due
    bool m_checksDue = false;
    // The live check's facts of the text in runs of lines, and the lines changed since.
    std::vector<LineRun> m_runs;
    ChangedBytes m_checkChanges;
    TrackedMarks m_problemMarks;
    long m_codePoints = 0; // of the text, see codePointCount
    OutlineTracker m_outline;
    TypedPartners m_partners;
    bool m_listChosen = false;                // the learner moved in the open completion list
    QBasicTimer m_settle;                     // runs from the last change until textSettled
    QBasicTimer m_marking;                    // runs while some runs wait for their keyword marks
    core::AfterFrame *m_afterFrame = nullptr; // runs afterFrame(); a child of the editor
    QPointer<QStatusBar> m_statusBar;
    QRect m_statusArea;               // of m_statusBar, to repaint after the frame
    bool m_positionDue = false;       // the caret's position is to be shown after the frame
    int m_charAdded = 0;              // the character QScintilla was told of during a key
    std::optional<ListDue> m_listDue; // the completion list put off by the last key
};

// Prints the whole document in the print look and then puts the normal look back, also
// when printing fails (the failure is printed as one line). Returns whether it printed.
bool printInPrintStyle(CodeEditor &editor, QsciPrinter &printer);

} // namespace kelva::editor
