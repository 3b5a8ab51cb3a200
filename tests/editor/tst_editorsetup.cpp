/*
 * Builds CodeEditor objects against chosen settings and checks their starting state, margins,
 * colours, context menu, breakpoint and return from the print look. The tests first create an
 * EditorFolder, write into it any setting they need, and then construct the editor, so that it
 * comes up with those values. A FakeHost stands behind the editor and collects status bar messages
 * and call counts, which the tests read back. The _data functions feed rows to the test of the
 * same name, and no state passes from one test to the next.
 */
#include "editor/completionlist.h"
#include "editor/pythonlexer.h"
#include "editortestkit.h"

#include <Qsci/qsciprinter.h>

#include <QScrollBar>
#include <QtTest>

using kelva::editor::CodeEditor;

namespace {

// Measures in the editor's own font, so the expected margin widths follow the configured size and
// the fonts of the machine instead of fixed pixel counts.
int advance(const CodeEditor &e, const QString &text)
{
    return QFontMetrics(e.editorFont()).horizontalAdvance(text);
}

// Asks again for up to five seconds, because QScintilla prepares the words on another thread and
// an early query can come back empty. A timeout only returns false; the caller turns that into a
// test failure.
bool hasCompletions(CodeEditor &e)
{
    return QTest::qWaitFor(
        [&] {
            QStringList found;
            e.autocomplete()->updateAutoCompletionList({QStringLiteral("pri")}, found);
            return !found.isEmpty();
        },
        5000);
}

// A printer that fails the way a driver can: by reporting it or by throwing.
class FailingPrinter : public QsciPrinter
{
public:
    explicit FailingPrinter(bool throws)
        : m_throws(throws)
    {}
    int printRange(QsciScintillaBase *, int, int) override
    {
        if (m_throws)
            throw std::runtime_error("printer gone");
        // Becomes 0 in the int result, which is how a QsciPrinter reports an error. Nothing has
        // been drawn by then, so the output file gets no content from here.
        return false;
    }

private:
    bool m_throws;
};

} // namespace

class EditorSetupTest : public QObject
{
    Q_OBJECT

private slots:
    void freshEditor();
    void marginWidth_data();
    void marginWidth();
    void badNumbersFallBack();
    void colourTable();
    void breakpointMargin();
    void contextMenu();
    void contextEntriesAndBreakpoint_data();
    void contextEntriesAndBreakpoint();
    void printLookAndBack_data();
    void printLookAndBack();
    void resetPrintStyleKeepsLexerField();
};

void EditorSetupTest::freshEditor()
{
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    QCOMPARE(e.filename(), std::nullopt);
    QVERIFY(!e.hasBreakpoint());
    QCOMPARE(e.breakpointLine(), std::nullopt);
    QVERIFY(!e.debugging());
    QCOMPARE(e.folding(), QsciScintilla::CircledTreeFoldStyle);
    QCOMPARE(e.lookName(), QStringLiteral("Python"));
    // The lexer QScintilla works with and the one the editor keeps in its own field start out as
    // the same object; resetPythonPrintStyle() can make them differ.
    QCOMPARE(e.lexer(), e.getLexer());
    QVERIFY(e.isUtf8());
    QVERIFY(e.marginSensitivity(1));
    QVERIFY(!e.marginSensitivity(0));
    QCOMPARE(e.verticalScrollBar()->objectName(), QStringLiteral("codeEditorScroolBarV"));
    QCOMPARE(CodeEditor::checkPath(QStringLiteral("C:\\Users\\ali\\a.py")),
             QStringLiteral("C:/Users/ali/a.py"));

    // Emitting the signal by hand stands in for real focus, so the test needs no shown or active
    // window.
    emit e.SCN_FOCUSIN();
    QCOMPARE(host.refreshes, 1);
}

void EditorSetupTest::marginWidth_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<bool>("clamped");
    QTest::newRow("tab 6") << "6" << false;
    QTest::newRow("tab wider than the numbers") << "500" << true;
}

void EditorSetupTest::marginWidth()
{
    QFETCH(QString, tab);
    QFETCH(bool, clamped);
    kelva::test::EditorFolder folder;
    folder.set(QStringLiteral("Tab"), QStringLiteral("tab"), tab);
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    // With digits 10 pixels wide, tab 6 gives 40 - 6 = 34. Tab 500 would give -460, so the margin
    // falls back to the width of one digit, 10.
    const int expected = clamped ? advance(e, QStringLiteral("0"))
                                 : advance(e, QStringLiteral("0000")) - tab.toInt();
    QCOMPARE(e.marginWidth(0), expected);
    QCOMPARE(e.marginWidth(1), advance(e, QStringLiteral("00")));
}

