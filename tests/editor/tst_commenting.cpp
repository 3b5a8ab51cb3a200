/*
 * Checks how line comments are switched on and off over one or more selections. mergePasses()
 * tests the joining of line ranges by itself. toggle() runs the whole command in an editor: it
 * sets the text and selections, toggles once, compares the text and the new selections, and then
 * undoes the change. menuEntryToggles() reaches the same command through the editor's action.
 */
#include "editor/commenting.h"
#include "editortestkit.h"

#include <QtTest>

using kelva::editor::CodeEditor;
using kelva::editor::LineRanges;

namespace {

// One selection as {line, index, line, index}: from (anchor) to (caret) on input,
// caret then anchor on output.
using Sel = QList<int>;
using Sels = QList<Sel>;

// Scintilla counts positions in UTF-8 bytes, whereas the tables count characters within a line.
long pos(CodeEditor &e, int line, int index)
{
    return e.positionFromLineIndex(line, index);
}

} // namespace

class CommentingTest : public QObject
{
    Q_OBJECT

private slots:
    void mergePasses_data();
    void mergePasses();
    void toggle_data();
    void toggle();
    void menuEntryToggles();
};

void CommentingTest::mergePasses_data()
{
    QTest::addColumn<LineRanges>("ranges");
    QTest::addColumn<LineRanges>("merged");

    // Ranges join where the last line of one is the first line of the next: 3 meets 3 and 5 meets
    // 5, so the first three become 1 to 8, while 10 stays alone.
    QTest::newRow("chain needs two passes")
        << LineRanges{{1, 3}, {3, 5}, {5, 8}, {10, 10}} << LineRanges{{1, 8}, {10, 10}};
    QTest::newRow("neighbours do not touch")
        << LineRanges{{1, 4}, {5, 6}} << LineRanges{{1, 4}, {5, 6}};
    // Sharing lines is not enough: 3 is neither end of the range 1 to 5, so both remain.
    QTest::newRow("inside is not touching")
        << LineRanges{{1, 5}, {3, 3}} << LineRanges{{1, 5}, {3, 3}};
    QTest::newRow("two carets on one line") << LineRanges{{2, 2}, {2, 2}} << LineRanges{{2, 2}};
    QTest::newRow("single") << LineRanges{{0, 0}} << LineRanges{{0, 0}};
}

void CommentingTest::mergePasses()
{
    QFETCH(LineRanges, ranges);
    QFETCH(LineRanges, merged);
    QCOMPARE(kelva::editor::mergeRanges(ranges), merged);
}

