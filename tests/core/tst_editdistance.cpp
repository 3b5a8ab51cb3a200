// The one edit distance the spelling helpers share: a swap of neighbours is one edit,
// but a character is never edited twice (so it is not the unrestricted distance).

#include "core/editdistance.h"

#include <QtTest>

class TestEditDistance : public QObject
{
    Q_OBJECT
private slots:
    void distance_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("edits");
        QTest::newRow("same") << "print"
                              << "print" << 0;
        QTest::newRow("both empty") << ""
                                    << "" << 0;
        // Against an empty text each character costs one insertion, so the distance is the other
        // text's length.
        QTest::newRow("from nothing") << ""
                                      << "abc" << 3;
        QTest::newRow("one dropped") << "prnt"
                                     << "print" << 1;
        QTest::newRow("one added") << "printt"
                                   << "print" << 1;
        QTest::newRow("one changed") << "prunt"
                                     << "print" << 1;
        // Without the swap rule this would cost 2, one change for each of the two letters.
        QTest::newRow("neighbours swapped") << "pritn"
                                            << "print" << 1;
        QTest::newRow("swap at the start") << "rpint"
                                           << "print" << 1;
        // Separate swaps add up: "rp" to "pr" and "tn" to "nt" touch different letters, so 2.
        QTest::newRow("two swaps") << "rpitn"
                                   << "print" << 2;
        // The unrestricted distance would be 2: swap to "ac", then insert b between the swapped
        // letters. Here that pair is closed to further edits, which leaves 3.
        QTest::newRow("swapped letters not edited again") << "ca"
                                                          << "abc" << 3;
        QTest::newRow("case counts") << "Print"
                                     << "print" << 1;
        // The dotless ı is one QString character, so this is one change; counted in UTF-8 bytes it
        // would be 2.
        QTest::newRow("Turkish letters count") << "sayı"
                                               << "sayi" << 1;
    }
    void distance()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, edits);
        QCOMPARE(kelva::core::editDistance(a, b), edits);
        // The distance must not depend on the order of the arguments, so each row also covers the
        // opposite insertions and deletions.
        QCOMPARE(kelva::core::editDistance(b, a), edits);
    }
};

QTEST_APPLESS_MAIN(TestEditDistance)
#include "tst_editdistance.moc"
