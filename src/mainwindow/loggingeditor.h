#pragma once

#include "editor/codeeditor.h"

#include <memory>

class QMessageBox;

namespace kelva::run {
class writeLog;
}

namespace kelva::mainwindow {

class LoggingMenus;
class PanelHost;

// The editor of every tab: the code editor plus usage records for key presses, pastes,
// drops and chosen completions; after each key it clears the console's error mark and,
// for keys that add or remove lines, moves the stored error lines. Ctrl keys, F10 and a
// mouse press bring the ribbon's first page forward; F10 reaching the editor starts the
// interpreter. A snippet from a category that wants a new page is refused on a page that
// already holds code. GUI thread only; nothing thrown leaves a handler.
class LoggingEditor : public editor::CodeEditor
{
    Q_OBJECT

public:
    // `host` is the window's adapter for its editors, `panels` the one for its panels.
    LoggingEditor(PanelHost &panels, editor::EditorHost *host, run::writeLog *logAndInd,
                  LoggingMenus *menus, QWidget *parent);
    ~LoggingEditor() override;

    // The key's name in the usage record: the fixed names, a Ctrl/Alt/Meta sequence in
    // Qt's portable text, else the typed text.
    static QString keyName(int key, Qt::KeyboardModifiers modifiers, const QString &text);

    void paste() override;
    void redoUndosetEnabled();
    void move_cursor_to_end();
    void messenger(const QString &text) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showFirstRibbonPage();

    PanelHost &m_panels;
    run::writeLog *logAndInd;
    LoggingMenus *menus;
    std::unique_ptr<QMessageBox> mess;
    bool m_refuseDrop = false; // the drag under way is refused when it is let go
};

} // namespace kelva::mainwindow
