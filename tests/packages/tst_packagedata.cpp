// The package manager's readers of pip's and the index's answers, and the texts it writes.

#include "packages/packagedata.h"

#include <QtTest>

using namespace kelva::packages;

// Feeds the package manager's plain text functions fixed inputs and compares their results, with
// no window, process or network involved. A slot ending in _data fills a table, and the slot with
// the same name before that ending runs once per row and takes its columns through QFETCH; the
// other slots call the functions directly. The tests share no state and may run alone or in any
// order. The parsers are held to an all-or-nothing rule: input of the wrong shape gives no result
// instead of a partial one.
class TestPackageData : public QObject
{
    Q_OBJECT

private slots:
    void versionsNewestFirst_data();
    void versionsNewestFirst();
    void requirementsInPythonNotation_data();
    void requirementsInPythonNotation();
    void namesEncodedForOnePathSegment();
    void pipListReadOnlyWhenWhole();
    void onlyPlainNamesReachPip_data();
    void onlyPlainNamesReachPip();
    void documentWithoutReleasesIsRefused();
    void pipLinesInTurkish_data();
    void pipLinesInTurkish();
};

void TestPackageData::versionsNewestFirst_data()
{
    QTest::addColumn<QStringList>("releases");
    QTest::addColumn<QStringList>("expected");
    // Digit runs compare as numbers, so 1.10 ranks above 1.9 because 10 > 9. A text that continues
    // another ranks above it, which puts 2.0rc1 ahead of 2.0 in a newest-first list, unlike
    // Python's own version order.
    QTest::newRow("numbers by value, pre-release after its prefix")
        << QStringList{"1.9", "2.0", "1.10", "2.0rc1", "1.10.1"}
        << QStringList{"2.0rc1", "2.0", "1.10.1", "1.10", "1.9"};
    // 01 and 1 have the same value, so the two texts tie. A stable ascending sort leaves 0.9,
    // 1.01, 1.1, and reversing it puts 1.1 first; an unstable sort could swap the pair.
    QTest::newRow("equal texts keep the document order before the reversal")
        << QStringList{"1.01", "1.1", "0.9"} << QStringList{"1.1", "1.01", "0.9"};
    // Ascending, digits come before letters: 9, 10, a, b1. The expected list is that order
    // reversed.
    QTest::newRow("a leading digit before a letter")
        << QStringList{"b1", "10", "a", "9"} << QStringList{"b1", "a", "10", "9"};
    // The first run has 17 digits, far beyond a 32-bit int. A conversion that failed and gave 0
    // would rank it below 3.
    QTest::newRow("long digit runs do not overflow")
        << QStringList{"20240101123456789", "3"} << QStringList{"20240101123456789", "3"};
    QTest::newRow("none") << QStringList{} << QStringList{};
}

void TestPackageData::versionsNewestFirst()
{
    QFETCH(QStringList, releases);
    QFETCH(QStringList, expected);
    QCOMPARE(newestFirst(releases), expected);
}

void TestPackageData::requirementsInPythonNotation_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QStringList{} << "[]";
    QTest::newRow("plain") << QStringList{"numpy>=1.20", "six"} << "['numpy>=1.20', 'six']";
    // As in Python's repr, a text with a single quote and no double quote is wrapped in double
    // quotes and needs no escape.
    QTest::newRow("single quote inside")
        << QStringList{"pytest; extra == 'test'"} << "[\"pytest; extra == 'test'\"]";
    // With both kinds of quote inside, the wrapping stays single: the inner single quote is
    // escaped, the double quote is left as it is and the backslash is doubled. Without the C++
    // escapes, a'b"c\d becomes 'a\'b"c\\d'.
    QTest::newRow("both quotes and a backslash") << QStringList{"a'b\"c\\d"} << "['a\\'b\"c\\\\d']";
    // Tab, newline and carriage return have short escapes; another control character becomes \x
    // and two hex digits, here \x01.
    QTest::newRow("control characters")
        << QStringList{QString("x\ty\nz\r") + QChar(0x01)} << "['x\\ty\\nz\\r\\x01']";
    QTest::newRow("Turkish letters stay") << QStringList{"çizim-ğ"} << "['çizim-ğ']";
}

void TestPackageData::requirementsInPythonNotation()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, expected);
    QCOMPARE(pythonListRepr(entries), expected);
}

void TestPackageData::namesEncodedForOnePathSegment()
{
    QCOMPARE(encodedName("my pkg"), QString("my%20pkg"));
    // Letters and the marks - . _ ~ are unreserved in a URL, so they pass through unencoded and
    // keep their case.
    QCOMPARE(encodedName("A-b.c_d~"), QString("A-b.c_d~"));
    // A slash cannot lead the request out of the package's own address.
    QCOMPARE(encodedName("../simple"), QString("..%2Fsimple"));
    // Other letters are encoded byte by byte from UTF-8: ç is the two bytes C3 A7, hence two
    // escapes.
    QCOMPARE(encodedName("ç"), QString("%C3%A7"));
}

