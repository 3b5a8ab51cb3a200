/*
 * Sets up a Scintilla widget for editing Python source and keeps its lexer, completion words and
 * outline current. The constructor reads the settings through the host, builds the look, then
 * hooks Scintilla's change and caret notices, which feed the position trackers. A change of look
 * installs a fresh lexer first and builds the word list on it afterwards, because the lists are
 * children of the lexer and are freed with it. Printing takes the same path twice: print look,
 * print, normal look again.
 */
#include "editor/codeeditor.h"

#include "core/afterframe.h"
#include "core/report.h"
#include "editor/completionlist.h"
#include "editor/editorhost.h"
#include "editor/pythonlexer.h"
#include "editor/wordlist.h"

#include <Qsci/qsciprinter.h>

#include <QAction>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QScrollBar>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kelva::editor {

namespace {

// Text colours of the Python styles 1 to 15; style 0 and the default are black, every
// paper is white.
constexpr const char *StyleColours[] = {
    "green",   // 1 Comment
    "#448AFF", // 2 Number
    "#A60092", // 3 DoubleQuotedString
    "#A60092", // 4 SingleQuotedString
    "#0D47A1", // 5 Keyword
    "gray",    // 6 TripleSingleQuotedString
    "gray",    // 7 TripleDoubleQuotedString
    "#0D47A1", // 8 ClassName
    "#007f7f", // 9 FunctionMethodName
    "black",   // 10 Operator
    "black",   // 11 Identifier
    "gray",    // 12 CommentBlock
    "green",   // 13 UnclosedString
    "gray",    // 14 HighlightedIdentifier
    "#5DD3AF", // 15 Decorator
};

// Colours belong to the lexer object, so each newly installed lexer needs this again. Style -1 in
// setPaper stands for all the lexer's styles. The table starts at style 1, so style 5 (Keyword)
// reads StyleColours[4].
void applyColourTable(QsciLexer *lexer)
{
    lexer->setDefaultPaper(QColor("white"));
    lexer->setDefaultColor(QColor("black"));
    lexer->setColor(QColor("black"), 0);
    lexer->setPaper(QColor("white"), -1);
    for (int style = 1; style <= 15; ++style)
        lexer->setColor(QColor(StyleColours[style - 1]), style);
}

} // namespace

// Members are initialised in the order the header declares them, so m_host is in place before
// m_settings is read through it. initUi in turn needs m_settings for the font, the sizes and the
// word list folder.
CodeEditor::CodeEditor(EditorHost *host, QWidget *parent)
    : QsciScintilla(parent),
      m_host(host),
      m_settings(EditorSettings::read(programSettings()))
{
    initUi();
    setStyleSheet(QStringLiteral("background-color:#D3EBFF"));
    connect(this, &QsciScintilla::indicatorReleased, this, &CodeEditor::onIndicatorReleased);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *text, int length) {
                noteChange(position, type, text, length);
            });
    // The type is a set of bits. The notices sent before a change carry other bits and are passed
    // over here, so each insertion or deletion is counted once. Positions and lengths are bytes:
    // typing "é" reports a length of 2.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length) {
                if (type & SC_MOD_INSERTTEXT)
                    m_partners.inserted(std::size_t(position), std::size_t(length));
                else if (type & SC_MOD_DELETETEXT)
                    m_partners.deleted(std::size_t(position), std::size_t(length));
            });
    m_afterFrame = new core::AfterFrame(
        [this] { core::guarded(core::editorGuard, "after frame", [this] { afterFrame(); }); },
        this);
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this,
            [this](int added) { m_charAdded = added; });
    // This notice also comes for scrolling and for changed text or styles; only the selection bit
    // says that the caret or a selection may have moved. The partners learn the new caret position
    // before caretMoved runs.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & SC_UPDATE_SELECTION) {
            m_partners.caretAt(std::size_t(SendScintilla(SCI_GETCURRENTPOS)));
            core::guarded(core::editorGuard, "caret moved", [this] { caretMoved(); });
        }
    });
    // The file name is appended without a separator, so helpFolder has to end with one;
    // updateAutoComplete relies on the same.
    m_valueList =
        HelpKeywords::load(m_settings.helpFolder + QStringLiteral("HelpKeyValueList.json"));
    // A keyword with a line break in it can match across two lines, so a single one is enough to
    // clear the flag for the whole list.
    for (int i = 0; i < m_valueList.size(); ++i) {
        const QString keyword = m_valueList.keyword(i);
        if (keyword.contains(QLatin1Char('\n')) || keyword.contains(QLatin1Char('\r')))
            m_keywordsInLines = false;
    }
    m_wordDict.clear();
}

