/*
 * Extends the code editor so that the learner's actions also reach the usage log, the error
 * console and the ribbon. The base editor handles a key first; the cursor and line count taken
 * around that call then serve to move the stored error lines, and the key's name decides about the
 * ribbon and the record. A drop is judged in steps that share m_refuseDrop: entering sets it,
 * letting go acts on it, leaving clears it. The panel host is held by reference and must outlive
 * the editor.
 */
#include "mainwindow/loggingeditor.h"

#include "core/report.h"
#include "editor/editorhost.h"
#include "mainwindow/loggingaction.h"
#include "mainwindow/panelhost.h"
#include "mainwindow/tabmenu.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/usagelog.h"
#include "run/writelog.h"
#include "widgets/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QMimeData>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include <exception>

namespace kelva::mainwindow {

namespace {
bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Control
           || key == Qt::Key_Meta;
}

bool changesLines(int key)
{
    return key == Qt::Key_Enter || key == Qt::Key_Return || key == Qt::Key_Delete
           || key == Qt::Key_Backspace;
}

} // namespace

LoggingEditor::LoggingEditor(PanelHost &panels, editor::EditorHost *host, run::writeLog *log,
                             LoggingMenus *snippetMenu, QWidget *parent)
    : editor::CodeEditor(host, parent),
      m_panels(panels),
      logAndInd(log),
      menus(snippetMenu)
{}

// Defined here because the header only forward-declares QMessageBox, and destroying the unique_ptr
// needs the full type.
LoggingEditor::~LoggingEditor() = default;

// Three sources in rising priority: the typed text, the fixed name from the table, then a key
// sequence. For Ctrl+Home the table first gives HOME, and the last step replaces it with
// Ctrl+Home.
QString LoggingEditor::keyName(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    static const struct
    {
        int key;
        const char *name;
    } names[] = {
        {Qt::Key_Tab, "TAB"},          {Qt::Key_Enter, "ENTER"}, {Qt::Key_Return, "ENTER"},
        {Qt::Key_Space, "SPC"},        {Qt::Key_Alt, "ALT"},     {Qt::Key_Home, "HOME"},
        {Qt::Key_Insert, "INSERT"},    {Qt::Key_End, "END"},     {Qt::Key_Delete, "DELETE"},
        {Qt::Key_Control, "CTRL"},     {Qt::Key_Up, "UP"},       {Qt::Key_Down, "DOWN"},
        {Qt::Key_Left, "LEFT"},        {Qt::Key_Right, "RIGHT"}, {Qt::Key_Escape, "ESC"},
        {Qt::Key_Backspace, "BCKSPC"},
    };
    QString name = text;
    for (const auto &entry : names) {
        if (entry.key == key) {
            name = QLatin1String(entry.name);
            break;
        }
    }
    const int mods = static_cast<int>(modifiers);
    const int sequenceBits = Qt::CTRL | Qt::ALT | Qt::META;
    // Any modifier besides Ctrl, Alt and Meta leaves a bit outside sequenceBits, so the earlier
    // name stays: Shift+Home is recorded as HOME. A lone Ctrl press is kept out as well and stays
    // CTRL.
    if (mods != 0 && (mods & ~sequenceBits) == 0 && key > 0 && !isModifierKey(key))
        name = QKeySequence(mods + key).toString(QKeySequence::PortableText);
    return name;
}

