// The fix gate on the faults that got through before it, the rule-based repairs and
// the written-back style.
#include "checks/fixgate.h"
#include "checks/rulerepair.h"

#include <QtTest>

using namespace kelva::checks;

// Table-driven checks of gateFix, chooseFix, styledLine and resemblesName. Qt Test pairs a slot
// with the one of the same name ending in _data and runs it once per row, so renaming one without
// the other breaks the pair. noRepairForARunTimeValue has no table and runs once.
class FixGateTest : public QObject
{
    Q_OBJECT

private slots:
    void verdicts_data();
    void verdicts();
    void repairs_data();
    void repairs();
    void noRepairForARunTimeValue();
    void styled_data();
    void styled();
    void resemblance_data();
    void resemblance();
};

void FixGateTest::verdicts_data()
{
    // Rows count from 0 over the program split at newlines. The candidate is the whole new line,
    // indentation included. Values must be streamed in the order and types of these columns.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("passes");
    // Defines x ahead of the condition, which puts the line under test on row 1 and leaves its
    // fault as the only one.
    const QString lastX = QStringLiteral("x = 5\n");
    // The line compiles as it stands: int("3,5") raises ValueError only when run. The candidate
    // would turn a conversion into a question to the user.
    QTest::newRow("decimal comma: int becomes input") << 0 << "sayi = int(\"3,5\")"
                                                      << "sayi = input(\"3,5\")" << false;
    QTest::newRow("= in a condition becomes ==") << 1 << lastX + "if x = 5:\n    pass"
                                                 << "if x == 5:" << true;
    QTest::newRow("= in a condition becomes ==, Turkish letters in the name")
        << 1 << "sayı = 5\nif sayı = 5:\n    pass"
        << "if sayı == 5:" << true;
    // A word meant as text must not become the built-in it resembles: the line would run
    // and do something else.
    QTest::newRow("a dictionary key without quotes becomes a built-in")
        << 1 << "notlar = {\"ali\": 5}\nprint(notlar[ali])"
        << "print(notlar[all])" << false;
    // Unlike ali in the row above, the unknown word is called here, so the built-in it resembles
    // is accepted.
    QTest::newRow("a misspelt built-in that is called") << 0 << "prnit(5)"
                                                        << "print(5)" << true;
    // Python does not count a comment as a block's body, so the error shows at print(1). The
    // candidate puts pass in front and keeps both the comment and its indentation.
    QTest::newRow("pass in a block of comments only") << 1 << "def f():\n    # yapılacak\nprint(1)"
                                                      << "    pass  # yapılacak" << true;
    QTest::newRow("pass before a comment that stands in no empty block")
        << 1 << "x = 1\n# not\nprint(x)"
        << "pass  # not" << false;
    // This compiles as well as == does, but turns the condition round: the block would run for
    // every x except 5.
    QTest::newRow("= in a condition becomes !=") << 1 << lastX + "if x = 5:\n    pass"
                                                 << "if x != 5 :" << false;
    // The missing colon is added correctly, but c < d has become c > d. With all four names at 1
    // both conditions are false, so running the program would not show the difference.
    QTest::newRow("< turned round") << 1 << "a = b = c = d = 1\nif a > b and c < d\n    pass"
                                    << "if a > b and c > d :" << false;
    QTest::newRow(">= becomes >") << 1 << "a = b = 1\nif a >= b\n    pass"
                                  << "if a > b:" << false;
    QTest::newRow("missing colon") << 1 << "a = b = 1\nif a >= b\n    pass"
                                   << "if a >= b:" << true;
    // A return at the top level is a syntax error, and harf, which the body prints, would be gone.
    QTest::newRow("for becomes return") << 0 << "for harf in \"kelime\"\n    print(harf)"
                                        << "return \"kelime\"" << false;
    QTest::newRow("return misspelt, a name added") << 1 << "def f(toplam):\n    retrun toplam"
                                                   << "    return returm - toplam" << false;
    QTest::newRow("return misspelt") << 1 << "def f(toplam):\n    retrun toplam"
                                     << "    return toplam" << true;
    // The candidate compiles, but the call to print and the name b are lost.
    QTest::newRow("missing comma, became an assignment") << 1 << "a = b = 1\nprint(a b)"
                                                         << "a = 5" << false;
    QTest::newRow("missing comma") << 1 << "a = b = 1\nprint(a b)"
                                   << "print(a, b)" << true;
    QTest::newRow("true becomes continue") << 0 << "while true:\n    break"
                                           << "while continue:" << false;
    // Lower-case true parses as an ordinary name, so the fault here is an undefined name and not a
    // syntax error.
    QTest::newRow("true becomes True") << 0 << "while true:\n    break"
                                       << "while True:" << true;
    // The colon is right, but ayilar is defined nowhere while the learner's sayilar is.
    QTest::newRow("own list name cut") << 1 << "sayilar = [1]\nfor s in sayilar\n    print(s)"
                                       << "for s in ayilar:" << false;
    QTest::newRow("own name renamed though it exists") << 2 << "sayi = 1\ntoplam = 2\nprint(sayi)"
                                                       << "print(toplam)" << false;
    QTest::newRow("nothing changes") << 0 << "print(\"a\""
                                     << "print(\"a\"" << false;
    // Closing the bracket cures the syntax error only; prnt is still undefined afterwards.
    QTest::newRow("fix that still leaves an undefined name") << 0 << "prnt(\"a\""
                                                             << "prnt(\"a\")" << false;
    // In this row and the next two the bracket is closed correctly, but a text, a number or a
    // comment the learner wrote is altered or dropped along the way.
    QTest::newRow("a literal changed") << 0 << "print(\"Merhaba\""
                                       << "print(\"Merhaba Dünya\")" << false;
    QTest::newRow("a number changed") << 0 << "print(5"
                                      << "print(6)" << false;
    QTest::newRow("a comment changed") << 0 << "print(5  # beş"
                                       << "print(5)" << false;
    QTest::newRow("quote added to quoted text") << 0 << "print(\"Merhaba)"
                                                << "print(\"Merhaba\")" << true;
    QTest::newRow("a name turned into text") << 0 << "print(Merhaba)"
                                             << "print(\"Merhaba\")" << false;
    QTest::newRow("program that compiles, nothing to check") << 1 << "x = 1\nprint(x)"
                                                             << "print(x, x)" << false;
    // Row 0 parses; the syntax error is the open bracket on row 1, which the candidate leaves in
    // place. Compare the later row where row 0 has a syntax error of its own and another one
    // further down is tolerated.
    QTest::newRow("the syntax error lies after the line") << 0 << "prnt(1)\nprint("
                                                          << "print(1)" << false;
    // Closing on the first row would empty the dictionary and leave its entries behind as stray
    // indented lines.
    QTest::newRow("a bracket open over several lines closed on its first")
        << 0 << "notlar = {\n    \"Ali\": 90,\n    \"Can\": 60\n\nprint(notlar)"
        << "notlar = {}" << false;
    QTest::newRow("a bracket open over several lines closed at its end")
        << 2 << "ad = \"Elif\"\nprint(\"Adın:\", ad,\n      \"Yaşın:\", 14\nprint(ad)"
        << "      \"Yaşın:\", 14)" << true;
    // With four blanks the def stands as deep as the pass below it, so the method has no body.
    QTest::newRow("a def moved into a class without its body")
        << 1 << "class Hayvan:\ndef ses(self):\n    pass"
        << "    def ses(self):" << false;
    QTest::newRow("colon on a line that opens no block") << 2 << "x = 1\nx = 2\nelse\nprint(x)"
                                                         << "else:" << false;
    QTest::newRow("misspelt module attribute") << 1 << "import random\nzar = random.randit(1, 6)"
                                               << "zar = random.randint(1, 6)" << true;
    QTest::newRow("attribute that exists stays") << 1 << "import math\nkok = math.sqrt(4) + y"
                                                 << "kok = math.sqrt(4) + math.pi" << false;
    QTest::newRow("a second syntax error further down stays") << 0 << "print(1\nx = 2\nprint(3"
                                                              << "print(1)" << true;
    // A star import can bring in names that the program text does not show, so forwad cannot be
    // taken for a misspelt print.
    QTest::newRow("behind a star import a name may exist")
        << 1 << "from turtle import *\nforwad(100)"
        << "print(100)" << false;
    // No import can make "fro i in" valid syntax, so the keyword may still be repaired.
    QTest::newRow("behind a star import a keyword is still a keyword")
        << 1 << "from turtle import *\nfro i in range(3):\n    pass"
        << "for i in range(3):" << true;
    QTest::newRow("attribute of None is not a misspelling") << 1 << "kayit = None\nprint(kayit.ad)"
                                                            << "print(kayit.add)" << false;
    QTest::newRow("misspelt method of a text") << 1 << "isim = \"ali\"\nisim = isim.uper()"
                                               << "isim = isim.upper()" << true;
    // Both this candidate and the next row's compile. This one would print "Merhaba Ali)", with
    // the bracket inside the text; the next prints "Merhaba Ali".
    QTest::newRow("a closing bracket moved into the text")
        << 1 << "ad = \"Ali\"\nprint(f\"Merhaba {ad})"
        << "print(f\"Merhaba {ad})\")" << false;
    QTest::newRow("the text closed before the bracket")
        << 1 << "ad = \"Ali\"\nprint(f\"Merhaba {ad})"
        << "print(f\"Merhaba {ad}\")" << true;
    QTest::newRow("smart quotes") << 0 << "print(“Merhaba”)"
                                  << "print(\"Merhaba\")" << true;
    QTest::newRow("indentation only") << 1 << "x = 5\n    print(x)"
                                      << "print(x)" << true;
}

