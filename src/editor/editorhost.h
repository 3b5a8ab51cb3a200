#pragma once

#include "editor/outline.h"

#include <QString>

class QStatusBar;
class QTabWidget;
class QUrl;

namespace kelva::config {
class Settings;
}

namespace kelva::editor {

class CodeEditor;

// What a code editor needs of the window that holds it. The main window implements it;
// tests use a small fake. Every call comes on the GUI thread. The editor never owns the
// host: the host outlives every editor it is given to.
class EditorHost
{
public:
    virtual ~EditorHost() = default;

    // The window's status bar: position text, notes (3000 ms) and the red warnings.
    virtual QStatusBar *editorStatusBar() = 0;

    // The tab widget that holds the editors; the editor marks its own tab with "*".
    virtual QTabWidget *notebook() = 0;

    // True only while an open command places a file's text into a new editor;
    // such a text change does not mark the tab.
    virtual bool isNewPythonFile() const = 0;

    // The editor gained the keyboard focus: make it the window's current editor.
    virtual void refresh(CodeEditor *editor) = 0;

    // The editor's outline after a key (its class and def lines).
    virtual void updateCodeView(const Outline &outline) = 0;

    // The outline's dead-code analysis ("Gereksiz Kod Analizi"): saves the program first.
    virtual void onCode() = 0;

    // The outline's style check ("Kod Stil Kontrolü Yap"): saves the program first.
    virtual void onCodeCheck() = 0;

    // Runs one shell command line on a thread of its own ("Terminal Aç"); reports nothing.
    virtual void startShellCommand(const QString &command) = 0;

    // Shows a local help page (a keyword click) in the window's help viewer, modally.
    virtual void openHelpPage(const QUrl &page) = 0;

    // The program's settings (font, tab width, key switches, help folder, terminal).
    virtual config::Settings &settings() = 0;
};

} // namespace kelva::editor
