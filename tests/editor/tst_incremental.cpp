// The outline and the live-check marks kept up to date from the changed lines must be
// what a fresh editor given the same text shows, and the character count kept up to date
// at every change what counting the text gives.

#include "editortestkit.h"

#include <QtTest>

using kelva::editor::CodeEditor;

namespace {

// One edit of a scenario, carried out by matchesFullRebuild(). What a and b mean depends on kind:
// line and column for At, first byte and length for Delete, key code and repeat count for Key. The
// helpers below fill just the fields their kind uses.
struct Step
{
    enum Kind { At, Type, Key, Insert, Delete, Undo, Redo, ReplaceAll } kind;
    QString text;
    int a = 0;
    int b = 0;
};
using Steps = QVector<Step>;

Step at(int line, int column)
{
    return {Step::At, {}, line, column};
}
Step type(const QString &text)
{
    return {Step::Type, text};
}
Step insert(const QString &text)
{
    return {Step::Insert, text};
} // at the cursor, as a paste
// A negative length means up to the end of the text, so erase(0, -1) empties the editor.
Step erase(int from, int length)
{
    return {Step::Delete, {}, from, length};
} // byte positions
Step undo()
{
    return {Step::Undo};
}
Step redo()
{
    return {Step::Redo};
}
Step replaceAll(const QString &what)
{
    return {Step::ReplaceAll, what};
} // with the row's text
Step key(int code, int times = 1)
{
    return {Step::Key, {}, code, times};
}
Step backspace(int times)
{
    return key(Qt::Key_Backspace, times);
}
const Step Return = key(Qt::Key_Return);

// Replace-all as the find dialog does it: every match replaced under one hold of the
// live checks.
void replaceEvery(CodeEditor &e, const QString &what, const QString &with)
{
    // The hold ends when this function returns, after the last replacement. The search is literal,
    // case-sensitive and does not wrap: a replacement may contain the searched text, as "):" is
    // found in "):\n    def iç():", and a wrapping search would then never run out of matches.
    CodeEditor::LiveChecksHold hold(&e);
    if (!e.findFirst(what, false, true, false, false, true, 0, 0))
        return;
    do
        e.replace(with);
    while (e.findNext());
}

} // namespace

// Qt Test looks up the type of a data column as a metatype, and a vector of a type of our own has
// to be declared for that. The macro specialises a Qt template, so it must stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Steps)

class IncrementalTest : public QObject
{
    Q_OBJECT

private slots:
    void matchesFullRebuild_data();
    void matchesFullRebuild();
    void codePointCount_data();
    void codePointCount();
};

