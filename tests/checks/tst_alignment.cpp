/*
 * Checks the global aligner needle and the local aligner water against small token lists with
 * known alignments. The two tables share the columns made by addColumns; a row's text goes through
 * toks on the way in and is joined with blanks on the way out, so an inserted gap reads as "-".
 * The remaining tests cover failures, the gap flags and the scores of single columns. Equal tokens
 * score 20 and other columns -5, and identity is the number of equal columns divided by the
 * alignment's length.
 */
#include "checks/alignment.h"

#include "tokens.h"

#include <QtTest>

using namespace kelva::checks;

class AlignmentTest : public QObject
{
    Q_OBJECT

private slots:
    void needleTable_data();
    void needleTable();
    void waterTable_data();
    void waterTable();
    void emptyAlignmentsFail();
    void gapsAreTellable();
    void matchScores();
};

// The types must match those of the result's fields, because QTEST reads a column back as the type
// of the value it compares: identity as double, score as int.
static void addColumns()
{
    QTest::addColumn<QString>("seq1");
    QTest::addColumn<QString>("seq2");
    QTest::addColumn<QString>("align1");
    QTest::addColumn<QString>("align2");
    QTest::addColumn<double>("identity");
    QTest::addColumn<int>("score");
}

void AlignmentTest::needleTable_data()
{
    addColumns();
    QTest::newRow("itself") << "print ( x )"
                            << "print ( x )"
                            << "print ( x )"
                            << "print ( x )" << 1.0 << 80;
    // One mismatch costs 5, while a gap on either side would cost 10, so the two different tokens
    // stay opposite each other.
    QTest::newRow("mismatch beats two gaps") << "x"
                                             << "y"
                                             << "x"
                                             << "y" << 0.0 << -5;
    QTest::newRow("second empty") << "a"
                                  << ""
                                  << "a"
                                  << "-" << 0.0 << -5;
    QTest::newRow("first empty") << ""
                                 << "a b"
                                 << "- -"
                                 << "a b" << 0.0 << -10;
    // Two equal columns and one gap: 20 - 5 + 20 = 35, and 2 of 3 columns are equal.
    QTest::newRow("gap inside") << "a b c"
                                << "a c"
                                << "a b c"
                                << "a - c" << 2.0 / 3 << 35;
    QTest::newRow("shifted") << "a x"
                             << "y a"
                             << "- a x"
                             << "y a -" << 1.0 / 3 << 10;
    // Lining up the two a's or the two b's gives 20 - 5 - 5 = 10 either way. The expected answer
    // ends with b of seq1 against a gap, which fixes the choice made on a tie.
    QTest::newRow("tie takes seq1 against gap") << "a b"
                                                << "b a"
                                                << "- a b"
                                                << "b a -" << 1.0 / 3 << 10;
    QTest::newRow("misspelt first token") << "prnt ( x )"
                                          << "print ( x )"
                                          << "prnt ( x )"
                                          << "print ( x )" << 0.75 << 55;
    QTest::newRow("missing colon") << "if x == 1"
                                   << "if x == 1 :"
                                   << "if x == 1 -"
                                   << "if x == 1 :" << 0.8 << 75;
}

void AlignmentTest::needleTable()
{
    QFETCH(QString, seq1);
    QFETCH(QString, seq2);
    const auto result = needle(toks(seq1), toks(seq2));
    QVERIFY(result.ok());
    QTEST(result->align1.join(QLatin1Char(' ')), "align1");
    QTEST(result->align2.join(QLatin1Char(' ')), "align2");
    QTEST(result->identity, "identity");
    QTEST(result->score, "score");
}

void AlignmentTest::waterTable_data()
{
    addColumns();
    // The unmatched x and y at the ends are left out instead of being paid for as gaps, so the
    // score is 2 * 20 and the identity is that of the stretch alone.
    QTest::newRow("local stretch") << "x a b y"
                                   << "a b"
                                   << "a b"
                                   << "a b" << 1.0 << 40;
    QTest::newRow("itself") << "a b c"
                            << "a b c"
                            << "a b c"
                            << "a b c" << 1.0 << 60;
}

void AlignmentTest::waterTable()
{
    QFETCH(QString, seq1);
    QFETCH(QString, seq2);
    const auto result = water(toks(seq1), toks(seq2));
    QVERIFY(result.ok());
    QTEST(result->align1.join(QLatin1Char(' ')), "align1");
    QTEST(result->align2.join(QLatin1Char(' ')), "align2");
    QTEST(result->identity, "identity");
    QTEST(result->score, "score");
}

void AlignmentTest::emptyAlignmentsFail()
{
    // Two empty lists give an alignment without columns, so identity would divide by zero. For
    // water, tokens with nothing in common end the same way, since no local stretch scores above
    // zero.
    const auto both = needle({}, {});
    QVERIFY(!both.ok());
    QCOMPARE(both.failure().kind, FailureKind::DivisionByZero);
    QVERIFY(!water(toks("a"), toks("b")).ok());
    QVERIFY(!water({}, toks("a")).ok());
}

// A real minus and an inserted gap have the same text; the flags tell them apart.
void AlignmentTest::gapsAreTellable()
{
    const auto result = needle(toks("x = a b"), toks("x = a - b"));
    QVERIFY(result.ok());
    QCOMPARE(result->align1.join(QLatin1Char(' ')), QStringLiteral("x = a - b"));
    QCOMPARE(result->align2.join(QLatin1Char(' ')), QStringLiteral("x = a - b"));
    QCOMPARE(result->gaps1, (std::vector<bool>{false, false, false, true, false}));
    QCOMPARE(result->gaps2, (std::vector<bool>(5, false)));
    // Judged by text: the real minus opposite the gap counts as an equal column.
    QCOMPARE(result->identity, 1.0);
    // Five columns at 20, with the gap column scored as equal too; counted as a gap it would have
    // been 75.
    QCOMPARE(result->score, 100);
}

void AlignmentTest::matchScores()
{
    QCOMPARE(matchScore(kGap, kGap), 20);
    QCOMPARE(matchScore(kGap, QStringLiteral("x")), -5);
    QCOMPARE(matchScore(QStringLiteral("x"), QStringLiteral("y")), -5);
}

QTEST_APPLESS_MAIN(AlignmentTest)
#include "tst_alignment.moc"