void FixGateTest::verdicts()
{
    QFETCH(int, row);
    QFETCH(QString, program);
    QFETCH(QString, candidate);
    QFETCH(bool, passes);
    // The split keeps empty lines, so a blank line in a program still counts as a row.
    const GateVerdict verdict = gateFix(program.split(QLatin1Char('\n')), row, candidate);
    QVERIFY2(verdict.passed == passes, qPrintable(verdict.reason));
}

void FixGateTest::repairs_data()
{
    // row is where the fault is reported and fixedRow the line the offer must change; they differ
    // when the cause lies on an earlier line.
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("fixedRow");
    QTest::addColumn<QString>("fix");
    QTest::newRow("misspelt for, eight checker rows")
        << "fro i in range(5):\n    print(i)" << 0 << 0 << "for i in range(5):";
    QTest::newRow("misspelt while")
        << "x = 0\nwhle x < 10:\n    x += 1" << 1 << 1 << "while x < 10:";
    // Two faults on one line, repaired in a single offer: = becomes == and the colon is added.
    QTest::newRow("= and no colon") << "x = 5\nif x = 5\n    print(x)" << 1 << 1 << "if x == 5:";
    QTest::newRow("print statement") << "x = 1\nprint x" << 1 << 1 << "print(x)";
    // The bracket opened on row 0 runs on into x = 1, so the report names row 1 while the repair
    // belongs on row 0.
    QTest::newRow("unclosed bracket reported on the next line")
        << "print(\"a\"\nx = 1" << 1 << 0 << "print(\"a\")";
    QTest::newRow("blank before the colon goes")
        << "x = 1\nif x > 3 \n    print(x)" << 1 << 1 << "if x > 3:";
    // Row 2 has a fault too, but the offer must be for the open bracket on row 1.
    QTest::newRow("behind a star import")
        << "from turtle import *\nright(90\nfro i in range(3):\n    left(9)" << 1 << 1
        << "right(90)";
    QTest::newRow("indented block expected")
        << "for i in range(3):\nprint(i)" << 1 << 1 << "    print(i)";
}