void CommentingTest::toggle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Sels>("selections");
    QTest::addColumn<bool>("rectangular");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<Sels>("after");

    // The mark goes behind the indent, at column 4. Afterwards the whole line is selected, with
    // the caret at its start and the anchor at its new end, column 10.
    QTest::newRow("caret at indent 4") << "    x = 1\ny = 2" << Sels{{0, 6, 0, 6}} << false
                                       << "    #x = 1\ny = 2" << Sels{{0, 0, 0, 10}};
    QTest::newRow("uncomment keeps the blank")
        << "# x\ny" << Sels{{0, 1, 0, 1}} << false << " x\ny" << Sels{{0, 0, 0, 2}};
    // All marks of a block stand in one column, that of the smallest indent, so the deeper line
    // keeps four blanks behind its mark.
    QTest::newRow("indents 4 and 8") << "    a\n        b" << Sels{{0, 0, 1, 9}} << false
                                     << "    #a\n    #    b" << Sels{{0, 0, 1, 10}};
    // An empty line counts as indent 0 and so pulls the marks to column 0, yet it gets no mark
    // itself.
    QTest::newRow("empty line puts marks at column 0")
        << "    a\n\n    b" << Sels{{0, 0, 2, 5}} << false << "#    a\n\n#    b"
        << Sels{{0, 0, 2, 6}};
    // A line of blanks counts by its length, here 2, so the marks stand in column 2 and the blank
    // line stays as it is.
    QTest::newRow("line of two blanks") << "    a\n  \n    b" << Sels{{0, 0, 2, 5}} << false
                                        << "  #  a\n  \n  #  b" << Sels{{0, 0, 2, 6}};
    // The first line is commented, so the block is uncommented; "b" has no mark to lose and stays.
    QTest::newRow("first line commented decides")
        << "#a\nb\n#c" << Sels{{0, 0, 2, 2}} << false << "a\nb\nc" << Sels{{0, 0, 2, 1}};
    // The first line is plain, so each line gains a mark, also one that had one. Toggling again
    // then gives back "#b".
    QTest::newRow("first line plain decides")
        << "a\n#b" << Sels{{0, 0, 1, 2}} << false << "#a\n##b" << Sels{{0, 0, 1, 3}};
    QTest::newRow("touching ranges form one block")
        << "#a\nb\nc" << Sels{{0, 0, 1, 0}, {1, 0, 2, 1}} << false << "a\nb\nc"
        << Sels{{0, 0, 2, 1}};
    QTest::newRow("separate ranges decide alone")
        << "#a\nb" << Sels{{0, 0, 0, 0}, {1, 0, 1, 0}} << false << "a\n#b"
        << Sels{{0, 0, 0, 1}, {1, 0, 1, 2}};
    // Here each line is judged alone and gets a selection of its own, unlike the same text in
    // "first line commented decides".
    QTest::newRow("rectangular flips each line")
        << "#a\nb\n#c" << Sels{{0, 0, 2, 1}} << true << "a\n#b\nc"
        << Sels{{0, 0, 0, 1}, {1, 0, 1, 2}, {2, 0, 2, 1}};
    // The changed line ends at column 9: the emoji counts as one character, although it takes two
    // UTF-16 units and four bytes.
    QTest::newRow("emoji and Turkish letters") << "x = '😀ğ'\ny = 1" << Sels{{0, 0, 0, 0}} << false
                                               << "#x = '😀ğ'\ny = 1" << Sels{{0, 0, 0, 9}};
    QTest::newRow("emoji line in a block") << "x = '😀ğ'\ny = 1" << Sels{{0, 0, 1, 5}} << false
                                           << "#x = '😀ğ'\n#y = 1" << Sels{{0, 0, 1, 6}};
    QTest::newRow("chain of selections")
        << "l0\nl1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10"
        << Sels{{1, 0, 3, 0}, {3, 0, 5, 0}, {5, 0, 8, 0}, {10, 0, 10, 0}} << false
        << "l0\n#l1\n#l2\n#l3\n#l4\n#l5\n#l6\n#l7\n#l8\nl9\n#l10"
        << Sels{{1, 0, 8, 3}, {10, 0, 10, 4}};
    QTest::newRow("selection ending at column 0") << "a\nb\nc\nd\ne" << Sels{{1, 0, 3, 0}} << false
                                                  << "a\n#b\n#c\n#d\ne" << Sels{{1, 0, 3, 2}};
    // The empty line after the final break belongs to the block, which is why the marks stand at
    // column 0 and not behind the indent.
    QTest::newRow("whole text with final break")
        << "    a\n    b\n"
        << Sels{{0, 0, 2, 0}} << false << "#    a\n#    b\n"
        << Sels{{0, 0, 2, 0}};
    QTest::newRow("empty document")
        << "" << Sels{{0, 0, 0, 0}} << false << "" << Sels{{0, 0, 0, 0}};
}

void CommentingTest::toggle()
{
    QFETCH(QString, text);
    QFETCH(Sels, selections);
    QFETCH(bool, rectangular);
    QFETCH(QString, expected);
    QFETCH(Sels, after);

    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.setText(text);
    e.SendScintilla(QsciScintillaBase::SCI_SETMULTIPLESELECTION, 1UL);
    if (rectangular) {
        const Sel &s = selections.first();
        e.SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONANCHOR, pos(e, s[0], s[1]));
        e.SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONCARET, pos(e, s[2], s[3]));
    } else {
        for (int i = 0; i < selections.size(); ++i) {
            const Sel &s = selections[i];
            // The message takes the caret first and the anchor second, the reverse of the input
            // order in Sel. The first selection replaces the editor's present one and the others
            // are added to it.
            e.SendScintilla(i == 0 ? QsciScintillaBase::SCI_SETSELECTION
                                   : QsciScintillaBase::SCI_ADDSELECTION,
                            static_cast<unsigned long>(pos(e, s[2], s[3])), pos(e, s[0], s[1]));
        }
    }

    e.toggle_commenting();

    QCOMPARE(e.text(), expected);
    Sels found;
    const long count = e.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS);
    for (long i = 0; i < count; ++i) {
        int cl, cc, al, ac;
        e.lineIndexFromPosition(int(e.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONNCARET, i)),
                                &cl, &cc);
        e.lineIndexFromPosition(int(e.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONNANCHOR, i)),
                                &al, &ac);
        // Caret first, then anchor, which is the order the "after" column uses.
        found << Sel{cl, cc, al, ac};
    }
    QCOMPARE(found, after);

    // One undo must bring back the whole text, so changes to several lines and ranges have to form
    // a single undo step.
    e.undo();
    QCOMPARE(e.text(), text);
}

void CommentingTest::menuEntryToggles()
{
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.setText(QStringLiteral("a = 1"));
    QList<QAction *> actions = e.actions();
    // The toggle is taken to be the last action of the editor, so an action added behind it would
    // be triggered here instead.
    actions.last()->trigger();
    QCOMPARE(e.text(), QStringLiteral("#a = 1"));
    actions.last()->trigger();
    QCOMPARE(e.text(), QStringLiteral("a = 1"));
}

QTEST_MAIN(CommentingTest)
#include "tst_commenting.moc"
