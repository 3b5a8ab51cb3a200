/*
 * Checks what an editor shows by itself as its text changes: squiggles and a status bar warning
 * for unmatched brackets and quotes, marks on help keywords, the star on a changed tab and the
 * notice that the text has settled. A typical test builds a fake host and an editor, puts the
 * editor in a tab, changes the text and reads the result back from Scintilla's indicators and the
 * host. Offsets are UTF-8 bytes, as Scintilla counts them, not characters. Tests that need known
 * keywords write the keyword file before the editor is made.
 */
#include "editortestkit.h"

#include <QtTest>

using kelva::editor::CodeEditor;
using kelva::editor::HelpKeywords;

namespace {

// Compared as a whole string with the bar's style sheet, so it must match the editor's warning
// style to the letter, spaces included.
const QString Red = QStringLiteral(
    "QStatusBar{padding-left:8px;background:rgba(255,0,0,255);color:white;font-weight:bold;}");

// Five entries are usable; the empty keyword and the page that is a number must be left out. The
// order matters to helpClick(), where a byte shared by two keywords opens the page of the later
// one. A keyword ending in ")" would end this raw string early.
const QByteArray Keywords = R"({
    "print(": "print.html",
    "if": "if.html",
    "aa": "aa.html",
    "değer": "deger.html",
    "": "bos.html",
    "sayi": 12,
    "in": "in.html#liste"
})";

// Turns the editor's list of byte offsets and keyword numbers into readable keywords. The map
// holds one keyword for an offset, which loses nothing here because no keyword in Keywords is the
// beginning of another.
QMap<int, QString> marksOf(const CodeEditor &e)
{
    QMap<int, QString> out;
    for (const auto &[offset, keyword] : e.wordDict())
        out.insert(int(offset), e.valueList().keyword(keyword));
    return out;
}

using Marks = QMap<int, QString>;

} // namespace

class LiveCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void brackets_and_quotes_data();
    void brackets_and_quotes();
    void freshCommentIsKnownAtOnce();
    void theCheckSkipsWhatTheLexerCallsAComment_data();
    void theCheckSkipsWhatTheLexerCallsAComment();
    void laterLinesFollowAChangedString_data();
    void laterLinesFollowAChangedString();
    void keywordMarks_data();
    void keywordMarks();
    void keywordFileRules();
    void marksFollowEdits();
    void aKeyLeavesTheMarksOfOtherLines_data();
    void aKeyLeavesTheMarksOfOtherLines();
    void brokenKeywordFileStillBuilds_data();
    void brokenKeywordFileStillBuilds();
    void helpClick_data();
    void helpClick();
    void tabMark_data();
    void tabMark();
    void heldChecksRunOnceAtTheEnd();
    void heldBatchWithAnEditAboveAnEarlierOne();
    void typingLeavesTheStatusBarIdle();
    void aBurstOfChangesSettlesOnce();
    void aBigProgramIsMarkedOnScreenFirst();
};

void LiveCheckTest::brackets_and_quotes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("squiggles");
    QTest::addColumn<QString>("message");

    // The closer at 8 pairs with the nearest opener, at 6, so the one at 5 is left over.
    QTest::newRow("first of two openers")
        << "print((1)" << QList<int>{5} << "( Parantezini kapatınız. ";
    QTest::newRow("closer without opener")
        << "a)" << QList<int>{1} << ") Parantezinin açma parantezini ekleyiniz. ";
    // The order in the text matters: a closer cannot pair with an opener that comes after it, so
    // both are marked. The message names openers first, then closers.
    QTest::newRow("closer before opener")
        << ")(" << QList<int>{0, 1}
        << "( Parantezini kapatınız. ) Parantezinin açma parantezini ekleyiniz. ";
    QTest::newRow("same opener twice") << "((" << QList<int>{0, 1} << "( Parantezini kapatınız. ";
    // With more than one kind left open the message lists them and takes its plural form; in the
    // row above, two openers of the same kind are named once.
    QTest::newRow("three kinds") << "([{" << QList<int>{0, 1, 2}
                                 << "(, [, { Parantezlerini kapatınız. ";
    // Each kind keeps its own stack of openers, so crossed pairs count as matched.
    QTest::newRow("kinds balanced on their own") << "([)]" << QList<int>{} << "";
    QTest::newRow("one-hash comment") << "x = 1  # (" << QList<int>{} << "";
    QTest::newRow("comment block counts") << "## (" << QList<int>{3} << "( Parantezini kapatınız. ";
    // Brackets inside strings take part: the openers are at 5 and 7, the closer at 9 takes the one
    // at 7, and the squiggle falls on 5.
    QTest::newRow("inside a string counts")
        << "print(\"(\")" << QList<int>{5} << "( Parantezini kapatınız. ";
    // The three letters take two bytes each, so the bracket is at byte 9 though it is the seventh
    // character.
    QTest::newRow("multibyte letters before")
        << "şğü = (1" << QList<int>{9} << "( Parantezini kapatınız. ";
    QTest::newRow("apostrophe") << "it's" << QList<int>{2} << "Tek Tırnak kapatılmadı!";
    // The quote at 8 follows a backslash and is not counted. Those at 4 and 10 make an even
    // number, so nothing is left open.
    QTest::newRow("escaped quote") << "s = 'it\\'s'" << QList<int>{} << "";
    // Just the one byte before a quote is looked at. The quote at 8 follows a backslash and is not
    // counted, which leaves a single quote, at 4.
    QTest::newRow("escaped backslash before the quote")
        << "s = 'a\\\\'" << QList<int>{4} << "Tek Tırnak kapatılmadı!";
    QTest::newRow("triple quotes") << "\"\"\"doc\"\"\"" << QList<int>{} << "";
    QTest::newRow("quote in comment") << "x = 1  # it's" << QList<int>{} << "";
    // Both kinds are odd and both get a squiggle, but the bar has room for one warning and the
    // double quote wins.
    QTest::newRow("both kinds odd") << "a = \"x'" << QList<int>{4, 6} << "Çift Tırnak kapatılmadı!";
    // The closer at 5 takes the opener at 2, leaving 1, and the quote at 3 has no partner. Both
    // are marked, while the message speaks of the quote alone.
    QTest::newRow("bracket and odd double quote")
        << "f((\"x)" << QList<int>{1, 3} << "Çift Tırnak kapatılmadı!";
    QTest::newRow("empty") << "" << QList<int>{} << "";
}