void FixGateTest::repairs()
{
    QFETCH(QString, program);
    QFETCH(int, row);
    QFETCH(int, fixedRow);
    QFETCH(QString, fix);
    // No candidates are handed in, so the offer has to come from chooseFix's own repairs.
    const auto offer = chooseFix(program.split(QLatin1Char('\n')), {}, row);
    // A failed QVERIFY leaves the function, so the empty optional is not dereferenced below.
    QVERIFY(offer.has_value());
    QCOMPARE(offer->line, fixedRow);
    QCOMPARE(offer->text, fix);
}

void FixGateTest::noRepairForARunTimeValue()
{
    // int("3,5") fails only when it runs; nothing on the line can be checked as its fix.
    const QStringList lines{QStringLiteral("sayi = int(\"3,5\")"), QStringLiteral("print(sayi)")};
    // The candidate is the one the first row of verdicts_data expects the gate to reject; with no
    // other repair to offer, the result must be empty.
    QVERIFY(!chooseFix(lines, {FixOffer{0, QStringLiteral("sayi = input(\"3,5\")")}}, 0));
}

void FixGateTest::styled_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("styled");
    QTest::newRow("blank before colon and at the end") << "if sayi > 3 : "
                                                       << "if sayi > 3:";
    QTest::newRow("indentation kept") << "    print(x , y )"
                                      << "    print(x, y)";
    QTest::newRow("blank after an opening bracket") << "liste = [ 1, 2 ]"
                                                    << "liste = [1, 2]";
    QTest::newRow("call bracket") << "print (x)"
                                  << "print(x)";
    QTest::newRow("comma gets its blank") << "print(a,b)"
                                          << "print(a, b)";
    QTest::newRow("keyword after a bracket") << "if f(x)and y :"
                                             << "if f(x) and y:";
    // Only the blank before the closing bracket goes; the comma and colon inside the quotes are
    // text.
    QTest::newRow("strings untouched") << "print(\"a , b :\" )"
                                       << "print(\"a , b :\")";
    // if is a keyword and not a called name, so its bracket keeps the blank that "print (x)"
    // loses.
    QTest::newRow("keyword bracket keeps its blank") << "if (x > 1):"
                                                     << "if (x > 1):";
    QTest::newRow("comment kept") << "x = 1 # bir"
                                  << "x = 1 # bir";
    QTest::newRow("index bracket") << "print(notlar [0])"
                                   << "print(notlar[0])";
    QTest::newRow("operators get their blanks") << "if len(x)> 2 :"
                                                << "if len(x) > 2:";
    // Inside a call, = names an argument and takes no blanks, unlike the assignment in the next
    // row.
    QTest::newRow("keyword argument without blanks") << "print(x, end= \"\")"
                                                     << "print(x, end=\"\")";
    QTest::newRow("unary minus stays tight") << "x = -1"
                                             << "x = -1";
    QTest::newRow("text joined tight") << "print(\"a \"+str(b))"
                                       << "print(\"a \" + str(b))";
}