void EditorSetupTest::badNumbersFallBack()
{
    kelva::test::EditorFolder folder;
    folder.set(QStringLiteral("Size"), QStringLiteral("size"), QStringLiteral("12.5"));
    // Neither value is a whole number: one has a fraction, the other is a word. Each setting falls
    // back on its own, to size 16 and tab width 6.
    folder.set(QStringLiteral("Tab"), QStringLiteral("tab"), QStringLiteral("dört"));
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    QCOMPARE(e.pointSize(), 16);
    QCOMPARE(e.tabWidth(), 6);
}

void EditorSetupTest::colourTable()
{
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    // The position in the table is the lexer's style number, so the order matters, and the loop
    // bound below must match the 16 entries.
    const char *colours[] = {"black", "green", "#448AFF", "#A60092", "#A60092", "#0D47A1",
                             "gray",  "gray",  "#0D47A1", "#007f7f", "black",   "black",
                             "gray",  "green", "gray",    "#5DD3AF"};
    for (int style = 0; style < 16; ++style) {
        QCOMPARE(e.getLexer()->color(style), QColor(colours[style]));
        QCOMPARE(e.getLexer()->paper(style), QColor("white"));
        QCOMPARE(e.getLexer()->font(style).pointSize(), e.pointSize());
    }
}

void EditorSetupTest::breakpointMargin()
{
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.setText(QStringLiteral("a = 1\nb = 2\nc = 3\n"));

    e.onMarginClicked(1, 0, Qt::NoModifier);
    QCOMPARE(e.breakpointLine(), 1);
    QCOMPARE(e.markersAtLine(0), 1u << CodeEditor::BreakpointMarker);
    QCOMPARE(host.bar.currentMessage(), QStringLiteral("Hata ayıklayıcı atandı 1"));

    host.bar.clearMessage();
    // While a breakpoint is set, a click on an unmarked line neither moves it nor adds a second
    // one. The bar was cleared first to show that the click also gives no message.
    e.onMarginClicked(1, 2, Qt::NoModifier);
    QCOMPARE(e.breakpointLine(), 1);
    QCOMPARE(e.markersAtLine(2), 0u);
    QCOMPARE(host.bar.currentMessage(), QString());

    // The arrow moves with its line; the recorded number stays.
    e.insertAt(QStringLiteral("x = 0\n"), 0, 0);
    QCOMPARE(e.markersAtLine(1), 1u << CodeEditor::BreakpointMarker);
    QCOMPARE(e.breakpointLine(), 1);

    e.onMarginClicked(1, 1, Qt::NoModifier);
    QVERIFY(!e.hasBreakpoint());
    QCOMPARE(e.breakpointLine(), std::nullopt);
    QCOMPARE(host.bar.currentMessage(), QStringLiteral("Hata Ayıklayıcı Silindi"));
}

void EditorSetupTest::contextMenu()
{
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    // Under this policy Qt builds the menu from the widget's actions, so the order of actions()
    // compared below is the order the user sees.
    QCOMPARE(e.contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList texts;
    for (QAction *a : e.actions())
        texts << (a->isSeparator() ? QStringLiteral("|") : a->text());
    QCOMPARE(texts,
             (QStringList{"Geri Al", "İleri Al", "|", "Kes", "Kopyala", "Yapıştır", "|",
                          "Tümünü Seç", "|", "Gereksiz Kod Analizi", "Kod Stil Kontrolü Yap", "|",
                          "Terminal Aç", "Yorum işareti ekle/sil                 Ctrl+K"}));
}

void EditorSetupTest::contextEntriesAndBreakpoint_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("kept");
    for (const char *e : {"Geri Al", "İleri Al", "Kes", "Kopyala", "Yapıştır"})
        QTest::newRow(e) << QString::fromUtf8(e) << false;
    // Selecting and the two checks leave the breakpoint alone, while the undo, redo and clipboard
    // entries above drop it, even when they have nothing to change.
    for (const char *e : {"Tümünü Seç", "Gereksiz Kod Analizi", "Kod Stil Kontrolü Yap"})
        QTest::newRow(e) << QString::fromUtf8(e) << true;
}

