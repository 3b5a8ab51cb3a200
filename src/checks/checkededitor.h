#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QsciScintilla;

namespace kelva::checks {

// What a check window needs of the editor whose program it examines. The main window
// fills it for a code editor; tests use a plain QsciScintilla. The window watches the
// editor and closes when the editor goes; it calls the two functions only while the
// editor still exists.
struct CheckedEditor
{
    QsciScintilla *editor = nullptr;
    // The full path of the editor's file; empty while the program has no name.
    std::function<QString()> fileName;
    // Writes this editor's text to its file (not whichever editor is current).
    std::function<void()> save;
    // The outline list's position within its parent: the window places itself from it.
    QPoint outlinePosition;
};

} // namespace kelva::checks