void LiveCheckTest::brackets_and_quotes()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, squiggles);
    QFETCH(QString, message);

    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    host.tabs.addTab(&e, QStringLiteral("Program*"));
    // An old message and the warning style are put in place before the text is set, so a text
    // without problems has to clear both and an unbalanced one has to replace the message.
    host.bar.showMessage(QStringLiteral("eski"));
    host.bar.setStyleSheet(Red);
    e.setText(text);

    const std::vector<int> found = kelva::test::indicatorOffsets(e, CodeEditor::ProblemIndicator);
    QCOMPARE(QList<int>(found.begin(), found.end()), squiggles);
    QCOMPARE(host.bar.currentMessage(), message);
    QCOMPARE(host.bar.styleSheet(), message.isEmpty() ? QString() : Red);
    // findUnmatched() is asked about round brackets alone, so its openers are checked to be among
    // the squiggles, which may also hold other kinds, closers and quotes.
    const auto paren = e.findUnmatched('(', ')');
    for (std::size_t offset : paren.open)
        QVERIFY(squiggles.contains(int(offset)));
    host.tabs.removeTab(0);
}

void LiveCheckTest::freshCommentIsKnownAtOnce()
{
    // The check runs inside the change notification, before Scintilla has styled the new
    // bytes; a closer typed into a new comment must not flash a warning.
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    host.tabs.addTab(&e, QStringLiteral("Program*"));
    e.setText(QStringLiteral("x = 1  "));
    e.setCursorPosition(0, 7);
    for (QChar c : QStringLiteral("# )")) {
        e.insert(QString(c));
        // insert() leaves the cursor in front of the new character. Without this move the next one
        // would land before it, and the ")" would end up ahead of the "#", outside the comment.
        e.setCursorPosition(0, e.text().size());
        QCOMPARE(host.bar.currentMessage(), QString());
    }
    QVERIFY(kelva::test::indicatorOffsets(e, CodeEditor::ProblemIndicator).empty());
    host.tabs.clear();
}

