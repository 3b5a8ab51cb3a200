/*
 * Pins how repaired tokens become the suggestion shown to the learner. joinSuggestion puts the
 * tokens together with blanks and drops those around parentheses, dots and strings;
 * screenSuggestion then lets the text through or, if it is still unfinished, returns the learner's
 * own line as a comment. The two steps are tested apart, so the screen rows hold text that is
 * already joined, with its trailing blank where the join leaves one.
 */
#include "checks/suggestiontext.h"

#include "tokens.h"

#include <QtTest>

using namespace kelva::checks;

class SuggestionTextTest : public QObject
{
    Q_OBJECT

private slots:
    void join_data();
    void join();
    void screen_data();
    void screen();
};

void SuggestionTextTest::join_data()
{
    QTest::addColumn<QString>("tokens");
    QTest::addColumn<QString>("expected");
    // Without tokens the result is a lone hash, which the screen passes on unchanged.
    QTest::newRow("empty") << ""
                           << "#";
    QTest::newRow("assignment") << "x = 5"
                                << "x = 5 ";
    QTest::newRow("method call") << "liste . append ( x )"
                                 << "liste.append(x)";
    QTest::newRow("for header") << "for i in range ( 10 ) :"
                                << "for i in range(10): ";
    // The blank after a closing parenthesis goes even before a word, so f(x)and y is the expected
    // text.
    QTest::newRow("word after parenthesis") << "if f ( x ) and y :"
                                            << "if f(x)and y : ";
    QTest::newRow("parenthesised") << "( x )"
                                   << "(x)";
    QTest::newRow("print string") << "print ( Q Merhaba Q )"
                                  << "print(\"Merhaba\")";
    // The join only ever drops its own blanks; the tokens' text stays whole.
    QTest::newRow("string then plus") << "print ( Q Merhaba  Q + isim )"
                                      << "print(\"Merhaba \"+isim)";
    QTest::newRow("compare with string") << "if x == Q e Q :"
                                         << "if x == \"e\": ";
    QTest::newRow("one-letter string") << "print ( Q a Q )"
                                       << "print(\"a\")";
    QTest::newRow("call then method") << "x = input ( ) . split ( )"
                                      << "x = input().split()";
    QTest::newRow("string times number") << "x = Q ab Q * 3"
                                         << "x = \"ab\"*3";
}

void SuggestionTextTest::join()
{
    QFETCH(QString, tokens);
    QStringList list = toks(tokens);
    // "Merhaba " keeps its own trailing blank: written with two blanks in the table.
    for (int i = 0; i + 1 < list.size(); ++i)
        if (list[i] == QLatin1String("Merhaba") && list[i + 1].isEmpty()) {
            list[i] = QStringLiteral("Merhaba ");
            list.removeAt(i + 1);
        }
    QTEST(joinSuggestion(list), "expected");
}

void SuggestionTextTest::screen_data()
{
    QTest::addColumn<QString>("joined");
    QTest::addColumn<QString>("expected");
    // The learner's line follows the hash with its leading tab and blanks kept and the closing
    // carriage return removed.
    const QString rejected = QStringLiteral("# \t  prnt x");
    QTest::newRow("clean") << "print(x)"
                           << "print(x)";
    QTest::newRow("hash stays") << "#"
                                << "#";
    QTest::newRow("string placeholder") << "print(\"_STR_\")" << rejected;
    QTest::newRow("number placeholder") << "x = _NUM_ " << rejected;
    // Two dashes are taken as unfilled gaps and reject the line. A single one may be a real minus,
    // as in a - b, and passes.
    QTest::newRow("two gaps") << "x = - - 1 " << rejected;
    QTest::newRow("lone gap passes") << "x = a - b "
                                     << "x = a - b ";
}

void SuggestionTextTest::screen()
{
    QFETCH(QString, joined);
    QTEST(screenSuggestion(joined, QStringLiteral("\t  prnt x\r")), "expected");
}

QTEST_APPLESS_MAIN(SuggestionTextTest)
#include "tst_suggestiontext.moc"