void IncrementalTest::matchesFullRebuild_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("replaceWith");

    const QString program = QStringLiteral("class Öğrenci:\n"
                                           "    def __init__(self, ad):\n"
                                           "        self.ad = ad  # (adı\n"
                                           "\n"
                                           "    def selam(self):\n"
                                           "        print('Merhaba ' + self.ad)\n"
                                           "\n"
                                           "def hesapla(sayılar):\n"
                                           "    toplam = [x * 2 for x in sayılar]\n"
                                           "    return {'toplam': sum(toplam)}\n"
                                           "\n"
                                           "if __name__ == '__main__':\n"
                                           "    hesapla([1, 2, 3])\n");
    // Several copies, so that an edit in the middle leaves lines before and after it that
    // are not looked at again.
    const QString copies = program.repeated(7);
    // Rows count from 0: three copies of 13 lines fill rows 0 to 38, and the fourth of the seven
    // starts at row 39. The scenarios add to it, so m + 3 is the blank line after __init__ and m +
    // 7 the line of hesapla. A line added to the program changes the 13 and these rows.
    const int m = 3 * 13;                            // first line of the middle copy
    // Letters such as Ö take two bytes in UTF-8, so the position comes from the encoded size and
    // not from the length of the QString.
    const int mb = 3 * int(program.toUtf8().size()); // its first byte

    QTest::newRow("typing a new function")
        << copies << Steps{at(m + 3, 0), type("def yeni(a):"), Return, type("return a")}
        << QString();
    QTest::newRow("typing an open bracket, then closing it")
        << copies << Steps{at(m + 8, 0), type("x = (1"), backspace(1), type(")")} << QString();
    QTest::newRow("turning a line into a definition and back")
        << copies << Steps{at(m + 12, 4), type("def "), backspace(4)} << QString();
    QTest::newRow("breaking a definition across lines")
        << copies << Steps{at(m + 7, 3), Return, backspace(1)} << QString();
    QTest::newRow("pasted block with Turkish letters")
        << copies
        << Steps{at(m + 6, 0), insert("def çiz(şekil):\n    ğ = 'ü'\nclass İ:\n    pass\n")}
        << QString();
    // The upper edit comes second, so the row of the lower one is still right when it is made. An
    // emoji is two QChars, four UTF-8 bytes and one code point, which sets the three ways of
    // counting apart.
    QTest::newRow("emoji in a string and a definition")
        << copies
        << Steps{at(m + 5, 8), insert("s = '😀 (' \n"), at(m + 0, 0), insert("def 😀():\n  pass\n")}
        << QString();
    // Byte 16 of a copy is the line feed after "class Öğrenci:". The 60 bytes from there take in
    // all of __init__ and the blank line after it, so the class line and "    def selam(self):"
    // become one line.
    QTest::newRow("deleting lines with definitions")
        << copies << Steps{erase(mb + 16, 60)} << QString();
    QTest::newRow("undo and redo of a paste")
        << copies
        << Steps{at(m + 4, 0), insert("def a():\n    (\ndef b():\n"), undo(), redo(), undo()}
        << QString();
    QTest::newRow("triple quote opened and closed")
        << copies << Steps{at(m + 3, 0), type("s = \"\"\""), at(m + 10, 0), type("\"\"\"")}
        << QString();
    QTest::newRow("an unclosed triple quote hides later brackets")
        << copies << Steps{at(m + 1, 0), insert("'''\n")} << QString();
    QTest::newRow("replace-all") << copies << Steps{replaceAll("self")} << QStringLiteral("öz");
    QTest::newRow("replace-all that adds lines")
        << copies << Steps{replaceAll("):")} << QStringLiteral("):\n    def iç():");
    // The backspace joins row 32 to row 31 and moves every later row up by one, so row 63 is by
    // then the line that began as row 64.
    QTest::newRow("lines joined and split where two runs of lines meet")
        << copies << Steps{at(32, 0), backspace(1), at(63, 2), Return, type("(")} << QString();
    // Bytes 0 to 7 are "def a():", 8 is the carriage return and 9 the line feed. Without byte 9
    // the lone carriage return still ends the line.
    QTest::newRow("crlf lines split and joined")
        << QStringLiteral("def a():\r\n  x = (\r\ndef b():\r\n")
        << Steps{erase(9, 1), insert("y"), at(1, 0), insert("\r"), erase(0, 1)} << QString();
    // The line feed and the carriage return before it become one line end, so the text grows by a
    // byte but not by a line.
    QTest::newRow("a line feed put after a carriage return")
        << QStringLiteral("x = 1\rdef a():\r  pass\r")
        << Steps{at(1, 0), insert("\n"), at(0, 0), insert("def b(\r")} << QString();
    // Scintilla does not end a line at a form feed, while Python's splitlines() does, so after one
    // the two row counts differ.
    QTest::newRow("a form feed makes Python lines of its own")
        << copies << Steps{at(m + 2, 0), insert("x\fdef ff():\n"), undo()} << QString();
    QTest::newRow("everything deleted and typed again")
        << copies << Steps{erase(0, -1), type("def son():"), Return, type("\"")} << QString();
}