void LiveCheckTest::theCheckSkipsWhatTheLexerCallsAComment_data()
{
    // There is no column for the expected result: the styles the lexer gives to the same text are
    // the measure, so a new row needs just a program.
    QTest::addColumn<QString>("text");
    QTest::newRow("comment") << QStringLiteral("x = (1  # )\n");
    QTest::newRow("comment block") << QStringLiteral("## (\nx = 1 # )\n");
    QTest::newRow("hash in strings") << QStringLiteral("s = '#(' + \"#[\"  # )\nt = 1\n");
    QTest::newRow("hash right after a string") << QStringLiteral("'a'# (\n\"b\"#[\n");
    // A plain string left open ends with its line, so the "#" on the next line starts a comment.
    // The row after this one has a backslash before the line end, which carries the string on.
    QTest::newRow("string left open at the line end")
        << QStringLiteral("s = 'abc\n# (\nt = \"x # [\n# ]\n");
    QTest::newRow("string continued by a backslash") << QStringLiteral("s = 'abc\\\n# (' # )\n");
    QTest::newRow("continued over CR LF")
        << QStringLiteral("s = 'a\\\r\n# (' # )\r\nt = 'b\r\n# [\r\n");
    QTest::newRow("escaped quotes")
        << QStringLiteral("s = 'it\\'s # (' # )\nd = \"\\\"#\\\\\" # [\n");
    // In Python a backslash keeps the next quote from closing the string even when the string is
    // raw, so the first "#" here is still inside it.
    QTest::newRow("raw string ending in a backslash")
        << QStringLiteral("r = r'\\' # (\nx = 1 # )\n");
    QTest::newRow("triple quotes over lines")
        << QStringLiteral("s = '''\n# (\n'''\n# )\nd = \"\"\"a\\\"\"\"\n# [\n\"\"\" # ]\n");
    QTest::newRow("quotes inside triple quotes")
        << QStringLiteral("s = '''it's \"#\" ( '' '''  # )\n");
    QTest::newRow("f-string") << QStringLiteral("f'{x}' # (\nf\"{y!r:>10}\" # [\n");
    QTest::newRow("f-string with another quote inside") << QStringLiteral("f\"{d['a']}\" # (\n");
    QTest::newRow("f-string with its own quote inside")
        << QStringLiteral("f\"{d[\"a\"]}\" # (\nx # )\n");
    QTest::newRow("f-string format with a field")
        << QStringLiteral("f'{x:>{w}}' # )\nf'{x:#>4}' # (\n");
    QTest::newRow("doubled braces") << QStringLiteral("f'{{x}}' # (\nf'{{' # [\n");
    // The letters before the quote decide whether "{" opens an expression, and with it whether the
    // next quote closes the string. Each line therefore tries one prefix with a lone brace and a
    // "#" after it.
    QTest::newRow("prefixes") << QStringLiteral(
        "rf'{x' # (\nfr'{x' # [\nbf'{' # {\nx.f'{' # )\nF'{' # ]\nu'{' # }\n");
    QTest::newRow("name before the prefix") << QStringLiteral("çf'{' # (\nxf'{' # [\n_f'{' # {\n");
    QTest::newRow("expression left open at the line end")
        << QStringLiteral("f'{x\n# (\ny = ')' # [\n");
    QTest::newRow("expression over lines")
        << QStringLiteral("f'''{\nx # (\n}''' # )\nf\"\"\"{y\n# [\n\"\"\" # ]\n");
    QTest::newRow("comment inside an expression") << QStringLiteral("f'{x # (\n' # )\n");
    QTest::newRow("f-string inside an expression")
        << QStringLiteral("f'{f\"{x}\"}' # (\nf'{ {1: 2}[1] }' # )\n");
    QTest::newRow("code around") << QStringLiteral(
        "@dec # (\n1# )\nx = 1 + \\\n  2 # [\nlambda: '#' # ]\n");
    // Real programs, when the interpreter's library is there to read.
    for (const char *name :
         {"argparse.py", "dataclasses.py", "string.py", "typing.py", "tokenize.py"}) {
        // A file that cannot be opened adds no row, so the test also passes on a machine without
        // this Python.
        QFile file(QStringLiteral("/usr/lib/python3.11/") + QLatin1String(name));
        if (file.open(QIODevice::ReadOnly))
            QTest::newRow(name) << QString::fromUtf8(file.readAll());
    }
}

// The check knows comments without asking the lexer: it must skip exactly the bytes the
// lexer styles as a one-hash comment, in one pass and run by run as an editor keeps it.
void LiveCheckTest::theCheckSkipsWhatTheLexerCallsAComment()
{
    QFETCH(QString, text);
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    host.tabs.addTab(&e, QStringLiteral("Program*"));
    e.setText(text);
    // Styles the whole text first. A byte not styled yet would not read as a comment, and its
    // brackets would be counted below.
    kelva::test::colourise(e);
    const QByteArray bytes = text.toUtf8();

    // The expected result, built byte by byte with the lexer's styles deciding what to skip. The
    // counting follows the same rules as the editor's check; the two differ in how they know a
    // comment.
    kelva::editor::BracketScan lexed;
    for (int i = 0; i < bytes.size(); ++i) {
        if (e.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(i))
            == kelva::editor::CommentStyle)
            continue;
        const char ch = bytes[i];
        // Openers sit at even places and closers at odd ones, and each pair of places is one kind:
        // "]" is at 3, so it is a closer of the second kind, the square brackets. Bytes of letters
        // outside ASCII are never found here.
        const int pair = QByteArray("()[]{}").indexOf(ch);
        kelva::editor::Unmatched *u = pair < 0   ? nullptr
                                      : pair < 2 ? &lexed.paren
                                      : pair < 4 ? &lexed.bracket
                                                 : &lexed.brace;
        // An opener waits on its stack. A closer takes the latest opener off, or is itself
        // recorded as unmatched when none is waiting, so what remains at the end is what has no
        // partner.
        if (u && pair % 2 == 0)
            u->open.push_back(std::size_t(i));
        else if (u && u->open.empty())
            u->close.push_back(std::size_t(i));
        else if (u)
            u->open.pop_back();
        else if ((ch == '\'' || ch == '"') && (i == 0 || bytes[i - 1] != '\\')) {
            // Quotes are counted rather than paired, wherever they stand outside comments. The
            // offset of the last one is kept as the place to mark when the count is odd.
            kelva::editor::QuoteCount &q = ch == '\'' ? lexed.single : lexed.dbl;
            ++q.count;
            q.last = std::size_t(i);
        }
    }
    // The view does not copy the text, so bytes has to stay alive and unchanged while it is
    // scanned.
    const kelva::editor::BracketScan scanned =
        kelva::editor::scanBrackets(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    QCOMPARE(scanned.paren.open, lexed.paren.open);
    QCOMPARE(scanned.paren.close, lexed.paren.close);
    QCOMPARE(scanned.bracket.open, lexed.bracket.open);
    QCOMPARE(scanned.bracket.close, lexed.bracket.close);
    QCOMPARE(scanned.brace.open, lexed.brace.open);
    QCOMPARE(scanned.brace.close, lexed.brace.close);
    QCOMPARE(scanned.single.count, lexed.single.count);
    QCOMPARE(scanned.dbl.count, lexed.dbl.count);
    // The editor's squiggles: from runs of lines, each starting where the lexer stood.
    std::vector<std::size_t> wanted = kelva::editor::squiggleOffsets(lexed);
    // The indicator is read from the start of the text to its end, so the offsets gathered by kind
    // are put into the same order before they are compared.
    std::sort(wanted.begin(), wanted.end());
    const std::vector<int> found = kelva::test::indicatorOffsets(e, CodeEditor::ProblemIndicator);
    QCOMPARE(std::vector<std::size_t>(found.begin(), found.end()), wanted);
    host.tabs.removeTab(0);
}

