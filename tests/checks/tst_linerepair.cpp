/*
 * Pins how repairAlignedLine rebuilds a learner's line from the model line it is aligned with.
 * Tokens outside the word list, such as names and numbers, count as a line's own; when both lines
 * have equally many, the learner's can take the places of the model's. Misspelt words are
 * corrected, and the learner's strings go back into the placeholders. The tables hold
 * blank-separated text that toks() turns into token lists, and a second table covers the failure
 * when the strings run out.
 */
#include "checks/linerepair.h"

#include "tokens.h"

#include <QtTest>

using namespace kelva::checks;

class LineRepairTest : public QObject
{
    Q_OBJECT

private slots:
    void repair_data();
    void repair();
    void tooFewStrings_data();
    void tooFewStrings();
    void marksLearnerTokens();
};

// The list lacks "-" by default, so a gap mark counts as one of the line's own tokens. With
// withGap it is a word like any other, which changes that count.
static WordList words(bool withGap = false)
{
    QStringList list = toks("print input int if for in range ( ) : = == +");
    if (withGap)
        list.append(QStringLiteral("-"));
    return WordList(list);
}

// Position matters when names overlap: for the model a = b and the learner's b = c, replacing a by
// b and then every b by c would end in c = c instead of b = c.
void LineRepairTest::repair_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("learner");
    QTest::addColumn<QString>("strings");
    QTest::addColumn<bool>("gapIsWord");
    QTest::addColumn<QString>("expected");
    QTest::newRow("same own counts") << "sayi = int ( input ( ) )"
                                     << "x = int ( input ( ) )"
                                     << "" << false << "x = int ( input ( ) )";
    QTest::newRow("repeated names") << "x = x + 1"
                                    << "y = y + 2"
                                    << "" << false << "y = y + 2";
    // Pairing is by position: a learner name equal to a later model name stays put.
    QTest::newRow("pairs by position") << "a = b"
                                       << "b = c"
                                       << "" << false << "b = c";
    QTest::newRow("misspelt keyword") << "print ( x )"
                                      << "prnt ( x )"
                                      << "" << false << "print ( x )";
    QTest::newRow("replacement inside tokens") << "print ( x )"
                                               << "pirnt ( pirnt2 )"
                                               << "" << false << "print ( print2 )";
    // Both corrections carry forward, so the learner's loop name survives.
    QTest::newRow("two misspelt keywords") << "for i in range ( n ) :"
                                           << "fro k inn range ( n ) :"
                                           << "" << false << "for k in range ( n ) :";
    // The learner's own tokens are x, 1 and -, three against the model's sayi and 1. They cannot
    // be paired, so the model's name stays.
    QTest::newRow("gap as own token") << "if sayi == 1 :"
                                      << "if x == 1 -"
                                      << "" << false << "if sayi == 1 :";
    // With "-" as a word both sides have two own tokens, so x replaces sayi while the gap gives
    // way to the model's colon.
    QTest::newRow("gap as word") << "if sayi == 1 :"
                                 << "if x == 1 -"
                                 << "" << true << "if x == 1 :";
    QTest::newRow("strings back") << "print ( _STR_ )"
                                  << "print ( _STR_ )"
                                  << "Merhaba" << false << "print ( Merhaba )";
    // The whole token _STR_:{} gives way to the first string. The second string, b, is left over,
    // and that is no error.
    QTest::newRow("format placeholder") << "print ( _STR_:{} )"
                                        << "print ( _STR_ )"
                                        << "a b" << false << "print ( a )";
    QTest::newRow("no strings leaves placeholders") << "print ( _STR_ )"
                                                    << "print ( x )"
                                                    << "" << false << "print ( x )";
    // With no strings at all the plain placeholders stay and the call succeeds; one string for the
    // same two placeholders is a failure, as tooFewStrings() shows.
    QTest::newRow("unfilled without strings") << "print ( _STR_ + _STR_ )"
                                              << "print ( q )"
                                              << "" << false << "print ( _STR_ + _STR_ )";
}

void LineRepairTest::repair()
{
    QFETCH(QString, model);
    QFETCH(QString, learner);
    QFETCH(QString, strings);
    QFETCH(bool, gapIsWord);
    const QStringList modelTokens = toks(model);
    const auto result =
        repairAlignedLine(modelTokens, toks(learner), words(gapIsWord), toks(strings));
    QVERIFY(result.ok());
    QTEST(result->tokens.join(QLatin1Char(' ')), "expected");
    // The caller's model list must come through the repair unchanged.
    QCOMPARE(modelTokens, toks(model));
}

void LineRepairTest::tooFewStrings_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("learner");
    QTest::addColumn<QString>("strings");
    QTest::newRow("two placeholders, one string") << "print ( _STR_ + _STR_ )"
                                                  << "print ( _STR_ )"
                                                  << "a";
    QTest::newRow("format placeholder, no string") << "print ( _STR_:{} )"
                                                   << "print ( x )"
                                                   << "";
}

void LineRepairTest::tooFewStrings()
{
    QFETCH(QString, model);
    QFETCH(QString, learner);
    QFETCH(QString, strings);
    const auto result = repairAlignedLine(toks(model), toks(learner), words(), toks(strings));
    QVERIFY(!result.ok());
    QCOMPARE(result.failure().kind, FailureKind::IndexOutOfRange);
}

void LineRepairTest::marksLearnerTokens()
{
    const auto result =
        repairAlignedLine(toks("sayi = sayi + 1"), toks("toplam = toplam + 2"), words(), {});
    QVERIFY(result.ok());
    // One flag per token of the result toplam = toplam + 2: both names and the number come from
    // the learner, while = and + are the model's.
    QCOMPARE(result->fromLearner, (std::vector<bool>{true, false, true, false, true}));
}

QTEST_APPLESS_MAIN(LineRepairTest)
#include "tst_linerepair.moc"