void LoggingEditor::keyPressEvent(QKeyEvent *event)
{
    try {
        int lineBefore = 0;
        int indexBefore = 0;
        // Read before the base editor handles the key, because afterwards the old position and
        // line count are gone.
        getCursorPosition(&lineBefore, &indexBefore);
        const int linesBefore = lines();
        editor::CodeEditor::keyPressEvent(event);
        int lineAfter = 0;
        int indexAfter = 0;
        getCursorPosition(&lineAfter, &indexAfter);
        if (logAndInd)
            logAndInd->clearIndıcator(this);

        const int key = event->key();
        const QString name = keyName(key, event->modifiers(), event->text());
        if (changesLines(key) && logAndInd)
            logAndInd->updateLines(this, {lineBefore, indexBefore}, {lineAfter, indexAfter},
                                   linesBefore);
        // Both spellings are needed: a lone Ctrl key is named CTRL by the table, while a sequence
        // such as Ctrl+C carries Qt's spelling.
        if (name.contains(QLatin1String("Ctrl")) || name.contains(QLatin1String("CTRL"))
            || key == Qt::Key_F10) {
            showFirstRibbonPage();
            if (key == Qt::Key_F10)
                m_panels.startInterpreter();
        }
        // Written once the window has drawn the key.
        if (name == QLatin1String("Ctrl+V"))
            m_panels.usageLog().logKey(QStringLiteral("Yapıştır: ")
                                       + QApplication::clipboard()->text());
        else if (!isModifierKey(key))
            m_panels.usageLog().logKey(QStringLiteral("Basılan Tuş: ") + name);
    } catch (const std::exception &e) {
        core::reportFailure(lcWindow, "error key press", QString::fromUtf8(e.what()));
    }
}

// The event is not passed to the base class; the release only serves to refresh undo and redo once
// the press has been handled.
void LoggingEditor::keyReleaseEvent(QKeyEvent *event)
{
    Q_UNUSED(event);
    redoUndosetEnabled();
}

void LoggingEditor::redoUndosetEnabled()
{
    m_panels.refreshUndoRedo();
}

void LoggingEditor::paste()
{
    editor::CodeEditor::paste();
    messenger(QStringLiteral("Yapıştır: ") + QApplication::clipboard()->text());
}

void LoggingEditor::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasFormat(QStringLiteral("text/plain"))) {
        event->ignore();
        return;
    }
    // A whole program from the snippet tree goes only onto an empty page. The drag is
    // taken all the same and refused when it is let go: a window that opens while the
    // pointer still holds the drag keeps the drag from ending on X11.
    const bool fromSnippetTree = qobject_cast<QTreeView *>(event->source()) != nullptr;
    // Worked out anew at each entry, so an earlier drag leaves no trace. A drag from another
    // program has no source object here and is not refused.
    m_refuseDrop = fromSnippetTree && menus && menus->forceNewPage && !text().isEmpty();
    event->accept();
}

void LoggingEditor::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_refuseDrop = false;
    editor::CodeEditor::dragLeaveEvent(event);
}

void LoggingEditor::dropEvent(QDropEvent *event)
{
    if (m_refuseDrop) {
        m_refuseDrop = false;
        // IgnoreAction tells the drag's source that nothing was taken over, although the event
        // itself is accepted.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        // Shown once the drag has ended.
        QTimer::singleShot(0, this, [this] {
            try {
                // The member keeps the box alive after this function returns, since show() does
                // not wait; a further refusal replaces it.
                mess = widgets::CustomizeMessageBox_Ok(
                    host()->settings(),
                    QStringLiteral("Sürüklemek istediğiniz sayfada yazılmış kodlar var. Bu kod "
                                   "örneğini çalıştırmak için <b> yeni bir sayfa</b> oluşturup o "
                                   "sayfaya <b>sürükleyebilirsiniz.</b>"),
                    QStringLiteral("critical"), true);
                mess->show();
            } catch (const std::exception &e) {
                core::reportFailure(lcWindow, "error drag", QString::fromUtf8(e.what()));
            }
        });
        return;
    }
    editor::CodeEditor::dropEvent(event);
    const QString dropped = event->mimeData()->text();
    move_cursor_to_end();
    messenger(QStringLiteral("Sürükle: ") + dropped);
}

// Works at the current cursor position, not at the end of the text: the same position is set again
// and its line brought into view.
void LoggingEditor::move_cursor_to_end()
{
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    setCursorPosition(line, index);
    ensureCursorVisible();
    ensureLineVisible(line);
}

void LoggingEditor::messenger(const QString &text)
{
    m_panels.usageLog().logfunc(text, QString(), std::nullopt, true);
}

void LoggingEditor::mousePressEvent(QMouseEvent *event)
{
    editor::CodeEditor::mousePressEvent(event);
    showFirstRibbonPage();
}

void LoggingEditor::showFirstRibbonPage()
{
    m_panels.showFirstRibbonPage();
}

} // namespace kelva::mainwindow