void FixGateTest::styled()
{
    QFETCH(QString, line);
    QFETCH(QString, styled);
    QCOMPARE(styledLine(line), styled);
}

void FixGateTest::resemblance_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("meant");
    QTest::addColumn<bool>("alike");
    QTest::newRow("swapped") << "fro"
                             << "for" << true;
    QTest::newRow("case") << "True"
                          << "true" << true;
    // The typed word has the Turkish dotless ı, which must count as i.
    QTest::newRow("dotless i") << "prınt"
                               << "print" << true;
    QTest::newRow("one letter short") << "rang"
                                      << "range" << true;
    // One letter is missing, as in rang, but a single typed letter is too little to go by.
    QTest::newRow("too short to guess") << "a"
                                        << "as" << false;
    QTest::newRow("true is not continue") << "true"
                                          << "continue" << false;
    // Two letters are missing from a word of three, and both are real built-ins with different
    // effects.
    QTest::newRow("int is not input") << "int"
                                      << "input" << false;
    // The words differ only in the fifth letter, a for e.
    QTest::newRow("two letters in a long word") << "enumarate"
                                                << "enumerate" << true;
}

void FixGateTest::resemblance()
{
    QFETCH(QString, typed);
    QFETCH(QString, meant);
    QFETCH(bool, alike);
    QCOMPARE(resemblesName(typed, meant), alike);
}

// Runs without a GUI application, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(FixGateTest)
#include "tst_fixgate.moc"
