/*
 * Tests the steps that lead from a run's diagnostics to a mended program, each called on its own
 * with plain values and no panel or editor. takeIntake reduces the records to one line, rule and
 * message; explanationFor sorts a suggestion into a kind, and explanationText words the answer for
 * that kind. indentationFix and fixedProgram then produce the corrected line and the whole
 * corrected text. Most tests are pairs: the slot ending in _data fills a table, and QtTest runs
 * its partner once per row.
 */
#include "chatpanel/fixsteps.h"

#include <QtTest>

using namespace kelva::chatpanel;
using kelva::run::Diagnostic;
using kelva::run::DiagnosticList;

// addColumn and QFETCH pass values through Qt's meta-type system, which has to know these types.
// The macro specialises a Qt template, so it stands at global scope and not in the namespace
// below.
Q_DECLARE_METATYPE(DiagnosticList)
Q_DECLARE_METATYPE(Explanation)

namespace {

// Sets just the three fields these tests vary. Leaving out the last argument gives a record
// without a rule, which is different from one with an empty rule.
Diagnostic record(int line, const QString &message, std::optional<QString> rule = std::nullopt)
{
    Diagnostic d;
    d.message = message;
    d.range.start.line = line;
    d.rule = std::move(rule);
    return d;
}

// These two texts select the indentation repair: the first takes one level away, the second adds
// one. A message such as "m" selects neither, so a change of wording here or in the tested code
// breaks the match.
const QString Dedent = QStringLiteral("Girintisizlik beklenmiyor");
const QString Indent = QStringLiteral("Girintili kod bloğu bekleniyor");

} // namespace

class TestFixSteps : public QObject
{
    Q_OBJECT

private slots:
    void intake_data();
    void intake();
    void tidyColon_data();
    void tidyColon();
    void describe_data();
    void describe();
    void explanationKind_data();
    void explanationKind();
    void explanationTextFillsPositions();
    void explanationTexts_data();
    void explanationTexts();
    void indentationFixes_data();
    void indentationFixes();
    void fix_data();
    void fix();
};

void TestFixSteps::intake_data()
{
    QTest::addColumn<DiagnosticList>("records");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("message");
    QTest::newRow("one record") << DiagnosticList{record(4, "m", QString("r"))} << 4 << "r"
                                << "m";
    // The console's first row is the error; the rows after it come from it.
    QTest::newRow("everything from the first record")
        << DiagnosticList{record(1, "a", QString("r1")), record(6, "b", QString("r2"))} << 1 << "r1"
        << "a";
    // A missing rule comes out as the text "None", not as an empty string.
    QTest::newRow("no rule") << DiagnosticList{record(2, "m")} << 2 << "None"
                             << "m";
    QTest::newRow("a later indentation record waits its turn")
        << DiagnosticList{record(3, "other", QString("r")), record(7, Indent)} << 3 << "r"
        << "other";
    QTest::newRow("an indentation record first")
        << DiagnosticList{record(0, Dedent), record(1, "x"), record(2, Indent)} << 0 << "None"
        << Dedent;
}

void TestFixSteps::intake()
{
    QFETCH(DiagnosticList, records);
    QFETCH(int, line);
    QFETCH(QString, rule);
    QFETCH(QString, message);
    const ErrorIntake intake = takeIntake(records);
    QCOMPARE(intake.line, line);
    QCOMPARE(intake.rule, rule);
    QCOMPARE(intake.message, message);
}

void TestFixSteps::tidyColon_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("indented else") << "    else :"
                                   << "    else:";
    // Runs of blanks inside the line shrink to one and those before the colon go, while the row
    // above shows that four leading blanks survive.
    QTest::newRow("squeezed blanks") << "if a  ==  b   :"
                                     << "if a == b:";
    // With nothing before the colon, and in the next row nothing at all, the line comes back
    // unchanged.
    QTest::newRow("colon alone") << ":"
                                 << ":";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("no blank before colon") << "else:"
                                           << "else:";
    // The leading tab is neither squeezed nor turned into blanks; just the blank before the colon
    // goes.
    QTest::newRow("tab is a character") << "\tif x :"
                                        << "\tif x:";
}

