/*
 * Checks how a faulty line is turned into a suggested line, using a small program folder that
 * Fixture writes to disk. A test makes the Fixture first, then a checkError, then calls run, whose
 * result has three outcomes: a failure, success without an answer, or success with the list of
 * answers so far. The dispatch table fixes which branch answers for a given index, rule, message
 * and diagnostic count. Further tests take the parts beneath it alone: the ordering of
 * DatasetLines and change_turkish_char with the spellings it records.
 */
#include "checks/checkerror.h"
#include "checks/datacache.h"

#include "support/testenv.h"

#include <QtTest>

using namespace kelva::checks;
using kelva::test::ProgramFolder;

namespace {

// "_STR_" marks where a dataset line holds a string; in the answers the learner's own text stands
// there. The tables rely on these exact lines, so changing one can change which line is nearest.
const char kDataset[] = "print(\"_STR_\")\n"
                        "print(x)\n"
                        "x = int(input(\"_STR_\"))\n"
                        "metin = \"_STR_\"\n"
                        "for i in range(n):\n"
                        "if x == 1:\n"
                        "liste[0] = \"_STR_\"\n"
                        "x -= 1\n";
const char kWords[] = "print\ninput\nint\nif\nfor\nin\nrange\n(\n)\n[\n]\n:\n=\n==\n-=\n+\n\"\n-\n";
const char kImports[] = "import numpy\nimport\nimport turtle";

const QString kNotPlaced = QStringLiteral("Hatalı satır doğru tespit edilemedi..");

// A program folder holding a small dataset and word list.
struct Fixture
{
    // Must be built before checkError::create, which fails when the folder Data/CodeDataset is
    // absent. The dataset can be swapped while the imports and the word list stay the same.
    explicit Fixture(const QByteArray &dataset = kDataset)
        : folder(false)
    {
        folder.write(QStringLiteral("Data/CodeDataset/CodeDataset.txt"), dataset);
        folder.write(QStringLiteral("Data/CodeDataset/ImportDataset.txt"), kImports);
        folder.write(QStringLiteral("Data/Python_Words/words.txt"), kWords);
    }
    ProgramFolder folder;
};

} // namespace

class CheckErrorTest : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void missingFolder();
    void dispatch_data();
    void dispatch();
    void answersAccumulate();
    void tooSmallDatasetGivesNoAnswer();
    void missingDatasetReachesCaller();
    void nearestOrder();
    void transliteration_data();
    void transliteration();
};

void CheckErrorTest::construction()
{
    Fixture fixture;
    // Sorts before words.txt though it is written after it, so the comparison below shows that the
    // word files are listed by name.
    fixture.folder.write(QStringLiteral("Data/Python_Words/a.txt"), "x\n");
    auto suggester = checkError::create();
    QVERIFY(suggester.ok());
    QVERIFY(!suggester->parentDir().endsWith(QLatin1Char('/')));
    QCOMPARE(suggester->keywordFile(), (QStringList{"a.txt", "words.txt"}));
    QVERIFY(suggester->returnData().isEmpty());
}

void CheckErrorTest::missingFolder()
{
    ProgramFolder folder(false);
    folder.write(QStringLiteral("Data/Python_Words/words.txt"), kWords);
    // Without the dataset folder the failure comes from create itself. When just the file is
    // missing, as in missingDatasetReachesCaller, create succeeds and run fails.
    const auto suggester = checkError::create();
    QVERIFY(!suggester.ok());
    QCOMPARE(suggester.failure().kind, FailureKind::File);
}

