/*
 * Keeps the program's outline as two parallel lists, entry texts and line numbers, mirrored by the
 * widget's rows, and runs the dead-code check, the style check and the compile from a context
 * menu. A row's index is the link between the three, so updateCodeView changes them together and
 * gotoPos can turn the current row into a line. Each command first goes through prepareCheck,
 * which saves the program and needs a file name. The two checks then hold the editor in check mode
 * until their dialog is destroyed or fails to open.
 */
#include "mainwindow/codeview.h"

#include "core/pystr.h"
#include "core/report.h"
#include "editor/codeeditor.h"
#include "mainwindow/panelhost.h"
#include "mainwindow/tabwidget.h"

#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>

#include <exception>

namespace kelva::mainwindow {

// The tab widget is held through a QPointer and reads as null once deleted; the host is a plain
// pointer and has to outlive this view.
CodeView::CodeView(PanelHost *host, TabWidget *tabs)
    : QListWidget(nullptr),
      notebook(tabs),
      m_host(host)
{
    setObjectName(QStringLiteral("codeViewMainWidget"));
    verticalScrollBar()->setObjectName(QStringLiteral("codeViewScrollBarV"));
    horizontalScrollBar()->setObjectName(QStringLiteral("codeViewScrollBarH"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CodeView::openMenu);

    popMenu = new QMenu(this);
    popMenu->setObjectName(QStringLiteral("codeViewPopMenu"));
    auto *dead = new QAction(QStringLiteral("Geçersiz dosya bulundu "), this);
    auto *style = new QAction(
        QStringLiteral("Kod Stil Kontrolü Yap (python yazım denetleyicisi kullanarak)"), this);
    auto *compile = new QAction(QStringLiteral("Derle"), this);
    connect(dead, &QAction::triggered, this, &CodeView::onCode);
    connect(style, &QAction::triggered, this, &CodeView::onCodeCheck);
    connect(compile, &QAction::triggered, this, &CodeView::onCompile);
    popMenu->addAction(dead);
    popMenu->addSeparator();
    popMenu->addAction(style);
    popMenu->addSeparator();
    popMenu->addAction(compile);

    connect(this, &QListWidget::itemDoubleClicked, this, &CodeView::gotoPos);
}

void CodeView::openMenu(const QPoint &position)
{
    popMenu->exec(mapToGlobal(position));
}

Outline CodeView::makeDictForCodeView(const QString &text)
{
    return editor::outlineOf(text);
}

// Relies on `code` and the rows matching one to one on entry, as both are edited at the same
// indexes. From [A, B, C] to [A, X, B, C], head is 1 and tail is 2, so nothing is removed and only
// X is inserted, at row 1.
void CodeView::updateCodeView(const Outline &codeViewDict)
{
    // Most keys change no entry, or one: keep the rows before and after the first and the
    // last entry that differ.
    const int size = int(codeViewDict.size());
    int head = 0;
    while (head < size && head < code.size()
           && code.at(head) == codeViewDict[std::size_t(head)].second)
        ++head;
    // The tail may use only what the head has left, or an entry would count twice. From [A, A] to
    // [A], head is 1, tail stays 0 and one row is removed.
    int tail = 0;
    while (tail < size - head && tail < code.size() - head
           && code.at(code.size() - 1 - tail) == codeViewDict[std::size_t(size - 1 - tail)].second)
        ++tail;
    const int removed = code.size() - head - tail;
    for (int i = 0; i < removed; ++i) {
        // takeItem hands the item over to the caller, so it has to be deleted here. The index
        // stays at head because the later rows move up.
        delete takeItem(head);
        code.removeAt(head);
    }
    for (int i = head; i < size - tail; ++i) {
        code.insert(i, codeViewDict[std::size_t(i)].second);
        insertItem(i, code.at(i));
    }
    // The numbers are rewritten even when no entry changed, since a line added above a function
    // moves it without altering its text. After a change of size the list is emptied and the loop
    // below appends.
    if (linenumbers.size() != size)
        linenumbers.clear();
    for (int i = 0; i < size; ++i) {
        if (i < linenumbers.size())
            linenumbers[i] = codeViewDict[std::size_t(i)].first;
        else
            linenumbers.append(codeViewDict[std::size_t(i)].first);
    }
}

void CodeView::gotoPos()
{
    const int row = currentRow();
    editor::CodeEditor *editor = notebook ? notebook->textPad.data() : nullptr;
    // The row is -1 when no row is current. Without a usable row or editor the cursor stays put,
    // but the selection is still cleared.
    if (editor && row >= 0 && row < linenumbers.size()) {
        // Stored line numbers start at 1, the editor's at 0.
        const int line = linenumbers.at(row) - 1;
        editor->setCursorPosition(line, editor->lineLength(line) - 1);
        editor->setFocus();
    }
    clearSelection();
}

void CodeView::refresh()
{
    clearSelection();
}

bool CodeView::prepareCheck(const QString &unsaved, QString *fileName)
{
    clearSelection();
    if (!notebook || !notebook->textPad || !m_host)
        return false;
    // Saving comes before the editor and its name are read, so what the save leaves behind is what
    // counts. `fileName` is written only when true is returned.
    m_host->save();
    editor::CodeEditor *editor = notebook->textPad;
    if (!editor || !editor->filename()) {
        m_host->showStatus(unsaved);
        return false;
    }
    *fileName = *editor->filename();
    return true;
}

void CodeView::onCode()
{
    openCheck(
        QStringLiteral("Dosya adı olmadan kullanılmayan kod bulunamıyor!"),
        QStringLiteral("Ölü kod bulunurken hata oluştu"),
        QStringLiteral("Gereksiz kod analizi yapılamadı."),
        [this](editor::CodeEditor *checked) { return m_host->openDeadCodeCheck(checked, this); });
}

void CodeView::onCodeCheck()
{
    openCheck(
        QStringLiteral("dosya adı olmadan kodu kontrol edemez!"), QStringLiteral("style check"),
        QStringLiteral("Kod stili kontrolü yapılamadı."),
        [this](editor::CodeEditor *checked) { return m_host->openStyleCheck(checked, this); });
}

void CodeView::openCheck(const QString &unsaved, const QString &logged, const QString &failed,
                         const std::function<QDialog *(editor::CodeEditor *)> &open)
{
    QString fileName;
    const bool ready = prepareCheck(unsaved, &fileName);
    QPointer<editor::CodeEditor> checked;
    if (ready) {
        // Held weakly, so an editor deleted in the meantime reads as null in the clean-up.
        checked = notebook->textPad;
        try {
            // Check mode is switched on before the dialog opens and inside the try, so an
            // exception from either call reaches endCheckMode below. On success the early return
            // leaves check mode on, and the dialog's destruction ends it.
            checked->setDebugging(true);
            endCheckModeOnClose(open(checked), checked);
            return;
        } catch (const std::exception &e) {
            core::reportFailure(lcWindow,
                                logged + QStringLiteral(": ") + QString::fromUtf8(e.what()));
            m_host->showStatus(failed);
        }
    }
    // Reached when the preparation or the opening failed. In the first case `checked` is null and
    // only the current editor is reset.
    endCheckMode(checked);
}

void CodeView::endCheckModeOnClose(QDialog *dialog, editor::CodeEditor *checked)
{
    // The list deletes itself when closed, and when its editor goes.
    connect(dialog, &QObject::destroyed, this,
            [this, checked = QPointer<editor::CodeEditor>(checked)] { endCheckMode(checked); });
}

void CodeView::endCheckMode(editor::CodeEditor *checked)
{
    // The checked editor leaves check mode even when another tab is current by now.
    if (checked)
        checked->setDebugging(false);
    if (notebook && notebook->textPad)
        notebook->textPad->setDebugging(false);
}

void CodeView::onCompile()
{
    QString fileName;
    // Unlike the two checks, compiling does not put the editor in check mode, so there is nothing
    // to undo afterwards.
    if (!prepareCheck(QStringLiteral("dosya adı olmadan derlenemez!"), &fileName))
        return;
    m_host->compile(fileName);
    m_host->showStatus(QStringLiteral("Bitti !"));
}

} // namespace kelva::mainwindow
