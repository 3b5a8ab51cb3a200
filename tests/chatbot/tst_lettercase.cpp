/*
 * Checks letter case under Turkish rules, where dotted and dotless i are separate letters, and the
 * short list of words treated as keywords. The case tests wrap a text in TurkishStr, convert it
 * and compare the plain text; the keyword test asks for exact membership.
 */
#include "chatbot/kwlist.h"
#include "chatbot/langaware.h"

#include <QtTest>

using kelva::chatbot::iskeyword;
using kelva::chatbot::kwlist;
using kelva::chatbot::TurkishStr;

class TestLetterCase : public QObject
{
    Q_OBJECT

private slots:
    void lower_data();
    void lower();
    void upper_data();
    void upper();
    void resultStaysTurkish();
    void keyword_data();
    void keyword();
};

void TestLetterCase::lower_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // The default Unicode mapping turns "İ" into "i" plus a combining dot, so the result would
    // look right but not compare equal.
    QTest::newRow("İSTANBUL") << "İSTANBUL"
                              << "istanbul";
    QTest::newRow("IĞDIR") << "IĞDIR"
                           << "ığdır";
    QTest::newRow("ISPARTA") << "ISPARTA"
                             << "ısparta";
    QTest::newRow("Işık") << "Işık"
                          << "ışık";
    QTest::newRow("İyi") << "İyi"
                         << "iyi";
    // TurkishStr knows nothing of keywords, so code that wants "print" has to pick them out before
    // lowering.
    QTest::newRow("PRINT is not spared") << "PRINT"
                                         << "prınt";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("no i letters") << "ÇÖĞÜŞ ABC"
                                  << "çöğüş abc";
    // The default mapping still applies around the two pre-mapped letters.
    QTest::newRow("final sigma") << "ΟΔΟΣ"
                                 << "οδος";
}

void TestLetterCase::lower()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(TurkishStr(input).lower().text(), expected);
}

void TestLetterCase::upper_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("istanbul") << "istanbul"
                              << "İSTANBUL";
    QTest::newRow("ılık") << "ılık"
                          << "ILIK";
    QTest::newRow("çiçek") << "çiçek"
                           << "ÇİÇEK";
    QTest::newRow("iyi") << "iyi"
                         << "İYİ";
    // The result can be longer than the input, here seven letters from six, so positions do not
    // carry over.
    QTest::newRow("sharp s widens") << "straße"
                                    << "STRASSE";
    QTest::newRow("empty") << ""
                           << "";
}

void TestLetterCase::upper()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(TurkishStr(input).upper().text(), expected);
}

void TestLetterCase::resultStaysTurkish()
{
    const TurkishStr once = TurkishStr(QStringLiteral("İyi")).lower();
    // lower() returns a TurkishStr again, so a chained upper() restores the dots; a plain
    // upper-casing would give "IYI".
    QCOMPARE(once.upper().text(), QStringLiteral("İYİ"));
    QCOMPARE(QString(TurkishStr::lang), QStringLiteral("tr"));
}

void TestLetterCase::keyword_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("expected");
    QTest::newRow("print") << "print" << true;
    QTest::newRow("pip") << "pip" << true;
    QTest::newRow("continue") << "continue" << true;
    QTest::newRow("capital P") << "Print" << false;
    // "for" and "else" are Python keywords, yet this list leaves them out, so it cannot stand in
    // for Python's own.
    QTest::newRow("for") << "for" << false;
    QTest::newRow("else") << "else" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("trailing blank") << "print " << false;
}

void TestLetterCase::keyword()
{
    QFETCH(QString, word);
    QFETCH(bool, expected);
    QCOMPARE(iskeyword(word), expected);
    QCOMPARE(kwlist().size(), 9);
}

QTEST_APPLESS_MAIN(TestLetterCase)
#include "tst_lettercase.moc"