void TestFixSteps::tidyColon()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(tidyColonLine(line), expected);
}

void TestFixSteps::describe_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    // The last line of the traceback is the answer. The line break at its end must not count as a
    // further, empty line.
    QTest::newRow("traceback with line end")
        << "Traceback (most recent call last):\n  File \"a.py\", line 2\nNameError: x\n"
        << "NameError: x";
    QTest::newRow("one line") << "Hata"
                              << "Hata";
    // Only empty lines at the end are passed over. A line holding one blank is not empty, so the
    // result is " " and not "a".
    QTest::newRow("blank line counts") << "a\n \n"
                                       << " ";
    QTest::newRow("nothing") << "\n\n"
                             << "";
}

void TestFixSteps::describe()
{
    QFETCH(QString, message);
    QFETCH(QString, expected);
    // The qualified name is needed: inside this class a plain describe would find the test slot,
    // which hides the function.
    QCOMPARE(kelva::chatpanel::describe(message), expected);
}

void TestFixSteps::explanationKind_data()
{
    QTest::addColumn<QString>("suggestion");
    QTest::addColumn<Explanation>("kind");
    // The leading hash decides, whether it stands alone or has code after it as in the next row.
    QTest::newRow("hash") << "#" << Explanation::CommentOut;
    QTest::newRow("comment out") << "# print(x" << Explanation::CommentOut;
    QTest::newRow("text only") << "Hatalı satır doğru tespit edilemedi.." << Explanation::TextOnly;
    QTest::newRow("indentation") << "girintihatasi var" << Explanation::Indentation;
    QTest::newRow("corrected") << "print(x)" << Explanation::Corrected;
}

void TestFixSteps::explanationKind()
{
    QFETCH(QString, suggestion);
    QFETCH(Explanation, kind);
    QCOMPARE(explanationFor(suggestion), kind);
}

void TestFixSteps::explanationTextFillsPositions()
{
    const QString text = explanationText(Explanation::Corrected, 2, "D {0}", "S");
    // The description holds "{0}" itself and must keep it. Filling the template by one replacement
    // after another could put a later value into the learner's text.
    QVERIFY(text.startsWith(QStringLiteral("2. Hata <br /><br />D {0}.<br/>")));
    QVERIFY(text.contains(QStringLiteral("&nbsp; S <br/>")));
    QVERIFY(text.endsWith(QStringLiteral("Bu hatayı düzeltmek ister misiniz?")));
    // For an indentation error the suggestion is left out, although one is passed in.
    QVERIFY(
        !explanationText(Explanation::Indentation, 1, "D", "S").contains(QStringLiteral(" S ")));
}

void TestFixSteps::explanationTexts_data()
{
    QTest::addColumn<Explanation>("kind");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("suggestion");
    QTest::addColumn<QString>("contains");
    QTest::addColumn<QString>("lacks");
    // A stop is added only where the description has no closing mark: "D" becomes "D.", but "Hata
    // burada." stays as it is, and so does the question in the next row.
    QTest::newRow("description with its own stop") << Explanation::Corrected << "Hata burada."
                                                   << "x"
                                                   << "Hata burada.<br/>"
                                                   << "..";
    QTest::newRow("question mark kept") << Explanation::Corrected << "Ne demek?"
                                        << "x"
                                        << "Ne demek?<br/>"
                                        << "?.";
    // The two stops at the end of the answer shrink to one, and the words that would present it as
    // a suggested fix are absent.
    QTest::newRow("answer in words is no fix") << Explanation::TextOnly << "D"
                                               << "Hatalı satır doğru tespit edilemedi.."
                                               << "<p>Hatalı satır doğru tespit edilemedi.</p>"
                                               << "önerimiz";
    QTest::newRow("answer in words asks nothing") << Explanation::TextOnly << "D"
                                                  << "Paket yok.."
                                                  << "Paket yok."
                                                  << "ister misiniz";
    QTest::newRow("no sure fix") << Explanation::NoSureFix << "D"
                                 << "" << noSureFixText() << "Düzelt";
    QTest::newRow("no sure fix shows no suggestion") << Explanation::NoSureFix << "D"
                                                     << "print(x)"
                                                     << "açıklamaya"
                                                     << "print(x)";
    QTest::newRow("indentation asks properly") << Explanation::Indentation << "D"
                                               << ""
                                               << "ister misiniz?"
                                               << "istermisiniz";
}