void LiveCheckTest::laterLinesFollowAChangedString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("at");
    QTest::addColumn<QList<int>>("squiggles");

    // A quote typed at the top turns the rest of the program into a string, so the "("
    // of the comment far below counts from then on; an edit that changes no string
    // leaves the lower lines as they were styled.
    const QString text = QStringLiteral("a = 1\nb = 2\nc = 3\n# (\n");
    // Each line before the comment is 6 bytes, so its "(" is at 20 and moves to 23. Three quotes
    // are an odd count, and the last of them, at 2, is marked too.
    QTest::newRow("triple quote opened") << text << "'''" << 0 << QList<int>{2, 23};
    QTest::newRow("plain edit") << text << "x" << 0 << QList<int>{};
    // The bracket is unmatched before the edit and inside a comment after it, so the squiggle it
    // had must go away.
    QTest::newRow("comment typed before a bracket")
        << QStringLiteral("(\nb = 2\n") << "#" << 0 << QList<int>{};
}

void LiveCheckTest::laterLinesFollowAChangedString()
{
    QFETCH(QString, text);
    QFETCH(QString, inserted);
    QFETCH(int, at);
    QFETCH(QList<int>, squiggles);

    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    host.tabs.addTab(&e, QStringLiteral("Program*"));
    e.setText(text);
    // The check runs inside the change notification, so the squiggles can be read right after the
    // insertion without running the event loop.
    e.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(at),
                    inserted.toUtf8().constData());
    const std::vector<int> found = kelva::test::indicatorOffsets(e, CodeEditor::ProblemIndicator);
    QCOMPARE(QList<int>(found.begin(), found.end()), squiggles);
    host.tabs.clear();
}

void LiveCheckTest::keywordMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Marks>("marks");

    using M = Marks;
    // Keywords are found anywhere, not just as whole words: "if" starts at byte 2 of "elif".
    QTest::newRow("inside a longer word") << "elif x:" << M{{2, "if"}};
    QTest::newRow("in a comment") << "# print(1)" << M{{2, "print("}, {4, "in"}};
    QTest::newRow("case-sensitive") << "PRINT(1) IF" << M{};
    QTest::newRow("multibyte before") << "şif" << M{{2, "if"}};
    QTest::newRow("non-ASCII keyword") << "x = değer" << M{{4, "değer"}};
    QTest::newRow("repeated without gap") << "ifif" << M{{0, "if"}, {2, "if"}};
    // The search for a keyword goes on after its last match, so "aa" at 0 leaves a single "a",
    // which is no match.
    QTest::newRow("one keyword never overlaps itself") << "aaa" << M{{0, "aa"}};
    // Each keyword is searched for by itself, so "in" at 2 is found inside "print(" at 0.
    QTest::newRow("different keywords overlap") << "print(" << M{{0, "print("}, {2, "in"}};
    QTest::newRow("empty") << "" << M{};
}

