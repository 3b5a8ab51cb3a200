/*
 * Prints a program through a fresh QsciPrinter once the print dialog, or a function set in its
 * place, has accepted.
 */
#include "files/printing.h"

#include "editor/codeeditor.h"

#include <Qsci/qsciprinter.h>

#include <QPrintDialog>

namespace kelva::files {

namespace {
// The local static is one object shared by askForPrinter and the setter. It starts empty, and an
// empty function means the real dialog.
std::function<bool(QPrinter &)> &answerSeam()
{
    static std::function<bool(QPrinter &)> answer;
    return answer;
}

bool askForPrinter(QPrinter &printer, QWidget *parent)
{
    if (answerSeam())
        return answerSeam()(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    return dialog.exec() == QDialog::Accepted;
}
} // namespace

void printProgram(editor::CodeEditor &editor, QWidget *parent)
{
    QsciPrinter printer;
    if (askForPrinter(printer, parent))
        editor::printInPrintStyle(editor, printer);
}

void testing::setPrintDialogAnswer(std::function<bool(QPrinter &)> answer)
{
    answerSeam() = std::move(answer);
}

} // namespace kelva::files
