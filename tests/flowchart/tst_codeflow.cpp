/*
 * Tests the way from Python source to the text that flowchart.js draws: whole charts, the type and
 * text of single nodes, loop heads, program text that looks like markup, parse errors, and the
 * words shown to the user. A source goes either through get_flowchart or into a CodeflowVisitor,
 * whose nodes, edges and stack are read after walk(). Because node numbers run on from one chart
 * to the next, expected charts are written as if they were the first of the run, and asFirstChart
 * shifts a real chart before the two are compared.
 */
#include "core/pyhost.h"
#include "flowchart/codeflow.h"

#include <QRegularExpression>
#include <QtTest>

using namespace kelva::flowchart;

namespace {

// Node numbers keep growing through the process; renumber a chart as if it were the
// first of the run (its lowest number becomes 1).
QString asFirstChart(const QString &chart)
{
    // Matches such a word anywhere, in the program's own text too, so a test source must not
    // contain one like "operation5".
    static const QRegularExpression numbered(
        QStringLiteral("(operation|inputoutput|condition)(\\d+)"));
    // The first match is the lowest number, because a chart lists its nodes in number order ahead
    // of its edges.
    const auto first = numbered.match(chart);
    if (!first.hasMatch())
        return chart;
    // If the chart begins with operation7, the shift is 6: operation7 becomes operation1 and
    // condition8 becomes condition2.
    const int shift = first.captured(2).toInt() - 1;
    QString out;
    int at = 0;
    auto it = numbered.globalMatch(chart);
    while (it.hasNext()) {
        const auto m = it.next();
        out += chart.mid(at, m.capturedStart() - at) + m.captured(1)
               + QString::number(m.captured(2).toInt() - shift);
        at = m.capturedEnd();
    }
    // What follows the last numbered name, such as "(no)->end" and the closing line ends, has not
    // been copied yet.
    return out + chart.mid(at);
}

QString lines(const QStringList &body)
{
    // A chart starts with a line end and closes with an empty line: {"a", "b"} gives "\na\nb\n\n".
    return "\n" + body.join('\n') + "\n\n";
}

// What the tests need of a visitor once it is gone: its nodes in chart order, the start node
// first, and the number of records left on its stack.
struct Walked
{
    std::vector<RecordPtr> nodes;
    int stack;
};

Walked walked(const QString &source)
{
    CodeflowVisitor v(source);
    v.walk();
    return {v.nodes(), v.stackSize()};
}

} // namespace