void LiveCheckTest::keywordMarks()
{
    QFETCH(QString, text);
    QFETCH(Marks, marks);

    kelva::test::EditorFolder folder;
    // Written before the editor is made, so the editor finds these keywords however early it reads
    // them.
    folder.write(QStringLiteral("Data/HtmlHelpFiles/HelpKeyValueList.json"), Keywords);
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.setText(text);

    QCOMPARE(marksOf(e), marks);
    QList<int> expectedBytes;
    for (auto it = marks.begin(); it != marks.end(); ++it) {
        // Spreads every mark over its bytes, "değer" at 4 covering 4 to 9 because ğ takes two. A
        // byte shared by two keywords goes in once, since the indicator is simply on or off there:
        // "print(" and "in" together give 0 to 5.
        for (int i = 0; i < it.value().toUtf8().size(); ++i)
            if (!expectedBytes.contains(it.key() + i))
                expectedBytes << it.key() + i;
    }
    std::sort(expectedBytes.begin(), expectedBytes.end());
    const auto found = kelva::test::indicatorOffsets(e, CodeEditor::KeywordIndicator);
    QCOMPARE(QList<int>(found.begin(), found.end()), expectedBytes);
}

void LiveCheckTest::marksFollowEdits()
{
    // Only the marks that change are redrawn; after every kind of edit the indicator must
    // still hold exactly the keywords of the text.
    kelva::test::EditorFolder folder;
    folder.write(QStringLiteral("Data/HtmlHelpFiles/HelpKeyValueList.json"), Keywords);
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    host.tabs.addTab(&e, QStringLiteral("Program*"));
    e.setText(QStringLiteral("if a: print(değer)\nelif b: aaaa\n"));

    // Compares the drawn indicator with the editor's own list of keywords, the list keywordMarks()
    // checks against hand-written offsets. A failed QVERIFY2 leaves just this lambda, so the later
    // edits are still tried.
    auto expectMarksOfText = [&](const char *step) {
        QList<int> expected;
        for (const auto &[offset, keyword] : e.wordDict())
            for (std::size_t i = 0; i < e.valueList().byteLength(keyword); ++i)
                if (!expected.contains(int(offset + i)))
                    expected << int(offset + i);
        std::sort(expected.begin(), expected.end());
        const auto found = kelva::test::indicatorOffsets(e, CodeEditor::KeywordIndicator);
        QVERIFY2(QList<int>(found.begin(), found.end()) == expected, step);
        // Two empty lists would be equal as well, so every step must leave at least one keyword in
        // the text.
        QVERIFY2(!expected.isEmpty(), step);
    };
    auto insert = [&](int at, const char *text) {
        e.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(at), text);
    };
    auto remove = [&](int at, int length) {
        e.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(at),
                        long(length));
    };

    expectMarksOfText("start");
    // "print(" covers bytes 6 to 11, so this splits it, while the "in" inside it stays whole and
    // moves on by one byte.
    insert(8, "x"); // inside "print("
    expectMarksOfText("inside a keyword");
    remove(8, 1); // and back
    expectMarksOfText("keyword whole again");
    insert(6, "yy"); // at the start of "print("
    expectMarksOfText("before a keyword");
    insert(0, "z"); // at the very start, before "if"
    expectMarksOfText("at the start");
    // The text begins "zif a: yyprint(" here. Bytes 2 to 9 run from the "f" of "if" to the "p" of
    // "print(", so both keywords are cut and "zirint(" remains, with "in" at 3.
    remove(2, 8); // across two keywords
    expectMarksOfText("across keywords");
    // The end is measured in UTF-8 bytes; the length of the QString is smaller because of the ğ
    // and would point before the end.
    insert(e.text().toUtf8().size(), "print(1)\n");
    expectMarksOfText("at the end");
    e.undo();
    e.undo();
    expectMarksOfText("undone");
    e.redo();
    expectMarksOfText("redone");
    e.selectAll();
    e.replaceSelectedText(QStringLiteral("while True: print(1)\n"));
    expectMarksOfText("replaced");
    host.tabs.clear();
}

void LiveCheckTest::aKeyLeavesTheMarksOfOtherLines_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("a letter") << int(Qt::Key_Z) << QStringLiteral("z");
    // The cursor stands after "x = a", so this key makes "aa", which is a keyword.
    QTest::newRow("a letter that makes a keyword") << int(Qt::Key_A) << QStringLiteral("a");
    QTest::newRow("a bracket") << int(Qt::Key_ParenLeft) << QStringLiteral("(");
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << QString();
}

