/*
 * Checks how trackLines moves the line ranges of diagnostics when an edit adds or removes line
 * breaks. A row of track_data holds one record, the cursor before and after the edit and the
 * change in line count; track turns it into a Diagnostic and a LineEdit, lets trackLines rewrite
 * the list in place, then compares the returned count and the new range. everyRecordIsWalked
 * passes three records through one edit. Lines and columns count from 0.
 */
#include "run/linetracking.h"

#include <QtTest>

using namespace kelva::run;

class TestLineTracking : public QObject
{
    Q_OBJECT
private slots:
    // One record (S..E, end column EC) and one key: cursor (L, C) before, line L2 after, and
    // the editor's line count before and after.
    void track_data()
    {
        QTest::addColumn<int>("L");
        QTest::addColumn<int>("C");
        QTest::addColumn<int>("L2");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QVector<int>>("record"); // S, E, EC
        QTest::addColumn<QVector<int>>("after");  // S, E, EC
        QTest::addColumn<int>("changed");

        using V = QVector<int>;
        // Enter: one line more.
        QTest::newRow("ins 1 below the cursor")
            << 2 << 0 << 3 << 1 << V{4, 5, 3} << V{5, 6, 3} << 1;
        QTest::newRow("ins 2 spans the cursor")
            << 3 << 4 << 4 << 1 << V{1, 5, 2} << V{1, 6, 2} << 1;
        // At column 0 the whole text of the line goes down, so both ends move by one and end
        // column 7 stays.
        QTest::newRow("ins 3 same line at column 0")
            << 3 << 0 << 4 << 1 << V{3, 3, 7} << V{4, 4, 7} << 1;
        // The break at column 7 falls right after the record, so nothing moves and the count is 0.
        QTest::newRow("ins 4 at the end column")
            << 3 << 7 << 4 << 1 << V{3, 3, 7} << V{3, 3, 7} << 0;
        QTest::newRow("ins 5 inside") << 3 << 2 << 4 << 1 << V{3, 3, 7} << V{3, 4, 5} << 1;
        // The same subtraction has no floor: 7 - 9 = -2 here and -1 - 3 = -4 in the next row, so a
        // negative end column is an expected result.
        QTest::newRow("ins 5 right of the end")
            << 3 << 9 << 4 << 1 << V{3, 3, 7} << V{3, 4, -2} << 1;
        QTest::newRow("ins 5 run-time record")
            << 3 << 3 << 4 << 1 << V{3, 3, -1} << V{3, 4, -4} << 1;
        QTest::newRow("ins 6 end line at column 0")
            << 3 << 0 << 4 << 1 << V{1, 3, 7} << V{1, 4, 7} << 1;
        QTest::newRow("ins 7 end line at the end column")
            << 3 << 7 << 4 << 1 << V{1, 3, 7} << V{1, 3, 7} << 0;
        QTest::newRow("ins 8 end line inside") << 3 << 2 << 4 << 1 << V{1, 3, 7} << V{1, 4, 5} << 1;
        QTest::newRow("ins 9 start line at column 0")
            << 3 << 0 << 4 << 1 << V{3, 5, 2} << V{4, 6, 2} << 1;
        QTest::newRow("ins 10 start line inside")
            << 3 << 1 << 4 << 1 << V{3, 5, 2} << V{3, 5, 2} << 0;
        QTest::newRow("ins 11 above the cursor")
            << 6 << 0 << 7 << 1 << V{3, 5, 2} << V{3, 5, 2} << 0;
        QTest::newRow("ins no line break") << 3 << 0 << 3 << 0 << V{4, 4, 1} << V{4, 4, 1} << 0;
        // Backspace at a line start: one line less, the cursor moved up.
        QTest::newRow("rem 1 below") << 3 << 0 << 2 << -1 << V{5, 6, 2} << V{4, 5, 2} << 1;
        QTest::newRow("rem 2 ends on the line")
            << 3 << 0 << 2 << -1 << V{1, 3, 4} << V{1, 2, 4} << 1;
        QTest::newRow("rem 2 ends below") << 3 << 0 << 2 << -1 << V{1, 5, 4} << V{1, 4, 4} << 1;
        QTest::newRow("rem 3 starts on the line")
            << 3 << 0 << 2 << -1 << V{3, 4, 1} << V{2, 3, 1} << 1;
        QTest::newRow("rem 4 starts on the line, column > 0")
            << 3 << 2 << 2 << -1 << V{3, 4, 1} << V{3, 4, 1} << 0;
        QTest::newRow("rem 5 above") << 3 << 0 << 2 << -1 << V{0, 2, 1} << V{0, 2, 1} << 0;
        QTest::newRow("backspace at the very start")
            << 0 << 0 << 0 << 0 << V{0, 0, 1} << V{0, 0, 1} << 0;
        // Delete at a line end joins the next line while the cursor stays.
        QTest::newRow("delete at a line end") << 3 << 9 << 3 << -1 << V{4, 4, 2} << V{3, 3, 2} << 1;
        QTest::newRow("delete at a line end, record below")
            << 3 << 9 << 3 << -1 << V{6, 7, 2} << V{5, 6, 2} << 1;
        QTest::newRow("delete at a line end, record on it")
            << 3 << 9 << 3 << -1 << V{3, 3, 2} << V{3, 3, 2} << 0;
        // A selection over several lines moves records by the lines it really removed.
        QTest::newRow("backspace over three lines")
            << 5 << 1 << 2 << -3 << V{8, 8, 1} << V{5, 5, 1} << 1;
        QTest::newRow("record inside the removed lines")
            << 5 << 1 << 2 << -3 << V{4, 4, 3} << V{2, 2, 3} << 1;
        // Only the end lies below the removed lines, so it alone moves, 7 - 3 = 4.
        QTest::newRow("record across the removed lines")
            << 5 << 1 << 2 << -3 << V{1, 7, 3} << V{1, 4, 3} << 1;
    }
    void track()
    {
        QFETCH(int, L);
        QFETCH(int, C);
        QFETCH(int, L2);
        QFETCH(int, delta);
        QFETCH(QVector<int>, record);
        QFETCH(QVector<int>, after);
        QFETCH(int, changed);

        Diagnostic d;
        d.range = {{record[0], 5}, {record[1], record[2]}};
        DiagnosticList list{d};
        // The editor has 20 lines before the edit, more than any row's record reaches.
        const LineEdit edit{L, C, L2, 20, 20 + delta};
        QCOMPARE(trackLines(list, edit), changed);
        QCOMPARE((QVector<int>{list[0].range.start.line, list[0].range.end.line,
                               list[0].range.end.character}),
                 after);
        // The start column stays 5 in every row, even where the start line moves.
        QCOMPARE(list[0].range.start.character, 5);
    }

    void everyRecordIsWalked()
    {
        Diagnostic a, b, c;
        a.range = {{0, 0}, {0, 4}};
        b.range = {{0, 2}, {0, 6}};
        c.range = {{5, 0}, {5, 1}};
        DiagnosticList list{a, b, c};
        QCOMPARE(trackLines(list, {0, 0, 1, 9, 10}), 3);
        QCOMPARE(list[0].range.start.line, 1);
        QCOMPARE(list[1].range.start.line, 1);
        QCOMPARE(list[2].range.start.line, 6);
    }
};

QTEST_GUILESS_MAIN(TestLineTracking)
#include "tst_linetracking.moc"