void TestPackageData::pipListReadOnlyWhenWhole()
{
    // Unknown keys such as "extra" are ignored, and the name keeps pip's capitals. Lower-casing is
    // left to the window.
    const auto list = parsePipList(R"([{"name":"Pip","version":"23.0","extra":1},
                                       {"name":"six","version":"1.16.0"}])");
    QVERIFY(list);
    QCOMPARE(list->size(), 2);
    QCOMPARE(list->at(0).name, QString("Pip"));
    QCOMPARE(list->at(1).version, QString("1.16.0"));
    // An empty array is a valid answer that means no packages, and must stay distinct from the
    // null result of the refusals below.
    QVERIFY(parsePipList("[]") && parsePipList("[]")->isEmpty());
    QVERIFY(!parsePipList("{}"));
    // One entry without a version, or with a version that is not a string, refuses the whole list.
    QVERIFY(!parsePipList(R"([{"name":"six"}])"));
    QVERIFY(!parsePipList(R"([{"name":"six","version":1}])"));
    // Text before the JSON refuses it too, even though a valid empty array follows.
    QVERIFY(!parsePipList("WARNING: something\n[]"));
}

void TestPackageData::onlyPlainNamesReachPip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("simple") << "requests" << true;
    QTest::newRow("capitals, dots, dashes") << "Zope.Interface-x_y" << true;
    QTest::newRow("one letter") << "a" << true;
    // pip reads an argument with a leading dash as an option, so such a name could change what pip
    // does instead of naming a package.
    QTest::newRow("an option") << "--index-url=http://example.com" << false;
    QTest::newRow("a requirements file") << "-r/etc/passwd" << false;
    // The check does not trim, so a caller has to strip spaces first.
    QTest::newRow("spaces around") << " requests" << false;
    QTest::newRow("a version inside") << "requests==1.0" << false;
    QTest::newRow("a path") << "./evil" << false;
    QTest::newRow("empty") << "" << false;
}

void TestPackageData::onlyPlainNamesReachPip()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(isProjectName(name), accepted);
}

void TestPackageData::documentWithoutReleasesIsRefused()
{
    QString error;
    QVERIFY(!parsePackageDocument("<html>Not Found</html>", &error));
    QVERIFY(!error.isEmpty());
    // This is well-formed JSON, so the refusal rests on the absent "releases" and not on the
    // syntax.
    QVERIFY(!parsePackageDocument(R"({"message":"Not Found"})", &error));
    const auto document = parsePackageDocument(
        R"({"info":{"name":"X","summary":null,"requires_dist":["a"]},"releases":{"2":[],"1":[]}})",
        &error);
    QVERIFY(document);
    // The keys come back in the document's order, 2 before 1, not in ascending order as a sorted
    // map would give them.
    QCOMPARE(document->releases, (QStringList{"2", "1"}));
    // A JSON null is kept as null here; turning it into empty text is done when the page is
    // written.
    QVERIFY(document->summary.isNull());
    QCOMPARE(document->requiresDist.toStringList(), QStringList{"a"});
}

// What pip 23 writes on standard output and error, and what the info pane shows of it.
void TestPackageData::pipLinesInTurkish_data()
{
    QTest::addColumn<QString>("pip");
    QTest::addColumn<QString>("pane"); // empty: not shown
    QTest::newRow("index") << "Looking in indexes: http://127.0.0.1:8000/simple/"
                           << "Paket dizini: http://127.0.0.1:8000/simple/";
    QTest::newRow("collecting") << "Collecting kelvademo==1.0"
                                << "Paket aranıyor: kelvademo==1.0";
    // The leading spaces of pip's indented lines are dropped, while the address and size are
    // carried over whole.
    QTest::newRow("downloading, indented")
        << "  Downloading http://127.0.0.1:8000/packages/kelvademo-1.0.tar.gz (1.0 kB)"
        << "İndiriliyor: http://127.0.0.1:8000/packages/kelvademo-1.0.tar.gz (1.0 kB)";
    QTest::newRow("installing") << "Installing collected packages: kelvademo"
                                << "Kuruluyor: kelvademo";
    QTest::newRow("installed") << "Successfully installed kelvademo-1.0"
                               << "Kuruldu: kelvademo-1.0";
    // The colon that ends pip's line is dropped along with the indentation.
    QTest::newRow("uninstalling") << "  Uninstalling kelvademo-1.0:"
                                  << "Kaldırılıyor: kelvademo-1.0";
    QTest::newRow("uninstalled") << "    Successfully uninstalled kelvademo-1.0"
                                 << "Kaldırıldı: kelvademo-1.0";
    // Just the name is kept: the folder after "in" and the version in brackets are cut off.
    QTest::newRow("already there, where left out")
        << "Requirement already satisfied: six in /usr/lib/python3/dist-packages (1.16.0)"
        << "Zaten kurulu: six";
    QTest::newRow("pip's note") << "note: If you believe this is a mistake, please contact your "
                                   "Python installation or OS distribution provider."
                                << "";
    QTest::newRow("pip's hint") << "hint: See PEP 668 for the detailed rules."
                                << "";
    // Notes, hints, errors and warnings give an empty text, which tells the window to leave the
    // line out of its pane.
    QTest::newRow("error") << "error: externally-managed-environment"
                           << "";
    QTest::newRow("warning") << "WARNING: Retrying (Retry(total=0))"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPackageData::pipLinesInTurkish()
{
    QFETCH(QString, pip);
    QFETCH(QString, pane);
    // A null QString equals an empty one in this comparison, so either passes for a line that is
    // not shown.
    QCOMPARE(pipLineInTurkish(pip), pane);
}

QTEST_MAIN(TestPackageData)
#include "tst_packagedata.moc"