// Scintilla redraws every range whose marks change: a key changes the marks of its own
// line only, though the lines on either side are checked again with it.
void LiveCheckTest::aKeyLeavesTheMarksOfOtherLines()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    kelva::test::EditorFolder folder;
    folder.write(QStringLiteral("Data/HtmlHelpFiles/HelpKeyValueList.json"), Keywords);
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    host.tabs.addTab(&e, QStringLiteral("Program*"));
    e.setText(QStringLiteral("if a: print(değer)\nx = a\nif b: print(aa)\n"));
    e.setCursorPosition(1, 5);
    QList<std::pair<int, int>> changed;
    // Connected after the text is set and the cursor placed, so that just the changes caused by
    // the key are gathered, each as a first byte and the byte after the last.
    connect(&e, &QsciScintillaBase::SCN_MODIFIED, this,
            [&](int position, int type, const char *, int length) {
                if (type & QsciScintillaBase::SC_MOD_CHANGEINDICATOR)
                    changed.append({position, position + length});
            });
    QTest::keyClick(&e, Qt::Key(key), Qt::NoModifier);
    // The row with an empty text is the backspace. It has to show that the key did delete the
    // letter, or the test could pass with nothing changed.
    QVERIFY(!text.isEmpty() || e.text().contains(QStringLiteral("x = \n")));
    const int lineFrom = int(e.positionFromLineIndex(1, 0));
    const int lineTo = int(e.positionFromLineIndex(2, 0));
    for (const auto &[from, to] : changed)
        QVERIFY2(
            from >= lineFrom && to <= lineTo,
            qPrintable(
                QStringLiteral("%1-%2 outside %3-%4").arg(from).arg(to).arg(lineFrom).arg(lineTo)));
    host.tabs.clear();
}

void LiveCheckTest::keywordFileRules()
{
    // File order is kept, a repeated keyword keeps its place and takes its last page, and
    // empty keywords or pages that are not text are left out.
    const HelpKeywords k = HelpKeywords::fromJson(
        R"({"if": "a.html", "": "x.html", "in": "in.html", "if": "b.html", "for": 3})");
    QCOMPARE(k.size(), 2);
    QCOMPARE(k.keyword(0), QStringLiteral("if"));
    QCOMPARE(k.page(0), QStringLiteral("b.html"));
    QCOMPARE(k.keyword(1), QStringLiteral("in"));
}

void LiveCheckTest::brokenKeywordFileStillBuilds_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("present");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not JSON") << QByteArray("{\"if\": ") << true;
    QTest::newRow("not an object") << QByteArray("[\"if\"]") << true;
}

void LiveCheckTest::brokenKeywordFileStillBuilds()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, present);

    kelva::test::EditorFolder folder;
    const QString path = folder.file(QStringLiteral("Data/HtmlHelpFiles/HelpKeyValueList.json"));
    // A keyword file already in the folder is taken away first, so that the "missing" row really
    // runs without one.
    QFile::remove(path);
    if (present)
        folder.write(QStringLiteral("Data/HtmlHelpFiles/HelpKeyValueList.json"), json);
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.setText(QStringLiteral("if x: print(x)"));
    // The text holds words that are usually keywords, so an empty result shows that there is no
    // list and not that nothing matched.
    QCOMPARE(e.valueList().size(), 0);
    QVERIFY(e.wordDict().empty());
}

void LiveCheckTest::helpClick_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("page"); // empty: nothing opens

    // "x = print(" : print( at 4..9, in at 6..7
    QTest::newRow("first byte of a keyword") << 4 << "print.html";
    // Byte 6 belongs both to "print(", the first entry of Keywords, and to "in", the last one,
    // whose page opens.
    QTest::newRow("overlap: last in file order") << 6 << "in.html#liste";
    QTest::newRow("last byte") << 9 << "print.html";
    QTest::newRow("byte after the keyword") << 10 << "";
    QTest::newRow("outside every keyword") << 1 << "";
}

void LiveCheckTest::helpClick()
{
    QFETCH(int, offset);
    QFETCH(QString, page);

    kelva::test::EditorFolder folder;
    folder.write(QStringLiteral("Data/HtmlHelpFiles/HelpKeyValueList.json"), Keywords);
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.setText(QStringLiteral("x = print(\n"));
    int line = 0;
    int index = 0;
    // The slot takes a line and a column, as the editor's own signal gives them, so the byte
    // offset is converted first. It is then called directly, with no mouse involved.
    e.lineIndexFromPosition(offset, &line, &index);
    e.onIndicatorReleased(line, index, Qt::NoModifier);

    if (page.isEmpty()) {
        QVERIFY(host.helpPages.isEmpty());
        return;
    }
    QCOMPARE(host.helpPages.size(), 1);
    // Nothing is put between folder.path() and "Data", so the path has to end in a slash. The part
    // of the page after "#" must reach the host unchanged.
    QCOMPARE(host.helpPages[0].toString(),
             QStringLiteral("file://") + folder.path() + "Data/HtmlHelpFiles/" + page);
}

void LiveCheckTest::tabMark_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filename");
    QTest::addColumn<bool>("opening");
    QTest::addColumn<QString>("expected");

    QTest::newRow("saved file") << "deneme.py"
                                << "/tmp/a/deneme.py" << false << "deneme.py*";
    QTest::newRow("already marked") << "deneme.py*"
                                    << "/tmp/a/deneme.py" << false << "deneme.py*";
    QTest::newRow("new program") << "Program*"
                                 << "" << false << "Program*";
    QTest::newRow("while a file is opened") << "deneme.py"
                                            << "/tmp/a/deneme.py" << true << "deneme.py";
}