// Runs while the constructor is still initialising its members, so it may rely on nothing but
// m_host.
config::Settings &CodeEditor::programSettings()
{
    return m_host->settings();
}

CodeEditor::~CodeEditor()
{
    // The lexer has no Qt parent: the editor owns it.
    PythonLexer *lexer = m_lexer;
    // The editor lets go of the lexer before it is freed.
    setLexer(nullptr);
    releaseLexer(lexer);
}

// The lexer must already be off the editor. Null is accepted because the first installLexer has no
// old lexer to release.
void CodeEditor::releaseLexer(PythonLexer *lexer)
{
    if (!lexer)
        return;
    // A list still being prepared on its worker thread reads its lexer; end it while the
    // lexer is whole, not from the lexer's own destructor.
    qDeleteAll(lexer->findChildren<::QsciAPIs *>(QString(), Qt::FindDirectChildrenOnly));
    delete lexer;
}

void CodeEditor::initUi()
{
    m_filename.reset();
    m_debugging = false;
    m_pointSize = m_settings.pointSize;
    m_tabWidth = m_settings.tabWidth;

    verticalScrollBar()->setObjectName(QStringLiteral("codeEditorScroolBarV"));
    horizontalScrollBar()->setObjectName(QStringLiteral("codeEditorScroolBarH"));

    setMatchedBraceBackgroundColor(QColor("#ffffff"));
    setMatchedBraceForegroundColor(QColor("green"));
    setUnmatchedBraceBackgroundColor(QColor("#ffffff"));
    setUnmatchedBraceForegroundColor(QColor("red"));
    setBraceMatching(SloppyBraceMatch);
    setEdgeColumn(79);

    // Has to come before the margin widths and setPythonStyle, which both use m_font.
    m_font = codeFontAt(m_pointSize);
    setMarginsFont(m_font);
    // With digits 10 pixels wide, a tab width of 6 gives a margin of max(40 - 6, 10) = 34 pixels,
    // and a tab width of 50 gives max(40 - 50, 10) = 10.
    const QFontMetrics metrics(m_font);
    // A wide tab setting must not make the line numbers vanish.
    setMarginWidth(0, std::max(metrics.horizontalAdvance(QStringLiteral("0000")) - m_tabWidth,
                               metrics.horizontalAdvance(QStringLiteral("0"))));
    setMarginLineNumbers(0, true);
    setMarginsBackgroundColor(QColor("#CAD7E0"));
    setMarginsForegroundColor(QColor("#6b899f"));
    // Scintilla reports clicks only for a sensitive margin; without this, onMarginClicked would
    // not hear of clicks in margin 1.
    setMarginSensitivity(1, true);
    setMarginWidth(1, metrics.horizontalAdvance(QStringLiteral("00")));
    markerDefine(RightArrow, BreakpointMarker);
    setMarkerBackgroundColor(QColor("#ff0000"), BreakpointMarker);
    m_breakpoint = false;
    m_breakpointLine.reset();

    setCallTipsForegroundColor(QColor("#505050"));
    setCallTipsBackgroundColor(QColor("#f1e472"));
    setCallTipsHighlightColor(QColor("#ff0000"));
    setCallTipsStyle(CallTipsContext);
    setCallTipsPosition(CallTipsBelowText);
    // Zero does not hide call tips: it shows all matching ones together instead of one at a time
    // with arrows.
    setCallTipsVisible(0);

    setCaretWidth(2);
    setIndentationsUseTabs(false);
    setTabWidth(m_tabWidth);
    SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
    // Nothing listens to indicator changes, and the live checks make thousands of them in
    // a big program; each would otherwise come back as a change notification.
    SendScintilla(SCI_SETMODEVENTMASK, SC_MODEVENTMASKALL & ~SC_MOD_CHANGEINDICATOR);
    setAutoIndent(true);
    setTabIndents(true);
    setBackspaceUnindents(true);
    setCaretLineVisible(true);
    setCaretLineBackgroundColor(QColor("#e8e8ff"));
    setMinimumSize(300, 300);

    m_style.clear();
    setPythonStyle();
    declareIndicators();
    // Scintilla paints every pixel of its view: what lies behind it (the tabs, the
    // splitters, the window) need not be painted first at each key.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    buildContextMenu();
    connect(this, &QsciScintillaBase::SCN_FOCUSIN, this, &CodeEditor::onFocusIn);
    connect(this, &QsciScintilla::textChanged, this, &CodeEditor::onTextChanged);
    connect(this, &QsciScintilla::marginClicked, this, &CodeEditor::onMarginClicked);
}