void EditorSetupTest::contextEntriesAndBreakpoint()
{
    QFETCH(QString, entry);
    QFETCH(bool, kept);
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.setText(QStringLiteral("a = 1\n"));
    e.onMarginClicked(1, 0, Qt::NoModifier);
    for (QAction *a : e.actions())
        if (a->text() == entry)
            a->trigger();
    QCOMPARE(e.hasBreakpoint(), kept);
    QCOMPARE(e.markersAtLine(0) != 0, kept);
    // Each row checks both counters, so an entry that reached the wrong host function, or reached
    // its own twice, would fail.
    QCOMPARE(host.onCodeCalls, entry == QStringLiteral("Gereksiz Kod Analizi") ? 1 : 0);
    QCOMPARE(host.onCodeCheckCalls, entry == QStringLiteral("Kod Stil Kontrolü Yap") ? 1 : 0);
}

void EditorSetupTest::printLookAndBack_data()
{
    QTest::addColumn<int>("failure"); // 0 none, 1 reported, 2 thrown
    QTest::newRow("printed") << 0;
    QTest::newRow("printer reports a failure") << 1;
    QTest::newRow("printer throws") << 2;
}

void EditorSetupTest::printLookAndBack()
{
    QFETCH(int, failure);
    kelva::test::EditorFolder folder;
    folder.set(QStringLiteral("Size"), QStringLiteral("size"), QStringLiteral("14"));
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.setText(QStringLiteral("def f():\n    print('merhaba')  # selam\n"));

    // The print look on its own: 10-point text, no words, no folding.
    e.setPythonPrintStyle();
    QCOMPARE(e.getLexer()->font(0).pointSize(), 10);
    QCOMPARE(e.folding(), QsciScintilla::NoFoldStyle);
    QVERIFY(!qobject_cast<kelva::editor::QsciAPIs *>(e.autocomplete()));
    // Only the lexer's fonts shrink for print; the editor's own font keeps the configured 14,
    // which is the size the lexer has to return to.
    QCOMPARE(e.editorFont().pointSize(), 14);
    // Puts the normal look back first, so that the checks after printing depend on what
    // printInPrintStyle() does and not on the print look set by hand above.
    e.setPythonStyle();

    QTemporaryDir out;
    const QString pdf = out.path() + "/cikti.pdf";
    std::unique_ptr<QsciPrinter> printer;
    if (failure)
        printer = std::make_unique<FailingPrinter>(failure == 2);
    else
        printer = std::make_unique<QsciPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    // Both kinds of failure must come back as false; an exception that got out of the call would
    // end the test here.
    QCOMPARE(kelva::editor::printInPrintStyle(e, *printer), failure == 0);
    // QFileInfo gives size 0 for a file that does not exist, so this holds for a failed print
    // whether or not a file was created.
    QCOMPARE(QFileInfo(pdf).size() > 0, failure == 0);

    // From here on the checks are the same for all three rows: the screen look has to return after
    // a failed print just as after a good one.
    QCOMPARE(e.getLexer()->font(0).pointSize(), 14);
    QCOMPARE(e.getLexer()->color(1), QColor("green"));
    QCOMPARE(e.folding(), QsciScintilla::CircledTreeFoldStyle);
    QVERIFY(qobject_cast<kelva::editor::QsciAPIs *>(e.autocomplete()));
    // Having the right API object back is not enough, since its words are prepared again in the
    // background; this waits until they can be found.
    QVERIFY(hasCompletions(e));
}

void EditorSetupTest::resetPrintStyleKeepsLexerField()
{
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    kelva::editor::PythonLexer given;
    kelva::editor::PythonLexer *own = e.getLexer();
    // Installs the passed lexer in QScintilla but leaves the editor's own field alone, so lexer()
    // and getLexer() now differ. The number margin becomes four digits plus 5, with no tab width
    // taken off.
    e.resetPythonPrintStyle(&given);
    QCOMPARE(e.lexer(), &given);
    QCOMPARE(e.getLexer(), own);
    QCOMPARE(e.marginWidth(0), advance(e, QStringLiteral("0000")) + 5);
    // Also takes `given` out of use before the function ends: locals are destroyed in reverse
    // order, so it goes before the editor does.
    e.setPythonStyle();
    QVERIFY(e.lexer() != &given);
}

QTEST_MAIN(EditorSetupTest)
#include "tst_editorsetup.moc"
