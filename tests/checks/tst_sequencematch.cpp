/*
 * Checks the two likeness measures behind the line comparison, first on values worked out by hand
 * and then against Python's own libraries. similarityRatio is twice the number of matched
 * characters divided by the length of both texts together, so 1 means equal;
 * ratcliffObershelpDistance runs the other way, with 0 for equal texts. The reference values come
 * from a Python script, and that test is skipped when the script gives no rows.
 */
#include "checks/sequencematch.h"

#include "oracle.h"

#include <QtTest>

using namespace kelva::checks;

class SequenceMatchTest : public QObject
{
    Q_OBJECT

private slots:
    void ratio_data();
    void ratio();
    void distanceEnds();
    void agreesWithPythonLibraries();
};

void SequenceMatchTest::ratio_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<double>("expected");
    // Both texts have 13 characters and share the 12 of "import numpy", which gives 24 / 26. The
    // line end has no partner but still adds to the length.
    QTest::newRow("line end counts") << "import numpyy"
                                     << "import numpy\n"
                                     << 24.0 / 26;
    QTest::newRow("exactly three quarters") << "import ab"
                                            << "import\n"
                                            << 0.75;
    // Four leading blanks make the first text 17 long: 24 / (17 + 13) = 0.8.
    QTest::newRow("leading blanks count") << "    import numpyy"
                                          << "import numpy\n"
                                          << 0.8;
    QTest::newRow("misspelt print") << "prnt"
                                    << "print" << 8.0 / 9;
    QTest::newRow("inn") << "inn"
                         << "in" << 0.8;
    QTest::newRow("fro") << "fro"
                         << "for" << 2.0 / 3;
    QTest::newRow("both empty") << ""
                                << "" << 1.0;
    QTest::newRow("one empty") << "x"
                               << "" << 0.0;
    // As code points the lengths are 2 and 1 with one match, so 2 / 3. Counted in UTF-16 units the
    // emoji would weigh double and give 4 / 5.
    QTest::newRow("code points, not units") << "a\U0001F600"
                                            << "\U0001F600" << 2.0 / 3;
}

void SequenceMatchTest::ratio()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(double, expected);
    QCOMPARE(similarityRatio(a, b), expected);
}

void SequenceMatchTest::distanceEnds()
{
    QCOMPARE(ratcliffObershelpDistance(U"abc", U"abc"), 0.0);
    QCOMPARE(ratcliffObershelpDistance(U"", U"abc"), 1.0);
    QCOMPARE(ratcliffObershelpDistance(U"abc", U""), 1.0);
    // Two empty texts count as equal, not as having nothing in common.
    QCOMPARE(ratcliffObershelpDistance(U"", U""), 0.0);
}

// Seeded random pairs, some of them 200 characters or longer, where difflib's junk
// heuristic and textdistance's own longest-substring search take over. Tie-breaks are
// the easiest thing to get wrong here, so the values must agree exactly.
void SequenceMatchTest::agreesWithPythonLibraries()
{
    const QList<QJsonObject> rows =
        runOracle(QStringLiteral("likeness.py"), {QStringLiteral("7"), QStringLiteral("3000")});
    if (rows.isEmpty())
        QSKIP("the Python reference (textdistance) is not available");
    int long_pairs = 0;
    for (const QJsonObject &row : rows) {
        const QString a = row.value(QLatin1String("a")).toString();
        const QString b = row.value(QLatin1String("b")).toString();
        const std::u32string ua = toCodePoints(a);
        const std::u32string ub = toCodePoints(b);
        if (ua.size() >= 200 || ub.size() >= 200)
            ++long_pairs;
        const QByteArray pair = (a + QLatin1String(" | ") + b).toUtf8();
        // Compared with == because QCOMPARE accepts tiny differences between doubles.
        QVERIFY2(similarityRatio(ua, ub) == row.value(QLatin1String("ratio")).toDouble(),
                 pair.constData());
        QVERIFY2(ratcliffObershelpDistance(ua, ub)
                     == row.value(QLatin1String("distance")).toDouble(),
                 pair.constData());
    }
    // Guards the sample itself: without enough long pairs the test could pass and never reach the
    // paths for long texts.
    QVERIFY(long_pairs > 50);
}

QTEST_APPLESS_MAIN(SequenceMatchTest)
#include "tst_sequencematch.moc"