void TestFixSteps::explanationTexts()
{
    QFETCH(Explanation, kind);
    QFETCH(QString, description);
    QFETCH(QString, suggestion);
    QFETCH(QString, contains);
    QFETCH(QString, lacks);
    const QString text = explanationText(kind, 1, description, suggestion);
    QVERIFY2(text.contains(contains), qPrintable(text));
    QVERIFY2(!text.contains(lacks), qPrintable(text));
}

void TestFixSteps::indentationFixes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected"); // "-" for none
    QTest::newRow("dedent") << "        x" << Dedent << "    x";
    QTest::newRow("indent") << "x" << Indent << "    x";
    QTest::newRow("another message") << "x"
                                     << "m"
                                     << "-";
}

void TestFixSteps::indentationFixes()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    const auto fixed = indentationFix({line}, 0, message);
    // An empty optional becomes "-", so rows with and without a fix share one string column.
    QCOMPARE(fixed.value_or(QStringLiteral("-")), expected);
    // The program has one line, so index 1 lies past its end and gives no fix, whatever the
    // message.
    QVERIFY(!indentationFix({line}, 1, message));
}

void TestFixSteps::fix_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<QString>("suggestion");
    QTest::addColumn<QString>("expected");
    // The lines are joined with line breaks, so the empty last entry is what gives the expected
    // text its final break.
    const QStringList prog{"def f():", "        return 1", ""};
    // Eight leading blanks lose one level of four. The suggestion "x" is ignored because the
    // message already selects the indentation repair.
    QTest::newRow("dedent eight to four") << prog << 1 << Dedent << false << "x"
                                          << "def f():\n    return 1\n";
    // Fewer than four blanks are there to take, so both go and the code itself is not cut.
    QTest::newRow("dedent two blanks only") << QStringList{"  x = 1"} << 0 << Dedent << false << ""
                                            << "x = 1";
    // One tab counts as one whole level, so one of the two remains.
    QTest::newRow("dedent a tab") << QStringList{"\t\tx"} << 0 << Dedent << false << ""
                                  << "\tx";
    QTest::newRow("indent") << QStringList{"if a:", "print(a)"} << 1 << Indent << false << ""
                            << "if a:\n    print(a)";
    QTest::newRow("indentation beats suggestion") << QStringList{"x"} << 0 << Indent << true << "y"
                                                  << "    x";
    // The suggestion carries no indentation; the four blanks of the line it replaces are put in
    // front of it.
    QTest::newRow("current line keeps indentation")
        << QStringList{"for i in r:", "    prnt(i)"} << 1 << "m" << false << "print(i)"
        << "for i in r:\n    print(i)";
    QTest::newRow("previous line keeps its indentation")
        << QStringList{"  a = (1", "b = 2"} << 1 << "m" << true << "a = (1)"
        << "  a = (1)\nb = 2";
    // The untouched line keeps its carriage return; the replaced one ends as the suggestion does,
    // without it.
    QTest::newRow("carriage returns stay")
        << QStringList{"a\r", "bad\r"} << 1 << "m" << false << "ok"
        << "a\r\nok";
}

void TestFixSteps::fix()
{
    QFETCH(QStringList, lines);
    QFETCH(int, line);
    QFETCH(QString, message);
    QFETCH(bool, previous);
    QFETCH(QString, suggestion);
    QFETCH(QString, expected);
    const auto fixed = fixedProgram(lines, {line, message, previous, suggestion});
    // A failed QVERIFY leaves the function, so the next line does not dereference an empty
    // optional.
    QVERIFY(fixed);
    QCOMPARE(*fixed, expected);
}

QTEST_GUILESS_MAIN(TestFixSteps)
#include "tst_fixsteps.moc"
