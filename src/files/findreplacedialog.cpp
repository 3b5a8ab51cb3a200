/*
 * Searches and replaces in one QScintilla editor from a two-page window whose pages mirror each
 * other. Clicks and Enter lead to findOnPage or the replace handlers, while typing and the case
 * boxes lead to findTextChange, which searches at once and lets setOutcome colour the fields and
 * label the buttons. The editor reports cursor moves to textPadClicked, which stores the
 * selection's start in line and index, where the next typed search begins. Direction and case are
 * read from the first page alone, so btnstate and the linked check boxes must keep both pages
 * equal.
 */
#include "files/findreplacedialog.h"

#include "editor/codeeditor.h"
#include "widgets/messagebox.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <iostream>

namespace kelva::files {

namespace {
const QString Grey = QStringLiteral("color:rgb(82, 95, 99)");
// setOutcome puts one of these two sheets on both search fields: red after a miss, white after a
// hit or for an empty field.
const QString WhiteField = QStringLiteral("background-color: rgb(255, 255, 255);");
const QString RedField = QStringLiteral("background-color: rgb(255, 203, 201);");

QString buttonStyle(const char *colour, const char *hover)
{
    return QStringLiteral("QPushButton { color: white;padding: 5px;font-size: 14px;margin: 4px "
                          "2px;border-radius: 4px; background-color: %1;} "
                          "QPushButton::hover{background-color:%2}")
        .arg(QLatin1String(colour), QLatin1String(hover));
}

// Creates a control at a fixed place on a page that has no layout; `page` owns it. A null `font`
// leaves the control with the font it inherits, as the text fields are made.
template <class W>
W *place(QWidget *page, const char *name, const QRect &geometry, const QFont *font,
         const QString &sheet = QString())
{
    auto *w = new W(page);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    if (font)
        w->setFont(*font);
    if (!sheet.isEmpty())
        w->setStyleSheet(sheet);
    return w;
}

// The context string is the lookup key of the translations, so it has to match them and not the
// class name. Without a translation Qt returns the Turkish text itself.
QString translated(const char *text)
{
    return QCoreApplication::translate("Find_Replace_Dialog", text);
}
} // namespace

// The dialog has no Qt parent, so destroying `mainWindow` does not destroy it. The settings are
// held by reference.
FindReplaceDialog::FindReplaceDialog(const config::Settings &settings, QWidget *mainWindow,
                                     QsciScintilla *textPad, QTabWidget *tabs, const QFont &font)
    : QDialog(nullptr),
      m_settings(settings),
      m_mainWindow(mainWindow),
      m_textPad(textPad),
      m_tabs(tabs)
{
    setObjectName(QStringLiteral("findAndReplaceWidget"));
    // The controls have absolute positions, so the size is fixed. The rightmost ends at x = 190 +
    // 341 = 531 and the lowest at y = 250 + 41 = 291 within their page.
    setFixedSize(577, 360);
    setWindowTitle(QStringLiteral("Bul ve Değiştir"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setStyleSheet(QStringLiteral("background-color: #CAD7E0;"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/headerLogo1.png")));
    initUI(font);
}

// The order matters: pages, initial choices, signals, texts, then the first search word. The
// method ends by showing the window, so constructing the dialog is enough to open it.
void FindReplaceDialog::initUI(const QFont &font)
{
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setFocusPolicy(Qt::TabFocus);
    tabWidget->setContextMenuPolicy(Qt::NoContextMenu);
    tabWidget->setStyleSheet(QStringLiteral(" background-color: rgb(255, 255, 255);"));
    tabWidget->setTabShape(QTabWidget::Rounded);
    tabWidget->setIconSize(QSize(20, 20));
    tabWidget->setElideMode(Qt::ElideNone);
    tabWidget->setUsesScrollButtons(false);
    tabWidget->setDocumentMode(false);
    tabWidget->setTabsClosable(false);
    tabWidget->setMovable(false);
    tabWidget->setTabBarAutoHide(false);
    tabWidget->setFont(font);
    buildFindPage(font);
    buildReplacePage(font);
    auto *layout = new QVBoxLayout;
    layout->addWidget(tabWidget);

    tabWidget->setCurrentIndex(0);
    // Set before connectSignals, so these defaults start neither btnstate nor a search.
    find_downButton->setChecked(true);
    replace_downButton->setChecked(true);
    find_matchCase->setChecked(true);
    replace_matchCase->setChecked(true);

    connectSignals();
    retranslateUi();

    // The signals are connected by now, so filling the field runs findTextChange at once. As line
    // and index are still -1, that search begins at the top of the text.
    if (m_textPad && m_textPad->hasSelectedText())
        find_findText->setText(m_textPad->selectedText());

    setLayout(layout);
    center();
    show();
}

void FindReplaceDialog::buildFindPage(const QFont &font)
{
    findDialog = new QWidget;
    findDialog->setObjectName(QStringLiteral("findDialog"));
    find_findText = place<QLineEdit>(findDialog, "find_findText", {190, 30, 341, 31}, nullptr);
    find_findButton = place<QPushButton>(findDialog, "find_findButton", {10, 250, 141, 41}, &font,
                                         buttonStyle("rgb(0, 170, 255)", "rgb(4, 124, 184)"));
    find_downButton =
        place<QRadioButton>(findDialog, "find_downButton", {240, 145, 105, 30}, &font, Grey);
    find_upButton =
        place<QRadioButton>(findDialog, "find_upButton", {140, 145, 95, 30}, &font, Grey);
    find_matchCase =
        place<QCheckBox>(findDialog, "find_matchCase", {140, 195, 246, 30}, &font, Grey);
    find_labelSearch =
        place<QLabel>(findDialog, "find_labelSearch", {20, 30, 161, 31}, &font, Grey);
    find_labelDirect =
        place<QLabel>(findDialog, "find_labelDirect", {20, 150, 101, 16}, &font, Grey);
    // The tab widget takes ownership of the page here. It must be added first: index 0 means the
    // find page in findTextChange, tabWidgetChanged, keyPressEvent and retranslateUi, which also
    // fills in the empty tab title.
    tabWidget->addTab(findDialog, QString());
}

// The controls shared with the find page have the same coordinates there, so they stay in place
// when the page changes.
void FindReplaceDialog::buildReplacePage(const QFont &font)
{
    replaceDialog = new QWidget;
    replaceDialog->setObjectName(QStringLiteral("replaceDialog"));
    QWidget *page = replaceDialog;
    replace_findButton = place<QPushButton>(page, "replace_findButton", {10, 250, 141, 41}, &font,
                                            buttonStyle("rgb(146, 212, 161)", "rgb(97, 140, 107)"));
    replace_labelDirect =
        place<QLabel>(page, "replace_labelDirect", {20, 150, 101, 16}, &font, Grey);
    replace_labelSearch =
        place<QLabel>(page, "replace_labelSearch", {20, 30, 161, 31}, &font, Grey);
    replace_findText = place<QLineEdit>(page, "replace_findText", {190, 30, 341, 31}, nullptr);
    replace_upButton =
        place<QRadioButton>(page, "replace_upButton", {140, 145, 95, 30}, &font, Grey);
    replace_downButton =
        place<QRadioButton>(page, "replace_downButton", {240, 145, 105, 30}, &font, Grey);
    replace_matchCase =
        place<QCheckBox>(page, "replace_matchCase", {140, 195, 246, 30}, &font, Grey);
    replace_replaceText =
        place<QLineEdit>(page, "replace_replaceText", {190, 90, 341, 31}, nullptr);
    replace_labelReplace =
        place<QLabel>(page, "replace_labelReplace", {20, 90, 161, 31}, &font, Grey);
    replaceButton = place<QPushButton>(page, "replaceButton", {180, 250, 141, 41}, &font,
                                       buttonStyle("rgb(227, 183, 154)", "rgb(171, 121, 89)"));
    replaceAllButton = place<QPushButton>(page, "replaceAllButton", {340, 250, 141, 41}, &font,
                                          buttonStyle("rgb(197, 210, 250)", "rgb(116, 140, 212)"));
    tabWidget->addTab(replaceDialog, QString());
}

void FindReplaceDialog::connectSignals()
{
    connect(tabWidget, &QTabWidget::currentChanged, this, &FindReplaceDialog::tabWidgetChanged);
    // One click makes two buttons toggle, the one switched on and the one switched off; btnstate
    // ignores the latter.
    for (QRadioButton *radio :
         {find_downButton, find_upButton, replace_downButton, replace_upButton})
        connect(radio, &QRadioButton::toggled, this, [this, radio] { btnstate(radio); });
    connect(find_findButton, &QPushButton::clicked, this, &FindReplaceDialog::find_btnClick);
    connect(replace_findButton, &QPushButton::clicked, this,
            &FindReplaceDialog::replace_findbtnClick);
    connect(replaceButton, &QPushButton::clicked, this, &FindReplaceDialog::replace_btnClick);
    connect(replaceAllButton, &QPushButton::clicked, this, &FindReplaceDialog::replaceAll_btnClick);
    connect(replace_findText, &QLineEdit::textChanged, this, &FindReplaceDialog::findTextChange);
    connect(find_findText, &QLineEdit::textChanged, this, &FindReplaceDialog::findTextChange);
    if (m_textPad) {
        connect(m_textPad, &QsciScintilla::cursorPositionChanged, this,
                &FindReplaceDialog::textPadClicked);
        // The QPointer is already null when this arrives, so a handler called later returns early.
        connect(m_textPad, &QObject::destroyed, this, &QDialog::reject);
    }
    // Each box copies its state to the other. The exchange ends by itself, because setting a state
    // a box already has emits no signal.
    connect(find_matchCase, &QCheckBox::stateChanged, replace_matchCase,
            [this](int state) { replace_matchCase->setCheckState(Qt::CheckState(state)); });
    connect(replace_matchCase, &QCheckBox::stateChanged, find_matchCase,
            [this](int state) { find_matchCase->setCheckState(Qt::CheckState(state)); });
    // Connected after the mirroring, since slots run in connection order: a click on the replace
    // page's box must reach find_matchCase, which caseFlag reads, before the search runs. One
    // click searches twice, once for each box.
    connect(find_matchCase, &QCheckBox::stateChanged, this, &FindReplaceDialog::findTextChange);
    connect(replace_matchCase, &QCheckBox::stateChanged, this, &FindReplaceDialog::findTextChange);
    if (m_tabs) {
        connect(m_tabs, &QTabWidget::currentChanged, this, &FindReplaceDialog::closeWhenEditorLeft);
        // Closing a tab other than the shown one changes no current index; the tabs' page
        // stack still tells that a page went.
        if (auto *pages = m_tabs->findChild<QStackedWidget *>(
                QStringLiteral("qt_tabwidget_stackedwidget"), Qt::FindDirectChildrenOnly))
            connect(pages, &QStackedWidget::widgetRemoved, this,
                    &FindReplaceDialog::closeWhenEditorLeft);
    }
}

void FindReplaceDialog::retranslateUi()
{
    find_findButton->setText(translated("Bul"));
    find_downButton->setText(translated("Aşağı"));
    find_upButton->setText(translated("Yukarı"));
    find_matchCase->setText(translated("Büyük-Küçük Harf Duyarlılığı"));
    find_labelSearch->setText(translated("Aranacak Kelime"));
    find_labelDirect->setText(translated("Arama Yönü"));
    tabWidget->setTabText(0, translated("Bul"));
    replace_findButton->setText(translated("Bul"));
    replace_labelDirect->setText(translated("Arama Yönü"));
    replace_labelSearch->setText(translated("Aranacak Kelime"));
    replace_upButton->setText(translated("Yukarı"));
    replace_downButton->setText(translated("Aşağı"));
    replace_matchCase->setText(translated("Büyük-Küçük Harf Duyarlılığı"));
    replace_labelReplace->setText(translated("Yeni Kelime"));
    replaceButton->setText(translated("Değiştir"));
    replaceAllButton->setText(translated("Tümünü Değiştir"));
    tabWidget->setTabText(1, translated("Değiştir"));
}

// Integer halves of the space left over: a 577 x 360 dialog on a 1920 x 1080 screen gets (671,
// 360). A screen smaller than the dialog gives negative values.
QPoint FindReplaceDialog::centredCorner(const QSize &screen, const QSize &dialog)
{
    return {(screen.width() - dialog.width()) / 2, (screen.height() - dialog.height()) / 2};
}

void FindReplaceDialog::center()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(centredCorner(screen->geometry().size(), size()));
}

// Called on any page change or removal, so it must check whether the editor is really gone. The
// editor itself has to be a page of the tabs, as indexOf does not look inside pages.
void FindReplaceDialog::closeWhenEditorLeft()
{
    if (!m_textPad || (m_tabs && m_tabs->indexOf(m_textPad) < 0))
        reject();
}

bool FindReplaceDialog::down() const
{
    return find_downButton->isChecked();
}

bool FindReplaceDialog::caseFlag() const
{
    return find_matchCase->checkState() != Qt::Unchecked;
}

// --- searching ---

void FindReplaceDialog::findOnPage(QLineEdit *field)
{
    if (!m_textPad)
        return;
    // The first press after a reset by setOutcome changes both buttons to "find next"; later
    // presses leave the labels alone.
    if (firstSearch) {
        firstSearch = false;
        find_findButton->setText(QStringLiteral("Sonrakini Bul"));
        replace_findButton->setText(QStringLiteral("Sonrakini Bul"));
    }
    const bool forward = down();
    int startLine, startIndex, endLine, endIndex;
    m_textPad->getSelection(&startLine, &startIndex, &endLine, &endIndex);
    m_textPad->findFirst(field->text(), false, caseFlag(), false, true, forward,
                         forward ? endLine : startLine, forward ? endIndex : startIndex);
}

void FindReplaceDialog::find_btnClick()
{
    findOnPage(find_findText);
}

void FindReplaceDialog::replace_findbtnClick()
{
    findOnPage(replace_findText);
}

void FindReplaceDialog::setOutcome(bool notFound)
{
    const QString sheet = notFound ? RedField : WhiteField;
    const QString text = notFound ? QStringLiteral("Bulunamadı") : QStringLiteral("Bul");
    find_findText->setStyleSheet(sheet);
    replace_findText->setStyleSheet(sheet);
    // A hit or an emptied field starts a new round, so the next press relabels the buttons. A miss
    // leaves the flag as it was.
    if (!notFound)
        firstSearch = true;
    find_findButton->setText(text);
    replace_findButton->setText(text);
}

void FindReplaceDialog::findTextChange()
{
    if (!m_textPad)
        return;
    const bool forward = down();
    // Both are -1 when there was no selection at the last cursor move, or no move yet; the typed
    // search then begins at the top.
    if (line == -1 && index == -1) {
        line = 0;
        index = 0;
    }
    const QString text =
        tabWidget->currentIndex() == 0 ? find_findText->text() : replace_findText->text();
    // Starting at the selection's start instead of its end lets a downward search keep its match
    // while the word grows: with "pr" found at column 5, adding "i" looks from column 5 again and
    // can select "pri" there.
    const bool found =
        m_textPad->findFirst(text, false, caseFlag(), false, true, forward, line, index);
    // Without this the match of the former text would stay selected beside a red field.
    if (!found)
        m_textPad->setSelection(line, index, line, index);
    // findFirst also fails for an empty text, which is not shown as a miss.
    setOutcome(!found && !text.isEmpty());
}

void FindReplaceDialog::textPadClicked()
{
    if (!m_textPad)
        return;
    int endLine, endIndex;
    m_textPad->getSelection(&line, &index, &endLine, &endIndex);
}

// --- replacing ---

bool FindReplaceDialog::selectionIsSearchText(const QString &text, bool cs) const
{
    // The caller has checked that the editor exists. The comparison follows the case box: "Sayi"
    // selected for "sayi" counts only when the box is off.
    return m_textPad->hasSelectedText()
           && m_textPad->selectedText().compare(text, cs ? Qt::CaseSensitive : Qt::CaseInsensitive)
                  == 0;
}

void FindReplaceDialog::replaceSelection(const QString &replacement)
{
    // The replacement is left selected, as after a search, so that searching goes on
    // right after it.
    const long start = m_textPad->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    m_textPad->replaceSelectedText(replacement);
    // Scintilla counts positions in UTF-8 bytes, not characters: "değer" has 5 letters but 6
    // bytes, so from position 10 the selection runs to 16. The cursor ends up behind the
    // replacement, where replaceAll_btnClick searches on.
    m_textPad->SendScintilla(QsciScintilla::SCI_SETSEL, start,
                             start + static_cast<long>(replacement.toUtf8().size()));
}

void FindReplaceDialog::replace_btnClick()
{
    if (!m_textPad)
        return;
    const bool forward = down();
    const bool cs = caseFlag();
    // If the selection does not match this text, the press only moves to the next occurrence, and
    // a second press replaces it.
    const QString text = replace_findText->text();
    // Only an occurrence of the search text is replaced, never some other selection the
    // learner has made since the last search.
    if (selectionIsSearchText(text, cs))
        replaceSelection(replace_replaceText->text());
    // Read after the replacement, which has moved the selection. Searching down from its end steps
    // over the new text even when that contains the search word.
    int sl, si, el, ei;
    m_textPad->getSelection(&sl, &si, &el, &ei);
    isFind = m_textPad->findFirst(text, false, cs, false, true, forward, forward ? el : sl,
                                  forward ? ei : si);
    // The search wraps, so a miss means that no occurrence is left. The selection shrinks to a
    // cursor at its end when searching down, or at its start when searching up.
    if (!isFind) {
        m_textPad->getSelection(&sl, &si, &el, &ei);
        const int l = forward ? el : sl;
        const int i = forward ? ei : si;
        m_textPad->setSelection(l, i, l, i);
    }
}

void FindReplaceDialog::replaceAll_btnClick()
{
    if (!m_textPad)
        return;
    QsciScintilla &pad = *m_textPad;
    const bool cs = caseFlag();
    const QString text = replace_findText->text();
    const QString replacement = replace_replaceText->text();
    // Bytes, to match the Scintilla positions that startPos is corrected with.
    const long replacementBytes = replacement.toUtf8().size();

    // Where the learner was: the end of the selection, else the cursor. After one wrap to
    // the top the loop ends at the first occurrence at or after it, so a replacement that
    // holds the search text is never replaced again.
    long startPos = pad.hasSelectedText() ? pad.SendScintilla(QsciScintilla::SCI_GETSELECTIONEND)
                                          : pad.SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    auto onward = [&] { return pad.findFirst(text, false, cs, false, false, true); };
    auto fromTop = [&] { return pad.findFirst(text, false, cs, false, false, true, 0, 0); };

    int count = 0;
    bool wrapped = false;
    bool stopped = false;
    {
        // The editor's live checks run once, over the finished text, not after every
        // replacement.
        const editor::CodeEditor::LiveChecksHold hold(qobject_cast<editor::CodeEditor *>(&pad));
        // Groups the replacements into one undo step. It must be paired with endUndoAction, so the
        // code between them has no early return.
        pad.beginUndoAction();
        bool found = onward();
        if (!found) {
            found = fromTop();
            wrapped = true;
        }
        while (found) {
            const long matchStart = pad.SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
            const long matchEnd = pad.SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
            // With "x x x", the cursor at 2 and "xx" as replacement, the matches at 2 and 5 are
            // replaced first, then after the wrap the one at 0. That moves startPos from 2 to 3,
            // and the next match, at 3, is new text and ends the loop with count 3.
            if (wrapped && matchStart >= startPos) {
                stopped = true;
                break;
            }
            replaceSelection(replacement);
            ++count;
            // A replacement before startPos shifts it by the difference in length, here 2 + 2 - 1
            // = 3. If startPos lay inside the match, that place no longer exists and the end of
            // the replacement takes over.
            if (matchStart < startPos)
                startPos = startPos < matchEnd
                               ? matchStart + replacementBytes
                               : startPos + replacementBytes - (matchEnd - matchStart);
            found = onward();
            if (!found && !wrapped) {
                wrapped = true;
                found = fromTop();
            }
        }
        pad.endUndoAction();
    }
    // The loop broke off at a match it did not replace, so the text still occurs; a new search
    // brings the colours and labels in line with that.
    if (stopped)
        findTextChange();
    messageBoxShow(count, text, replacement);
}

// The three values go into one arg call, which fills the places in a single pass, so a "%2" typed
// by the learner is not taken for a place. With no replacement the box says that nothing was
// found.
void FindReplaceDialog::messageBoxShow(int i, const QString &find_text, const QString &replace_text)
{
    if (i > 0)
        widgets::CustomizeMessageBox_Ok(
            m_settings,
            QStringLiteral("%1 adet \"%2\" ifadesi \"%3\" ile değiştirildi.")
                .arg(QString::number(i), find_text.toHtmlEscaped(), replace_text.toHtmlEscaped()),
            QStringLiteral("information"));
    else
        widgets::CustomizeMessageBox_Ok(m_settings,
                                        QStringLiteral("Değiştirilecek kelime bulunamadı."),
                                        QStringLiteral("critical"));
}

// --- coupling of the pages ---

void FindReplaceDialog::btnstate(QRadioButton *btn)
{
    if (!btn->isChecked())
        return;
    // Setting both pairs makes the other page's buttons toggle and call this again. That ends at
    // once, since setChecked emits nothing when the state stays the same.
    const bool toDown = btn == replace_downButton || btn == find_downButton;
    replace_downButton->setChecked(toDown);
    find_downButton->setChecked(toDown);
    replace_upButton->setChecked(!toDown);
    find_upButton->setChecked(!toDown);
}

// setText emits textChanged only if the text differs, so a page change starts a search just in
// that case. The new page is already current, so findTextChange reads the right field.
void FindReplaceDialog::tabWidgetChanged(int index)
{
    if (index == 0)
        find_findText->setText(replace_findText->text());
    else if (index == 1)
        replace_findText->setText(find_findText->text());
}

// Enter searches on both pages and never replaces. As QDialog does not get the key, it presses no
// default button either.
void FindReplaceDialog::keyPressEvent(QKeyEvent *event)
{
    // Only Enter is handled; nothing goes on to QDialog, so Escape does not close.
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        if (tabWidget->currentIndex() == 0)
            find_btnClick();
        else
            replace_findbtnClick();
    }
}

} // namespace kelva::files
