/*
 * Drives the print command with its dialog replaced by a callback, which once picks a PDF file as
 * printer and once refuses. Both tests build a program folder, then the commands fixture, set the
 * dialog's answer and only then call onPrint. The first reads the PDF back through pdftotext, and
 * both look at the editor afterwards to see that its look was put back or left alone.
 */
#include "fakewindow.h"
#include "files/printing.h"
#include "filestest.h"
#include "support/testenv.h"

#include <QPrinter>
#include <QtTest>

using namespace kelva;

class TestPrint : public QObject
{
    Q_OBJECT

private slots:
    // The answers capture a test's locals by reference, so none may outlive its test; QtTest calls
    // this after a failed one too.
    void cleanup() { files::testing::setPrintDialogAnswer({}); }
    void printsTheWholeProgramThenRestoresTheLook();
    void cancelLeavesTheEditorAlone();
};

void TestPrint::printsTheWholeProgramThenRestoresTheLook()
{
    test::ProgramFolder folder;
    test::CommandsFixture fx;
    auto *editor = fx.window->addProgram("birinci = 1\nikinci = 2\nucuncu = 3\n");
    // Only part of the second line is selected, yet all three lines must be printed.
    editor->setSelection(1, 0, 1, 3);
    const int size = editor->pointSize();
    const QString pdf = folder.home() + "/out.pdf";
    files::testing::setPrintDialogAnswer([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });

    fx.commands->onPrint();

    QVERIFY(QFileInfo(pdf).size() > 0);
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    QVERIFY(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const char *line : {"birinci = 1", "ikinci = 2", "ucuncu = 3"})
        QVERIFY2(printed.contains(line), qPrintable(printed));
    QVERIFY(editor->folding() != QsciScintilla::NoFoldStyle);
    QVERIFY(editor->autoCompletionSource() != QsciScintilla::AcsNone);
    QCOMPARE(editor->pointSize(), size);
    QCOMPARE(editor->getLexer()->font(0).pointSize(), size);
}

void TestPrint::cancelLeavesTheEditorAlone()
{
    test::ProgramFolder folder;
    test::CommandsFixture fx;
    auto *editor = fx.window->addProgram("x = 1\n");
    auto *lexer = editor->getLexer();
    bool asked = false;
    files::testing::setPrintDialogAnswer([&](QPrinter &) {
        asked = true;
        return false;
    });

    fx.commands->onPrint();

    QVERIFY(asked);
    QCOMPARE(editor->getLexer(), lexer);
    QVERIFY(editor->folding() != QsciScintilla::NoFoldStyle);
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