class TestCodeflow : public QObject
{
    Q_OBJECT
private slots:
    // Whole charts, one small program per shape.
    void charts_data()
    {
        // An expected chart has the node lines first, "name=>type: text", then the edges,
        // "from->to". (yes) and (no) mark the two ways out of a condition, "|past" closes the text
        // of a loop head, and (left) marks the edge from a plain last statement of a loop body
        // back to the head.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty program")
            << "# only a comment\n\n"
            << lines({"start=>start: start", "end=>end: end", "start->end"});
        // Both branch ends, nodes 3 and 4, lead to the next statement, here the loop head 5. The
        // loop is left through its (no) edge.
        QTest::newRow("if/else then a loop")
            << "x = int(input())\nif x > 0:\n    print(x)\nelse:\n    print(-x)\nfor i in "
               "range(3):\n"
               "    x = x + i\n"
            << lines({"start=>start: start", "inputoutput1=>inputoutput: x = int(input())",
                      "condition2=>condition: if x > 0", "inputoutput3=>inputoutput: print(x)",
                      "inputoutput4=>inputoutput: print(-x)",
                      "condition5=>condition: for i in range(3)|past",
                      "operation6=>operation: x = x + i", "end=>end: end", "start->inputoutput1",
                      "inputoutput1->condition2", "condition2(yes)->inputoutput3",
                      "condition2(no)->inputoutput4", "inputoutput3->condition5",
                      "inputoutput4->condition5", "condition5(yes)->operation6",
                      "operation6(left)->condition5", "condition5(no)->end"});
        // An if without else gets an added "pass" node, 5, as its (no) branch, so that the
        // condition has both ways out. The two ends then meet at node 6, which alone goes back to
        // the loop head.
        QTest::newRow("if without else inside while")
            << "n = 0\nwhile n < 3:\n    if n == 1:\n        print(n)\n    n = n + 1\n"
            << lines({"start=>start: start", "operation1=>operation: n = 0",
                      "condition2=>condition: while n < 3|past", "condition3=>condition: if n == 1",
                      "inputoutput4=>inputoutput: print(n)", "operation5=>operation: pass",
                      "operation6=>operation: n = n + 1", "end=>end: end", "start->operation1",
                      "operation1->condition2", "condition2(yes)->condition3",
                      "condition3(yes)->inputoutput4", "condition3(no)->operation5",
                      "inputoutput4->operation6", "operation5->operation6",
                      "operation6(left)->condition2", "condition2(no)->end"});
        QTest::newRow("if as last statement")
            << "if a:\n    x = 1\n"
            << lines({"start=>start: start", "condition1=>condition: if a",
                      "operation2=>operation: x = 1", "operation3=>operation: pass",
                      "end=>end: end", "start->condition1", "condition1(yes)->operation2",
                      "condition1(no)->operation3", "operation2->end", "operation3->end"});
        // An elif is drawn as an if on the (no) way of the one above it:
        // condition1(no)->condition3. All three branch ends are carried along until the next
        // statement, node 6, takes them.
        QTest::newRow("elif ladder with else")
            << "if a:\n    x = 1\nelif b:\n    x = 2\nelse:\n    x = 3\ny = 0\n"
            << lines({"start=>start: start", "condition1=>condition: if a",
                      "operation2=>operation: x = 1", "condition3=>condition: if b",
                      "operation4=>operation: x = 2", "operation5=>operation: x = 3",
                      "operation6=>operation: y = 0", "end=>end: end", "start->condition1",
                      "condition1(yes)->operation2", "condition1(no)->condition3",
                      "condition3(yes)->operation4", "condition3(no)->operation5",
                      "operation2->operation6", "operation4->operation6", "operation5->operation6",
                      "operation6->end"});
        // Only the last condition of the ladder gets the added "pass", since the first already has
        // the elif on its (no) way.
        QTest::newRow("elif without else")
            << "if a:\n    x = 1\nelif b:\n    x = 2\n"
            << lines({"start=>start: start", "condition1=>condition: if a",
                      "operation2=>operation: x = 1", "condition3=>condition: if b",
                      "operation4=>operation: x = 2", "operation5=>operation: pass",
                      "end=>end: end", "start->condition1", "condition1(yes)->operation2",
                      "condition1(no)->condition3", "condition3(yes)->operation4",
                      "condition3(no)->operation5", "operation2->end", "operation4->end",
                      "operation5->end"});
        // The inner loop is the last statement of the outer body, so its (no) edge is what goes
        // back to the outer head, and it is labelled (no) instead of (left).
        QTest::newRow("loop in loop, loop last")
            << "for i in range(3):\n    while i:\n        i -= 1\n"
            << lines({"start=>start: start", "condition1=>condition: for i in range(3)|past",
                      "condition2=>condition: while i|past", "operation3=>operation: i -= 1",
                      "end=>end: end", "start->condition1", "condition1(yes)->condition2",
                      "condition2(yes)->operation3", "operation3(left)->condition2",
                      "condition2(no)->condition1", "condition1(no)->end"});
        // break is an ordinary operation in the chart: its edge goes to the loop head just like
        // that of the added "pass". Ends of an if go back without (left).
        QTest::newRow("loop body ends with an if holding break")
            << "while True:\n    if x:\n        break\n"
            << lines({"start=>start: start", "condition1=>condition: while True|past",
                      "condition2=>condition: if x", "operation3=>operation: break",
                      "operation4=>operation: pass", "end=>end: end", "start->condition1",
                      "condition1(yes)->condition2", "condition2(yes)->operation3",
                      "condition2(no)->operation4", "operation3->condition1",
                      "operation4->condition1", "condition1(no)->end"});
        // The open end of the first branch is the loop's (no) way, and that label has to last
        // until node 5 is reached: condition2(no)->operation5.
        QTest::newRow("branch ends with a loop")
            << "if a:\n    for x in y:\n        pass\nz = 1\n"
            << lines({"start=>start: start", "condition1=>condition: if a",
                      "condition2=>condition: for x in y|past", "operation3=>operation: pass",
                      "operation4=>operation: pass", "operation5=>operation: z = 1",
                      "end=>end: end", "start->condition1", "condition1(yes)->condition2",
                      "condition2(yes)->operation3", "operation3(left)->condition2",
                      "condition1(no)->operation4", "condition2(no)->operation5",
                      "operation4->operation5", "operation5->end"});
        // The def line gets no node. Its body stands in line with the statements around it, so
        // "return x" simply leads on to "b = 2".
        QTest::newRow("def drawn in place")
            << "a = 0\ndef f(a=1):\n    x = a\n    return x\nb = 2\n"
            << lines({"start=>start: start", "operation1=>operation: a = 0",
                      "operation2=>operation: x = a", "operation3=>operation: return x",
                      "operation4=>operation: b = 2", "end=>end: end", "start->operation1",
                      "operation1->operation2", "operation2->operation3", "operation3->operation4",
                      "operation4->end"});
        // "b = 2" and "e = 2" do not even use up a number: the four nodes are numbered 1 to 4
        // without a gap.
        QTest::newRow("else of loops not drawn")
            << "for i in l:\n    a = 1\nelse:\n    b = 2\nwhile c:\n    d = 1\nelse:\n    e = 2\n"
            << lines({"start=>start: start", "condition1=>condition: for i in l|past",
                      "operation2=>operation: a = 1", "condition3=>condition: while c|past",
                      "operation4=>operation: d = 1", "end=>end: end", "start->condition1",
                      "condition1(yes)->operation2", "operation2(left)->condition1",
                      "condition1(no)->condition3", "condition3(yes)->operation4",
                      "operation4(left)->condition3", "condition3(no)->end"});
        // The text keeps the line ends and indentation of the source, so one node may cover
        // several chart lines. The comment after the statement is dropped.
        QTest::newRow("statement over three lines")
            << "x = f(1,\n      2,\n      3)  # sum\n"
            << lines({"start=>start: start", "operation1=>operation: x = f(1,", "      2,",
                      "      3)", "end=>end: end", "start->operation1", "operation1->end"});
        // Python's ast counts columns in UTF-8 bytes, a QString in UTF-16 units: "şey = 'ığ'" is
        // 10 characters but 13 bytes. A cut at the wrong one would spoil the texts of both
        // statements on the line.
        QTest::newRow("Turkish letters and a semicolon")
            << "if ğ:\n    şey = 'ığ'; print(şey)  # açıklama\n"
            << lines({"start=>start: start", "condition1=>condition: if ğ",
                      "operation2=>operation: şey = 'ığ'", "inputoutput3=>inputoutput: print(şey)",
                      "operation4=>operation: pass", "end=>end: end", "start->condition1",
                      "condition1(yes)->operation2", "operation2->inputoutput3",
                      "condition1(no)->operation4", "inputoutput3->end", "operation4->end"});
        // No carriage return may be left in a node's text, where it would stand at the end of the
        // chart line.
        QTest::newRow("CR LF line ends")
            << "a = 1\r\nwhile a:\r\n    a = 0\r\n"
            << lines({"start=>start: start", "operation1=>operation: a = 1",
                      "condition2=>condition: while a|past", "operation3=>operation: a = 0",
                      "end=>end: end", "start->operation1", "operation1->condition2",
                      "condition2(yes)->operation3", "operation3(left)->condition2",
                      "condition2(no)->end"});
    }
    void charts()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QCOMPARE(asFirstChart(get_flowchart(source)), expected);
        // Each record pushed during the walk must have been popped again, whatever the nesting.
        // This second walk uses up further node numbers, which does no harm as charts are compared
        // after shifting.
        QCOMPARE(walked(source).stack, 0);
    }

    // Statements that make one node: its type and text.
    void oneNode_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("input in an assignment") << "x = input('?')\n"
                                                << INPUTOUTPUT << "x = input('?')";
        QTest::newRow("print") << "print(1)\n" << INPUTOUTPUT << "print(1)";
        // Input and output are told by searching the statement's text for markers with their
        // bracket. "readline(" does not contain "read(", but "user_input(" does contain "input(",
        // and a marker inside a string counts as well.
        QTest::newRow("readline is no read(") << "s = f.readline()\n"
                                              << OPERATION << "s = f.readline()";
        QTest::newRow("user_input( holds input(") << "user_input(3)\n"
                                                  << INPUTOUTPUT << "user_input(3)";
        QTest::newRow("marker in a string") << "s = 'write('\n" << INPUTOUTPUT << "s = 'write('";
        QTest::newRow("docstring") << "'''doc'''\n" << OPERATION << "'''doc'''";
        QTest::newRow("bare name") << "x\n" << OPERATION << "x";
        QTest::newRow("parenthesised call") << "(print(1))\n" << INPUTOUTPUT << "(print(1))";
        // A class is one node with its whole text, so a print deep inside a method makes all of it
        // input/output.
        QTest::newRow("class that prints")
            << "class A:\n    def m(self):\n        print(1)\n"
            << INPUTOUTPUT << "class A:\n    def m(self):\n        print(1)";
        QTest::newRow("try block") << "try:\n    x = 1\nexcept E:\n    pass\n"
                                   << OPERATION << "try:\n    x = 1\nexcept E:\n    pass";
        QTest::newRow("with block") << "with o as f:\n    f.close()\n"
                                    << OPERATION << "with o as f:\n    f.close()";
        // Unlike a plain def, whose body is drawn statement by statement, an async def stays a
        // single node.
        QTest::newRow("async def") << "async def g():\n    await h()\n"
                                   << OPERATION << "async def g():\n    await h()";
        QTest::newRow("import") << "from a import b as c\n" << OPERATION << "from a import b as c";
        QTest::newRow("comprehension gets no past") << "x = [i for i in y]\n"
                                                    << OPERATION << "x = [i for i in y]";
        // Python's splitlines would end a line at the form feed, while its parser does not. Lines
        // split that way would cut this string in two.
        QTest::newRow("form feed is no line end") << "x = '\f'\ny = 2\n" << OPERATION << "x = '\f'";
    }
    void oneNode()
    {
        QFETCH(QString, source);
        QFETCH(QString, type);
        QFETCH(QString, text);
        const Walked w = walked(source);
        // At least start, one statement and end; the statement's node is therefore nodes[1].
        QVERIFY(w.nodes.size() >= 3);
        QCOMPARE(w.nodes[1]->type, type);
        QCOMPARE(w.nodes[1]->text, text);
        // "|past" belongs to loop heads alone, so none of these statements may bring it in, not
        // even the comprehension with its "for".
        QVERIFY(!get_flowchart(source).contains("|past"));
    }

    void forHeads_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("text");
        QTest::newRow("tuple target") << "for i, x in enumerate(l):"
                                      << "for i, x in enumerate(l)";
        QTest::newRow("call without arguments") << "for x in f():"
                                                << "for x in f()";
        // The text of a call is put together from the function and its positional arguments, so
        // reverse=True disappears and empty brackets remain.
        QTest::newRow("keyword arguments left out") << "for x in f(reverse=True):"
                                                    << "for x in f()";
        QTest::newRow("positional argument as written") << "for x in range( 3 ):"
                                                        << "for x in range( 3 )";
        QTest::newRow("method call") << "for x in d.items():"
                                     << "for x in d.items()";
        // The head is built from its parts and not copied, which is why the two spaces before "l"
        // become one.
        QTest::newRow("plain iterable") << "for x in  l:"
                                        << "for x in l";
        QTest::newRow("subscript target") << "for a[0] in l:"
                                          << "for a[0] in l";
    }
    void forHeads()
    {
        QFETCH(QString, head);
        QFETCH(QString, text);
        // A head does not parse without a body, so one is added.
        const Walked w = walked(head + "\n    pass\n");
        QCOMPARE(w.nodes[1]->type, CONDITION);
        // The condition type is shared by if and loops; stype tells which of them the node came
        // from.
        QCOMPARE(w.nodes[1]->stype, QString("for"));
        QCOMPARE(w.nodes[1]->text, text);
    }

    // Program text that flowchart.js would read as its own markup.
    void libraryMarkupBrokenUp_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("line");
        // A zero width space: it parts the characters of a mark so that the library no longer
        // recognises it, and the reader sees no difference in the drawing.
        const QString z = QString(QChar(0x200B));
        QTest::newRow("link") << "print('x:>javascript:go()')\n"
                              << "inputoutput1=>inputoutput: print('x:" + z + ">javascript:go()')";
        QTest::newRow("click function") << "s = 'a:$alert'\n"
                                        << "operation1=>operation: s = 'a:" + z + "$alert'";
        QTest::newRow("arrow on the first line") << "s = 'a=>b'\n"
                                                 << "operation1=>operation: s = 'a=" + z + ">b'";
        // The library takes what follows the last bar as the node's state. The added bar leaves
        // that state empty, so " b" stays in the text. A loop head needs none, as its "|past"
        // already comes last.
        QTest::newRow("pipe keeps its text") << "x = a | b\n"
                                             << "operation1=>operation: x = a | b|";
        QTest::newRow("pipe in a loop head") << "while a | b:\n    pass\n"
                                             << "condition1=>condition: while a | b|past";
    }
    void libraryMarkupBrokenUp()
    {
        QFETCH(QString, source);
        QFETCH(QString, line);
        // Compares whole lines, so anything extra before or after the expected text fails too.
        QVERIFY2(asFirstChart(get_flowchart(source)).split('\n').contains(line),
                 qPrintable(get_flowchart(source)));
    }
    void continuationArrowBrokenUp()
    {
        // The class is one node of three lines, and the arrow stands on its second. There the
        // library could take the line for an edge, so "->" has to be parted as well.
        const QString chart =
            get_flowchart("class A:\n    def f(self) -> int:\n        return 1\n");
        QVERIFY(chart.contains("    def f(self) -" + QString(QChar(0x200B)) + "> int:\n"));
        QVERIFY(!chart.contains("->" + QStringLiteral(" int")));
    }

    void parserErrorsRaise_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("syntax error") << "def (:\n";
        QTest::newRow("indentation error") << "if a:\nx = 1\n";
        // Added as a QChar because a zero inside the literal would end the string there.
        QTest::newRow("null character") << QString("x = 1\n") + QChar(0) + "\n";
    }
    void parserErrorsRaise()
    {
        QFETCH(QString, source);
        // The parser's error has to reach the caller as an exception and not turn into an empty
        // chart.
        QVERIFY_EXCEPTION_THROWN(get_flowchart(source), kelva::core::PythonError);
    }

    void numbersGoOnFromChartToChart()
    {
        const QString source = "a = 1\nif a:\n    b = 2\n";
        const QString first = get_flowchart(source);
        const QString second = get_flowchart(source);
        QCOMPARE(asFirstChart(first), asFirstChart(second));
        // Only numbered node lines match: edges have "->" in place of "=>", and start and end
        // carry no digits.
        static const QRegularExpression numbered(QStringLiteral("[a-z]+(\\d+)=>"));
        int last = 0;
        for (auto it = numbered.globalMatch(first); it.hasNext();)
            last = it.next().captured(1).toInt();
        // The source makes four nodes, counting the added "pass". If the first chart begins at 5
        // it ends at 8, and the second has to begin at 9.
        QCOMPARE(numbered.match(second).captured(1).toInt(), last + 1);
    }

    void displayWords()
    {
        // Words are replaced only where they are a node's whole text: "pass" becomes "Geç", while
        // "passed = 3" and "start = 1" stay. The "pass" added for the missing else, node 6, is
        // replaced too.
        const QString chart =
            asFirstChart(displayFlowchart("start = 1\npass\nend = 2\nif a:\n    passed = 3\n"));
        const QStringList expected = {
            "start=>start: Başla",         "operation1=>operation: start = 1",
            "operation2=>operation: Geç",  "operation3=>operation: end = 2",
            "condition4=>condition: if a", "operation5=>operation: passed = 3",
            "operation6=>operation: Geç",  "end=>end: Son"};
        // Skips the empty string before the chart's leading line end and leaves out the edges that
        // follow the nodes.
        QCOMPARE(chart.split('\n').mid(1, expected.size()), expected);
    }

    // The graph operations by themselves: a terminal record never lands in a terminal
    // list, and edges keep the label they were made with.
    void nestedIfEndsAreFlat()
    {
        CodeflowVisitor v("if a:\n    if b:\n        x = 1\n    else:\n        x = 2\nelse:\n"
                          "    x = 3\n");
        // The edges are there only after the walk.
        v.walk();
        int fromEnds = 0;
        for (const FlowEdge &e : v.edges()) {
            QVERIFY(e.yesno != QLatin1String("terminal"));
            if (e.to->name == END) {
                ++fromEnds;
                QVERIFY(e.yesno.isEmpty());
            }
        }
        // One edge for each assignment. The two ends of the inner if are passed up singly to the
        // outer one and reach the end node directly, beside that of "x = 3".
        QCOMPARE(fromEnds, 3);
    }
};

// Nothing here needs a window, so the tests run without a display.
QTEST_GUILESS_MAIN(TestCodeflow)
#include "tst_codeflow.moc"