void LiveCheckTest::tabMark()
{
    QFETCH(QString, title);
    QFETCH(QString, filename);
    QFETCH(bool, opening);
    QFETCH(QString, expected);

    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor first(&host);
    CodeEditor e(&host);
    // The first tab added becomes the current one, so the editor that changes below is in the
    // background.
    host.tabs.addTab(&first, QStringLiteral("ilk.py"));
    host.tabs.addTab(&e, title);
    if (!filename.isEmpty())
        e.setFilename(filename);
    // Set before the text, because the tab is marked as soon as the text changes. Two changes
    // follow, so a second one must not add a second star.
    host.newPythonFile = opening;
    e.setText(QStringLiteral("x = 1"));
    e.setText(QStringLiteral("x = 2"));
    // The mark lands on the changed editor's tab even when another tab is current.
    QCOMPARE(host.tabs.tabText(1), expected);
    QCOMPARE(host.tabs.tabText(0), QStringLiteral("ilk.py"));
    host.tabs.clear();
}

void LiveCheckTest::heldChecksRunOnceAtTheEnd()
{
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    // The file name and the first text are given before the editor has a tab, so this change
    // cannot mark the tab and its title starts without a star.
    e.setFilename(QStringLiteral("/tmp/a/deneme.py"));
    e.setText(QStringLiteral("x = 1"));
    host.tabs.addTab(&e, QStringLiteral("deneme.py"));
    {
        const CodeEditor::LiveChecksHold outer(&e);
        {
            const CodeEditor::LiveChecksHold inner(&e);
            e.setText(QStringLiteral("x = (1"));
        }
        // The inner hold is over but the outer one is not, so this change must wait as well. The
        // cursor is still at the start after setText(), which makes the text "(x = (1" with
        // openers at 0 and 5.
        e.insert(QStringLiteral("("));
        // Nothing is checked or marked while any hold lasts.
        QVERIFY(kelva::test::indicatorOffsets(e, CodeEditor::ProblemIndicator).empty());
        QCOMPARE(host.bar.currentMessage(), QString());
        QCOMPARE(host.tabs.tabText(0), QStringLiteral("deneme.py"));
    }
    const std::vector<int> found = kelva::test::indicatorOffsets(e, CodeEditor::ProblemIndicator);
    QCOMPARE(QList<int>(found.begin(), found.end()), (QList<int>{0, 5}));
    QCOMPARE(host.bar.currentMessage(), QStringLiteral("( Parantezini kapatınız. "));
    QCOMPARE(host.tabs.tabText(0), QStringLiteral("deneme.py*"));

    // A hold without a change checks nothing when it ends; a hold on no editor is harmless.
    host.bar.showMessage(QStringLiteral("eski"));
    {
        const CodeEditor::LiveChecksHold idle(&e);
    }
    {
        const CodeEditor::LiveChecksHold none(nullptr);
    }
    QCOMPARE(host.bar.currentMessage(), QStringLiteral("eski"));
    host.tabs.clear();
}

void LiveCheckTest::heldBatchWithAnEditAboveAnEarlierOne()
{
    // A replace-all that wraps to the top edits lower lines first and upper ones after:
    // the later edits move the earlier ones down, and those must still be styled before
    // the one check at the end.
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    host.tabs.addTab(&e, QStringLiteral("Program*"));
    e.setText(QStringLiteral("a = 1\nb = 2\nc = 3\nd = 4\n"));
    // Everything is styled before the hold, so just the bytes edited during it are left without a
    // style.
    kelva::test::colourise(e);
    {
        const CodeEditor::LiveChecksHold hold(&e);
        // Byte 17 is the end of the line "c = 3", and the next insertion adds 20 bytes above it,
        // so the comment ends up at 37. If it were looked for at its old place, its "(" would be
        // counted and give a warning. The UL suffix matters for the 0, which could otherwise also
        // be read as a null pointer.
        e.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 17UL, "  # (");
        e.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "yeni = 0\nikinci = 0\n");
    }
    QVERIFY(kelva::test::indicatorOffsets(e, CodeEditor::ProblemIndicator).empty());
    QCOMPARE(host.bar.currentMessage(), QString());
    host.tabs.clear();
}