void CheckErrorTest::dispatch_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("expected"); // "<none>": no answer

    const QString indent = QStringLiteral("Girintisizlik beklenmiyor");
    const QString block = QStringLiteral("Girintili kod bloğu bekleniyor");
    const QString imports = QStringLiteral("reportMissingImports");
    const QString types = QStringLiteral("reportGeneralTypeIssues");
    const QString none = QStringLiteral("<none>");

    // Index 5 lies outside the one-line program, yet the answer is the text about too many errors:
    // the count is judged before the index. Nine diagnostics, in the next row, are still answered
    // normally.
    QTest::newRow("ten diagnostics") << "prnt(x)" << 5 << ""
                                     << "" << 10
                                     << "Kodlarda çok fazla hata tespit edildi :( Lütfen "
                                        "kodlarınızı baştan kontrol ediniz..";
    QTest::newRow("nine diagnostics") << "prnt(x)" << 0 << ""
                                      << "" << 9 << "print(x)";
    // The program has a single line, so index 1 is just past its end. That gives no answer at all,
    // unlike a negative index, which gives kNotPlaced.
    QTest::newRow("past the end") << "prnt(x)" << 1 << ""
                                  << "" << 1 << none;
    // A negative index never wraps round to the last line, whatever the rule.
    QTest::newRow("before the start") << "prnt(x)" << -1 << ""
                                      << "" << 1 << kNotPlaced;
    QTest::newRow("before the start, import rule")
        << "import numpyy" << -1 << imports << "" << 1 << kNotPlaced;
    // This line starts with a tab and loses both tabs and the carriage return; the next one starts
    // with blanks and keeps its tab. The mark "girintihatasi" is put in front of the line without
    // a separator.
    QTest::newRow("tabs and carriage return")
        << "\tif x:\tpass\r" << 0 << "" << indent << 1 << "girintihatasiif x:pass";
    QTest::newRow("inner tab kept") << "  \tx" << 0 << "" << indent << 1 << "girintihatasi  \tx";
    QTest::newRow("empty line") << "" << 0 << ""
                                << "" << 1 << kNotPlaced;
    // A single blank is answered like an empty line, while three blanks give no answer. With the
    // message about unexpected indentation, the same three blanks are marked like any other line.
    QTest::newRow("one blank") << " " << 0 << ""
                               << "" << 1 << kNotPlaced;
    QTest::newRow("blanks only") << "   " << 0 << ""
                                 << "" << 1 << none;
    QTest::newRow("blanks, unexpected indent")
        << "   " << 0 << "" << indent << 1 << "girintihatasi   ";
    QTest::newRow("block expected")
        << "    print(x)" << 0 << "" << block << 1 << "girintihatasi    print(x)";
    // Both the import rule and the indentation message are given here; the import answer shows
    // that the rule is looked at first.
    QTest::newRow("rule before message")
        << "import numpyy" << 0 << imports << indent << 1 << "import numpy";
    QTest::newRow("import alike") << "import numpyy" << 0 << imports << "" << 1 << "import numpy";
    QTest::newRow("import itself") << "import turtle" << 0 << imports << "" << 1 << "import turtle";
    QTest::newRow("import blanks count")
        << "    import numpyy" << 0 << imports << "" << 1 << "import numpy";
    // No known import is close enough to "import ab", so the answer is a text that names the
    // package, with "ab" taken from the learner's line.
    QTest::newRow("import at the threshold") << "import ab" << 0 << imports << "" << 1
                                             << "ab paketi Kurulu Değil veya Yanlış Yazılmış, "
                                                "Lütfen ab paketini kontrol ediniz..";
    // The line has no second word to serve as a package name, so in spite of the import rule it is
    // matched against the code dataset: print(x) comes back with the learner's word in place of x.
    QTest::newRow("import of one word falls back")
        << "prnt" << 0 << imports << "" << 1 << "print(prnt)";
    QTest::newRow("type rule strips blanks") << "  prnt(x)" << 0 << types << "" << 1 << "print(x)";
    QTest::newRow("type rule, from") << "  prnt(x) # from" << 0 << types << "" << 1 << "print(x)";
    QTest::newRow("misspelt print") << "prnt(\"Merhaba\")" << 0 << ""
                                    << "" << 1 << "print(\"Merhaba\")";
    // The nearest dataset line is x = int(input("_STR_")); inpt is corrected from it while the
    // learner's text is put back in place of "_STR_".
    QTest::newRow("learner's numbers") << "x = int(inpt(\"Sayı gir\"))" << 0 << ""
                                       << "" << 1 << "x = int(input(\"Sayı gir\"))";
    // Only the gaps the aligner inserted are dropped: "-=" stays.
    QTest::newRow("minus-assign kept") << "sayi -= 5 +" << 0 << ""
                                       << "" << 1 << "sayi -= 5 ";
    // Transliteration is for matching only: the learner's names and texts come back as
    // written, and nothing of the line is deleted.
    QTest::newRow("Turkish name kept") << "yazı = \"şeker\"" << 0 << ""
                                       << "" << 1 << "yazı = \"şeker\"";
    // This answer is put together from tokens, hence the blanks around the brackets and the
    // number.
    QTest::newRow("brackets kept") << "liste[0] = \"ığ\"" << 0 << ""
                                   << "" << 1 << "liste [ 0 ] = \"ığ\"";
    // The bracket is never closed, so Python's tokeniser cannot finish the line and the answer is
    // a lone "#".
    QTest::newRow("untokenisable") << "x = {" << 0 << ""
                                   << "" << 1 << "#";
}

void CheckErrorTest::dispatch()
{
    QFETCH(QString, line);
    QFETCH(int, index);
    QFETCH(QString, rule);
    QFETCH(QString, message);
    QFETCH(int, errors);
    QFETCH(QString, expected);

    Fixture fixture;
    auto suggester = checkError::create();
    QVERIFY(suggester.ok());
    // An empty cell in the table means that no rule or message is passed at all, which is not the
    // same as passing an empty string.
    const auto optional = [](const QString &s) {
        return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
    };
    const auto result = suggester->run({line}, index, optional(rule), optional(message), errors);
    QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.failure().text));
    // No answer is still a success: the result holds an empty optional, and nothing may have been
    // added to the stored answers.
    if (expected == QLatin1String("<none>")) {
        QVERIFY(!result->has_value());
        QVERIFY(suggester->returnData().isEmpty());
        return;
    }
    QVERIFY(result->has_value());
    QCOMPARE((*result)->size(), 1);
    // Both sides are trimmed, so outer blanks in the table, such as those after "girintihatasi
    // ", take no part in the comparison.
    QCOMPARE((*result)->last().trimmed(), expected.trimmed());
}

