#pragma once

class QPrinter;
class QWidget;

#include <functional>

namespace kelva::editor {
class CodeEditor;
}

namespace kelva::files {

// Asks for a printer in Qt's print dialog (titled "Print") and prints the whole program
// of `editor` in its print look, bringing the editing look back afterwards, also after a
// failure. A cancelled dialog leaves the editor untouched. GUI thread only.
void printProgram(editor::CodeEditor &editor, QWidget *parent);

namespace testing {
// While set, the print dialog is not shown: `answer` may set up the printer (a PDF file,
// say) and returns whether the dialog was accepted. An empty function restores the dialog.
void setPrintDialogAnswer(std::function<bool(QPrinter &)> answer);
} // namespace testing

} // namespace kelva::files