// A key clears the bar's warning without leaving a timer behind (an empty message with a
// time-out is never taken down, and its timer then fires for ever), and the marks keep the
// styles the editor declared once.
void LiveCheckTest::typingLeavesTheStatusBarIdle()
{
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    host.tabs.addTab(&e, QStringLiteral("Program*"));
    for (const QString &text :
         {QStringLiteral("x = (1"), QStringLiteral("x = (1)"), QStringLiteral("y")}) {
        e.setText(text);
        // Runs the event loop for a moment, so that whatever the check has started with a short
        // delay gets its chance. A timer still active with an interval under a second is then
        // taken for one that keeps firing.
        QTest::qWait(20);
        for (const QTimer *timer : host.bar.findChildren<QTimer *>())
            QVERIFY2(!timer->isActive() || timer->interval() >= 1000,
                     qPrintable(QString::number(timer->interval())));
    }
    QCOMPARE(host.bar.currentMessage(), QString());
    QCOMPARE(
        int(e.SendScintilla(QsciScintillaBase::SCI_INDICGETSTYLE, CodeEditor::KeywordIndicator)),
        int(QsciScintilla::RoundBoxIndicator));
    QCOMPARE(
        int(e.SendScintilla(QsciScintillaBase::SCI_INDICGETSTYLE, CodeEditor::ProblemIndicator)),
        int(QsciScintilla::SquiggleIndicator));
    host.tabs.removeTab(0);
}

// Typing, a held batch and a new text each give one notice once the text is left alone,
// and none while changes keep coming closer together than the settle time.
void LiveCheckTest::aBurstOfChangesSettlesOnce()
{
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    host.tabs.addTab(&e, QStringLiteral("Program*"));
    // Listens before the first change, so that a notice sent too early is counted as well.
    QSignalSpy settled(&e, &CodeEditor::textSettled);
    // Only a burst whose gaps all stayed short can be held to no notice (a loaded
    // machine may stretch a wait).
    QElapsedTimer gap;
    qint64 longest = 0;
    for (int i = 0; i < 8; ++i) {
        gap.start();
        e.insert(QStringLiteral("x"));
        // Each wait is a quarter of the settle time, but the eight together last twice that time.
        // A timer that did not start again at every change would therefore have given its notice
        // before the loop ends.
        QTest::qWait(CodeEditor::SettleMs / 4);
        longest = std::max(longest, gap.elapsed());
    }
    if (longest < CodeEditor::SettleMs)
        QCOMPARE(settled.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, 5 * CodeEditor::SettleMs);
    {
        const CodeEditor::LiveChecksHold hold(&e);
        e.insert(QStringLiteral("y"));
        e.insert(QStringLiteral("z"));
    }
    // The two insertions under the hold must add one notice, not two. The count is waited for
    // rather than read at once, because the notice comes from the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 2, 5 * CodeEditor::SettleMs);
    e.setText(QStringLiteral("yeni = 1\n"));
    QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 3, 5 * CodeEditor::SettleMs);
    // Waits past another settle time, so that a late extra notice would show in the count.
    QTest::qWait(2 * CodeEditor::SettleMs);
    QCOMPARE(settled.count(), 3);
    host.tabs.removeTab(0);
}

// Opening a big program sets the keyword marks of the lines on screen at once and the
// others a batch at a time afterwards; an edit made meanwhile, off the screen, is marked
// as it would be in a program checked whole.
void LiveCheckTest::aBigProgramIsMarkedOnScreenFirst()
{
    kelva::test::EditorFolder folder;
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    // The size decides how many lines are on screen, and so how many keywords are marked at once.
    e.resize(600, 400);
    host.tabs.addTab(&e, QStringLiteral("Program*"));
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("if x:\n    print(x)\n");
    e.setText(text);
    // Read before the event loop runs again, so it holds just the marks set while the text was
    // being opened.
    const std::vector<int> now = kelva::test::indicatorOffsets(e, CodeEditor::KeywordIndicator);
    QVERIFY(e.marksWaiting());
    QVERIFY(!now.empty());
    QCOMPARE(now.front(), 0); // the first line's "if "

    // The program is plain ASCII, so its length is also its size in bytes, 95,000. The insertion
    // goes between "print(" and "x)" of the last line, far below the screen, while marks are still
    // waiting.
    e.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(text.size() - 3),
                    "if y: print(y)\n");
    kelva::test::settleMarks(e);
    kelva::test::FakeHost freshHost;
    CodeEditor fresh(&freshHost);
    fresh.setText(e.text());
    kelva::test::settleMarks(fresh);
    const std::vector<int> settled = kelva::test::indicatorOffsets(e, CodeEditor::KeywordIndicator);
    QCOMPARE(settled, kelva::test::indicatorOffsets(fresh, CodeEditor::KeywordIndicator));
    // The marks set at once must be less than a tenth of them all. Without this the test would
    // also pass if everything were marked on opening.
    QVERIFY(now.size() * 10 < settled.size());
    // The text is now 95,015 bytes long, so the last mark must lie beyond byte 94,995, which the
    // batches reach just by going on to the end.
    QVERIFY(settled.back()
            > int(e.SendScintilla(QsciScintillaBase::SCI_GETLENGTH)) - 20); // the last lines too
    host.tabs.removeTab(0);
}

QTEST_MAIN(LiveCheckTest)
#include "tst_livecheck.moc"