// Compares after each step, not just at the end, so a wrong update shows at the step that made it,
// before a later edit can cover it up.
void IncrementalTest::matchesFullRebuild()
{
    QFETCH(QString, text);
    QFETCH(Steps, steps);
    QFETCH(QString, replaceWith);

    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    host.tabs.addTab(&e, QStringLiteral("deneme.py")); // the checks follow the current tab's edits
    e.setText(text);
    (void)e.outline();

    int number = 0;
    for (const Step &step : steps) {
        ++number;
        switch (step.kind) {
        case Step::At: e.setCursorPosition(step.a, step.b); break;
        case Step::Type: QTest::keyClicks(&e, step.text); break;
        case Step::Insert:
            e.SendScintilla(QsciScintillaBase::SCI_REPLACESEL, step.text.toUtf8().constData());
            break;
        case Step::Delete: {
            const long length = e.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
            const long count = step.b < 0 ? length - step.a : step.b;
            e.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(step.a),
                            count);
            break;
        }
        case Step::Undo: e.undo(); break;
        case Step::Redo: e.redo(); break;
        case Step::ReplaceAll: replaceEvery(e, step.text, replaceWith); break;
        case Step::Key:
            for (int i = 0; i < step.b; ++i)
                QTest::keyClick(&e, Qt::Key(step.a));
            break;
        }

        kelva::test::FakeHost freshHost;
        CodeEditor fresh(&freshHost);
        fresh.setText(e.text());
        // Keyword marks may still be waiting to be set in batches, so both editors finish theirs
        // before they are compared.
        kelva::test::settleMarks(e);
        kelva::test::settleMarks(fresh);
        const QByteArray where = "after step " + QByteArray::number(number);
        QVERIFY2(e.outline() == kelva::editor::outlineOf(e.text()), where);
        QVERIFY2(kelva::test::indicatorOffsets(e, CodeEditor::KeywordIndicator)
                     == kelva::test::indicatorOffsets(fresh, CodeEditor::KeywordIndicator),
                 where);
        QVERIFY2(kelva::test::indicatorOffsets(e, CodeEditor::ProblemIndicator)
                     == kelva::test::indicatorOffsets(fresh, CodeEditor::ProblemIndicator),
                 where);
        QVERIFY2(e.wordDict() == fresh.wordDict(), where);
        QVERIFY2(e.codePointCount() == int(e.text().toUcs4().size()), where);
        // A key that leaves no problem shows the cursor's place instead.
        const QString message = host.bar.currentMessage();
        const QString expected = freshHost.bar.currentMessage();
        // The cursor's place is accepted only where the fresh editor is silent. If that one shows
        // a warning, the edited editor must show the same text.
        if (!(expected.isEmpty() && message.startsWith(QStringLiteral("Satır: "))))
            QCOMPARE(message, expected);
        // The window's list gets the outline on every key release.
        if (step.kind == Step::Type || step.kind == Step::Key)
            QVERIFY2(host.outline == kelva::editor::outlineOf(e.text()), where);
    }
}

void IncrementalTest::codePointCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("editAt"); // a byte where one letter is typed first; -1 none
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("Turkish letters") << QStringLiteral("çğıöşü ÇĞİÖŞÜ") << -1;
    // The first emoji is bytes 1 to 4, so byte 5 is the start of "b" and the insertion splits no
    // letter. The text then has 12 code points, against 15 QChars and 21 bytes.
    QTest::newRow("emoji, edited in the middle") << QStringLiteral("a😀b\n😀😀 (x)\n") << 5;
    QTest::newRow("edited at the start") << QStringLiteral("ş\r\nx") << 0;
}

// The usage log's character count, read from the editor's own buffer wherever its last
// edit left the gap, is Python's len() of the text.
void IncrementalTest::codePointCount()
{
    QFETCH(QString, text);
    QFETCH(int, editAt);
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.setText(text);
    // The -1 must not reach Scintilla, which would take it as the cursor's position and insert
    // there.
    if (editAt >= 0)
        e.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(editAt), "y");
    const QString now = e.text();
    QCOMPARE(e.codePointCount(), int(now.toUcs4().size()));
}

QTEST_MAIN(IncrementalTest)
#include "tst_incremental.moc"