void CheckErrorTest::answersAccumulate()
{
    Fixture fixture;
    auto suggester = checkError::create();
    QVERIFY(suggester.ok());
    QVERIFY(suggester->run({"", "prnt(x)"}, 0, {}, {}, 1).ok());
    // The same object is used twice, so the list holds the answer of the first call, for the empty
    // line, before the new one. After setReturnData({}) it starts afresh.
    const auto second = suggester->run({"", "prnt(x)"}, 1, {}, {}, 1);
    QCOMPARE(second->value(), (QStringList{kNotPlaced, "print(x)"}));
    suggester->setReturnData({});
    QCOMPARE(suggester->run({"prnt(x)"}, -1, {}, {}, 1)->value(), QStringList{kNotPlaced});
}

void CheckErrorTest::tooSmallDatasetGivesNoAnswer()
{
    // print(x) is among these four lines and would fit, yet there is no answer: the dataset as a
    // whole is too small. The eight lines of kDataset are enough.
    Fixture fixture("print(x)\nx = 1\ny = 2\nz = 3\n");
    auto suggester = checkError::create();
    const auto result = suggester->run({"prnt(x)"}, 0, {}, {}, 1);
    QVERIFY(result.ok());
    QVERIFY(!result->has_value());
}

void CheckErrorTest::missingDatasetReachesCaller()
{
    Fixture fixture;
    QFile::remove(fixture.folder.file(QStringLiteral("Data/CodeDataset/CodeDataset.txt")));
    auto suggester = checkError::create();
    const auto result = suggester->run({"prnt(x)"}, 0, {}, {}, 1);
    QVERIFY(!result.ok());
    QCOMPARE(result.failure().kind, FailureKind::File);
    QVERIFY(suggester->returnData().isEmpty());
}

// Equal distances are ordered by the lines' text, and only the nearest are kept.
void CheckErrorTest::nearestOrder()
{
    const DatasetLines lines({"ab\n", "ba\n", "aa\n", "zz\n", "ab\n"});
    // Counted in single-character edits, aa, ba and both ab lines are two away from "a", the line
    // end included. Ordered by text they are aa, ab, ab, ba, and the limit of 3 cuts off ba; the
    // duplicate ab is kept.
    QCOMPARE(lines.nearest(QStringLiteral("a"), 3), (QStringList{"aa\n", "ab\n", "ab\n"}));
    QCOMPARE(lines.nearest(QStringLiteral("zz\n"), 1), QStringList{"zz\n"});
}

void CheckErrorTest::transliteration_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("renamed"); // "ascii=original"
    // The name outside the quotes is changed and recorded under its new spelling, so that it can
    // be changed back later; the quoted text is left alone.
    QTest::newRow("name outside the text") << "yazı = \"şeker\""
                                           << "yazi = \"şeker\""
                                           << "yazi=yazı";
    // Without a pair of double quotes the line comes back unchanged, its Turkish name included,
    // and nothing is recorded.
    QTest::newRow("fewer than two quotes") << "sayı = 5"
                                           << "sayı = 5"
                                           << "";
    QTest::newRow("two texts, nothing doubled") << "print(\"ı\" + ad + \"ş\")"
                                                << "print(\"ı\" + ad + \"ş\")"
                                                << "";
    QTest::newRow("brackets stay") << "liste[0] = \"ı\""
                                   << "liste[0] = \"ı\""
                                   << "";
    QTest::newRow("single-quoted text stays") << "x = 'ğ' + \"ş\""
                                              << "x = 'ğ' + \"ş\""
                                              << "";
    QTest::newRow("backslash stays") << "print(\"a\\\"ı\")"
                                     << "print(\"a\\\"ı\")"
                                     << "";
    // The comment is rewritten as well, but just the name before it is recorded: the map holds
    // sehir and not cok.
    QTest::newRow("comment") << "şehir = \"a\" # çok"
                             << "sehir = \"a\" # cok"
                             << "sehir=şehir";
}

void CheckErrorTest::transliteration()
{
    QFETCH(QString, line);
    QFETCH(QString, renamed);
    QHash<QString, QString> spellings;
    QTEST(change_turkish_char(line, &spellings).value(), "expected");
    // The size is checked as well as the entry, so a word recorded by mistake fails the test even
    // when the expected pair is present.
    QCOMPARE(spellings.size(), renamed.isEmpty() ? 0 : 1);
    if (!renamed.isEmpty())
        QCOMPARE(spellings.value(renamed.section(QLatin1Char('='), 0, 0)),
                 renamed.section(QLatin1Char('='), 1));
}

QTEST_GUILESS_MAIN(CheckErrorTest)
#include "tst_checkerror.moc"
