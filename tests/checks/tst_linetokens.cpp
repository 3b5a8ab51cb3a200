/*
 * Pins how a line of Python is cut into tokens and how the text of its strings is then masked.
 * tokenizeLine either returns the token list or fails with the kind Tokenize, so both outcomes
 * have a table. markUserStrings works on such a list and puts _STR_ in place of quoted text, and
 * replacedStrings compares the lists before and after to recover that text. In the tables Q stands
 * for a double quote.
 */
#include "checks/linetokens.h"

#include "tokens.h"

#include <QtTest>

using namespace kelva::checks;

// The tokeniser runs through the embedded interpreter: these rows pin its behaviour on
// the interpreter we ship.
class LineTokensTest : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void untokenisable_data();
    void untokenisable();
    void marking_data();
    void marking();
};

void LineTokensTest::tokens_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("quote split") << "print(\"Merhaba\")" << toks("print ( Q Merhaba Q )");
    // One parenthesis is an odd count, so it is dropped and the rest can still be tokenised. In
    // the lone quote row below, the two parentheses make an even count and both stay.
    QTest::newRow("odd parenthesis blanked") << "print(\"Merhaba\"" << toks("print Q Merhaba Q");
    QTest::newRow("single quotes stay whole") << "x = 'ab'" << QStringList{"x", "=", "'ab'"};
    QTest::newRow("empty string stays whole") << "x = \"\"" << QStringList{"x", "=", "\"\""};
    QTest::newRow("prefixed string stays whole")
        << "x = f\"a{b}\"" << QStringList{"x", "=", "f\"a{b}\""};
    // Just the outermost quote on each side is split off; the other two stay with the text.
    QTest::newRow("triple quotes")
        << "x = \"\"\"ab\"\"\"" << QStringList{"x", "=", "\"", "\"\"ab\"\"", "\""};
    QTest::newRow("indentation token") << "    x = 1" << QStringList{"    ", "x", "=", "1"};
    QTest::newRow("lone quote") << "print(\"a)" << QStringList{"print", "(", "\"", "a", ")"};
    QTest::newRow("comment") << "x = 1 # not" << QStringList{"x", "=", "1", "# not"};
}

void LineTokensTest::tokens()
{
    QFETCH(QString, line);
    const auto result = tokenizeLine(line);
    // The condition keeps failure() from being asked of a good result.
    QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.failure().text));
    QTEST(*result, "expected");
}

void LineTokensTest::untokenisable_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("open brace") << "x = {";
    // Three opening and one closing parenthesis make four, an even count, so nothing is blanked
    // and the tokeniser meets the unbalanced line.
    QTest::newRow("even but unequal") << "print(((x)";
    QTest::newRow("open triple quote") << "x = \"\"\"ab";
}

void LineTokensTest::untokenisable()
{
    QFETCH(QString, line);
    const auto result = tokenizeLine(line);
    QVERIFY(!result.ok());
    QCOMPARE(result.failure().kind, FailureKind::Tokenize);
}

void LineTokensTest::marking_data()
{
    QTest::addColumn<QString>("tokens");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("strings");
    QTest::newRow("call") << "print ( Q Merhaba Q )"
                          << "print ( Q _STR_ Q )"
                          << "Merhaba";
    QTest::newRow("first entry") << "isim = Q Ali Q"
                                 << "isim = Q _STR_ Q"
                                 << "Ali";
    // The x between the quotes is masked, while the variable x after the plus keeps its name.
    QTest::newRow("name equal to string") << "print ( Q x Q + x )"
                                          << "print ( Q _STR_ Q + x )"
                                          << "x";
}

void LineTokensTest::marking()
{
    QFETCH(QString, tokens);
    const WordList words(toks("print = + ( )"));
    const QStringList marked = markUserStrings(toks(tokens), words);
    QTEST(marked.join(QLatin1Char(' ')).replace(QLatin1Char('"'), QLatin1Char('Q')), "marked");
    QTEST(replacedStrings(toks(tokens), marked).join(QLatin1Char(' ')), "strings");
}

QTEST_APPLESS_MAIN(LineTokensTest)
#include "tst_linetokens.moc"