// The fixed pitch request guides Qt's choice of a substitute when the configured family is not
// installed.
QFont CodeEditor::codeFontAt(int pointSize) const
{
    QFont font(m_settings.codeFont);
    font.setFixedPitch(true);
    font.setPointSize(pointSize);
    return font;
}

void CodeEditor::setText(const QString &text)
{
    QsciScintilla::setText(text);
    // The new text is already in place here. Three calls during a hold leave one flag set, so one
    // check is owed, not three.
    if (m_checksHeld > 0)
        m_checksDue = true;
    else // setText is also a slot
        core::guarded(core::editorGuard, "text", [&] { indicatorFill(); });
}

// The path is taken by value and changed in place, so the caller's string keeps its form:
// "C:\a\b.py" comes back as "C:/a/b.py".
QString CodeEditor::checkPath(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void CodeEditor::updateCodeView()
{
    if (m_host)
        m_host->updateCodeView(outline());
}

const Outline &CodeEditor::outline()
{
    const OutlineTracker::Source source{
        int(SendScintilla(SCI_GETLINECOUNT)),
        [this](std::size_t position) {
            return int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
        },
        [this](int line) {
            const long start =
                SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
            const long end =
                SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
            // A negative position means that no line follows, so the end of the document closes
            // this one.
            const long stop = end < 0 ? SendScintilla(SCI_GETLENGTH) : end;
            const auto *bytes = reinterpret_cast<const char *>(SendScintilla(
                SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), stop - start));
            // The pointer leads into Scintilla's own buffer and holds only until the next call
            // that changes it, so the bytes are copied out.
            return bytes ? QByteArray(bytes, int(stop - start)) : QByteArray();
        },
        [this] { return text(); }};
    m_outline.update(source);
    return m_outline.outline();
}

void CodeEditor::messenger(const QString &)
{}

void CodeEditor::setFold()
{
    setFolding(CircledTreeFoldStyle);
}

void CodeEditor::unsetFold()
{
    setFolding(NoFoldStyle);
}

// The old lexer is released only after the new one has taken its place on the editor. Installing
// the current lexer again must not free it, hence the comparison.
void CodeEditor::installLexer(PythonLexer *lexer)
{
    PythonLexer *old = m_lexer;
    m_lexer = lexer;
    setLexer(lexer);
    applyColourTable(lexer);
    if (old != lexer)
        releaseLexer(old);
}

// The order matters: the font is set before the lexer is attached, and the word list comes after
// installLexer because it is built on m_lexer and reads its keywords.
void CodeEditor::setPythonStyle()
{
    m_style = QStringLiteral("Python");
    setAutoIndent(true);
    auto *lexer = new PythonLexer;
    lexer->setFont(m_font);
    lexer->setFoldComments(true);
    installLexer(lexer);
    setPythonAutocomplete();
    setFold();
}

void CodeEditor::setPythonPrintStyle()
{
    m_font = codeFontAt(10);
    setFont(m_font);
    auto *lexer = new PythonLexer;
    lexer->setFont(m_font);
    installLexer(lexer);
    setPythonAutocomplete();
    setFold();
    setNoneAutocomplete();
    unsetFold();
    // Only the member goes back to the normal size; the lexer keeps its 10 points for printing. A
    // later setPythonStyle then picks up the right font from m_font.
    m_font = codeFontAt(m_pointSize);
}

