#pragma once

#include "editor/outline.h"

#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QDialog;
class QMenu;

namespace kelva::editor {
class CodeEditor;
}

namespace kelva::mainwindow {

class PanelHost;
class TabWidget;

// The outline of the current program: one entry per line that begins a class or a
// function, keyed by its 1-based line number, in line order.
using Outline = editor::Outline;

// The code outline. The main window keeps one but never shows it: what matters is the
// outline data, the dead-code command that the editor's context menu reaches, and the
// position from which the check dialogs place themselves. GUI thread only.
class CodeView : public QListWidget
{
    Q_OBJECT

public:
    // Without a host (tests) the checks and the compile do nothing.
    explicit CodeView(PanelHost *host = nullptr, TabWidget *notebook = nullptr);

    // Lines split as Python's str.splitlines does, each stripped of white space at both
    // ends; entries are the lines that then begin with "class " or "def ".
    static Outline makeDictForCodeView(const QString &text = QString());
    // Rows whose entry is unchanged are left as they are.
    void updateCodeView(const Outline &codeViewDict);

    void onCode();
    void onCodeCheck();
    void onCompile();
    void gotoPos();
    void refresh();

    QList<QString> code;
    QList<int> linenumbers;

private:
    void openMenu(const QPoint &position);
    // The frame of the three checks: clears the selection, saves the program and gives
    // the file name, or shows `unsaved` in the status bar and gives nothing.
    bool prepareCheck(const QString &unsaved, QString *fileName);
    // Opens a check's list over the current editor, which is in check mode while the list
    // is open. `unsaved`: the status text when the program has no name; a check that could
    // not run is logged after `logged` and told in the status bar as `failed`.
    void openCheck(const QString &unsaved, const QString &logged, const QString &failed,
                   const std::function<QDialog *(editor::CodeEditor *)> &open);
    // Takes the checked editor and the current one out of check mode.
    void endCheckMode(editor::CodeEditor *checked);
    // The same, once the check's list is gone.
    void endCheckModeOnClose(QDialog *dialog, editor::CodeEditor *checked);

    QPointer<TabWidget> notebook;
    PanelHost *m_host;
    QMenu *popMenu = nullptr;
};

} // namespace kelva::mainwindow