void CodeEditor::resetPythonPrintStyle(QsciLexer *lexer)
{
    m_font = codeFontAt(m_pointSize);
    setFont(m_font);
    lexer->setFont(m_font);
    setLexer(lexer);
    setMarginsFont(m_font);
    setMarginWidth(0, QFontMetrics(m_font).horizontalAdvance(QStringLiteral("0000")) + 5);
    setMarginLineNumbers(0, true);
    setMarginsBackgroundColor(QColor("#000000"));
    setMarginsForegroundColor(QColor("#FFFFFF"));
    setFoldMarginColors(QColor("blue"), QColor("blue"));
}

// m_autocomplete is a QPointer: when installLexer has freed the previous lexer together with its
// list, `old` is null here and nothing is deleted twice.
void CodeEditor::replaceAutocomplete(::QsciAPIs *apis)
{
    // Building the list made it the lexer's word source already; the old one would
    // otherwise stay a child of the lexer for as long as the lexer lives.
    QPointer<::QsciAPIs> old = m_autocomplete;
    m_autocomplete = apis;
    if (old && old != apis) {
        old->cancelPreparation();
        delete old;
    }
}

void CodeEditor::setPythonAutocomplete()
{
    replaceAutocomplete(new QsciAPIs(m_lexer));
    m_keywords = QString::fromUtf8(m_lexer->keywords(1)).split(QLatin1Char(' '));
    for (const QString &word : qAsConst(m_keywords))
        m_autocomplete->add(word);
    for (const QString &word : fixedWords())
        m_autocomplete->add(word);
    m_autocomplete->prepare();
    setAutoCompletionThreshold(1);
    setAutoCompletionSource(AcsAPIs);
    updateAutoComplete();
}

// Builds a new list each time, so words that have left the document drop out. The words come from
// text(), not from the argument. m_keywords is filled before documentEntries, which takes it as
// input.
void CodeEditor::updateAutoComplete(const QString &)
{
    auto *apis = new QsciAPIs(m_lexer);
    replaceAutocomplete(apis);
    m_keywords = QString::fromUtf8(m_lexer->keywords(1)).split(QLatin1Char(' ')) + fixedWords();
    for (const QString &word : qAsConst(m_keywords))
        apis->add(word);

    // Shipped lists in directory order; whatever is not a readable file is passed over.
    const QDir lists(m_settings.helpFolder + QStringLiteral("AutoCompleteLists"));
    const QFileInfoList entries =
        lists.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        QFile file(entry.filePath());
        if (!entry.isFile() || !file.open(QIODevice::ReadOnly))
            continue;
        for (const QString &line : wordListFileLines(file.readAll()))
            apis->add(line);
    }

    for (const QString &entry : documentEntries(text(), m_keywords))
        apis->add(entry);
    // Added words are offered only once they have been prepared, so this follows the last add. The
    // preparation goes on in a worker thread after the call returns.
    apis->prepare();
}

// Completion stays switched on but draws on an empty list, so there is nothing to offer.
void CodeEditor::setNoneAutocomplete()
{
    auto *apis = new ::QsciAPIs(m_lexer);
    replaceAutocomplete(apis);
    apis->clear();
    apis->prepare();
    setAutoCompletionThreshold(1);
    setAutoCompletionSource(AcsAPIs);
}

// Failure arrives in two ways, as a false result from printRange or as an exception; both are
// reported and return false.
bool printInPrintStyle(CodeEditor &editor, QsciPrinter &printer)
{
    bool printed = false;
    editor.setPythonPrintStyle();
    try {
        printed = printer.printRange(&editor);
        if (!printed)
            core::reportFailure(lcEditor,
                                QStringLiteral("print error: the document could not be printed"));
    } catch (const std::exception &e) {
        core::reportFailure(lcEditor,
                            QStringLiteral("print error: ") + QString::fromUtf8(e.what()));
    }
    // Stands after the catch block so that both outcomes reach it. It installs another new lexer,
    // which also frees the print lexer and its empty word list.
    editor.setPythonStyle();
    return printed;
}

} // namespace kelva::editor
