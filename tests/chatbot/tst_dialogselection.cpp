/*
 * Checks how a message or a button key leads to a piece of dialog script, using a small knowledge
 * base written afresh before each test. Fixture rows become SQL text, the file is written, the
 * caches are dropped and LoadDialogButtons builds the option index again. The two index tests
 * write a file of their own and repeat the last two steps, because the index is global state that
 * has to be rebuilt after the file changes. Further tests ask for a fragment by key, intersect id
 * lists or look up a dialog by message.
 */
#include "chatbot/answerroad.h"
#include "chatbot/dialogbuttons.h"
#include "chatbot/dialogselection.h"
#include "chatbot/knowledgebase.h"
#include "chatbot/startup.h"

#include "kbfixture.h"
#include "support/testenv.h"

#include <QFile>
#include <QtTest>

using namespace kelva::chatbot;
using kelva::test::sqlText;

namespace {

// Filled by position as id, keywords, dialog, while the INSERT names Dialog before DialogKeyword.
// Swapped strings would still compile and store a script as keywords.
struct Row
{
    int id;
    QString keywords;
    QString dialog;
};

QString dialogRows(const std::vector<Row> &rows)
{
    QString sql = kelva::test::knowledgeBaseSchema();
    for (const Row &r : rows) {
        // Both texts go in through one arg() call, which fills %2 and %3 in a single pass. With
        // chained calls a "%3" inside a dialog text would be taken for a placeholder.
        sql += QStringLiteral("INSERT INTO Dialogs(Id, Dialog, DialogKeyword) VALUES(%1, %2, %3);")
                   .arg(r.id)
                   .arg(sqlText(r.dialog), sqlText(r.keywords));
    }
    return sql;
}

// Rows in storage order; dialog 10 is stored before dialog 1 on purpose.
const std::vector<Row> &fixtureRows()
{
    // Expectations hang on details here: dialog 3 alone uses CRLF line ends, dialog 5 nests
    // options two levels deep, and dialogs 1 and 2 hold the three options with a common stem. A
    // changed row can alter fragment and selection results alike.
    static const std::vector<Row> rows{
        {10, "renk renkler",
         ".Hangi renk?;Kırmızı | Mavi\n..Kırmızı sıcak bir renktir.;\n..Mavi serin bir "
         "renktir.;\n"},
        {1, "değişken değişkenler",
         ".Değişken bir kutudur.;Örnek göster | İsim kuralları\n..x = 5 bir örnektir.;\n..İsim "
         "harfle başlar.;\n"},
        {2, "döngü döngüler döngüsü for tekrar",
         ".Döngü tekrar eder.;For örneği | While örneği\n..for i in range(3):;\n..while x < 3:;\n"},
        {3, "liste listeler", ".Liste sıralı bir dizidir.;Ekleme\r\n..append ile eklenir.;\r\n"},
        {5, "qqq", ".Aç;A | B\n..CevapA;C\n...CevapC;\n..CevapB;D\n...CevapD;\n"},
    };
    return rows;
}

} // namespace

class TestDialogSelection : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init and cleanup around each test function and each data row, so a test may
    // replace or delete the file without disturbing the next one.
    void init();
    void cleanup();

    void numLeading_data();
    void numLeading();
    void buttonIndex();
    void buttonIndexStopsAtMalformedLine();
    void fragments_data();
    void fragments();
    void intersection_data();
    void intersection();
    void selection_data();
    void selection();
    void shortTextOpensNothing();
    void missingKnowledgeBaseIsNotCreated();

private:
    std::unique_ptr<kelva::test::ProgramFolder> m_folder;
};

void TestDialogSelection::init()
{
    m_folder = std::make_unique<kelva::test::ProgramFolder>(false);
    QVERIFY(kelva::test::writeKnowledgeBase(knowledgeBasePath(), dialogRows(fixtureRows())));
    unloadChatbotCaches();
    LoadDialogButtons();
}

void TestDialogSelection::cleanup()
{
    unloadChatbotCaches();
    m_folder.reset();
}

void TestDialogSelection::numLeading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("three") << "...Merhaba" << 3;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blank first") << " .Merhaba" << 0;
    QTest::newRow("dots only") << ".." << 2;
}

void TestDialogSelection::numLeading()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(getNumLeading(text, QLatin1Char('.')), expected);
}

// A script line gives an entry when it offers options and ends in a line break. Dialog 7 gives
// two, from its first line at level 1 and its third at level 2; "..Harika;" has nothing after the
// semicolon and gives none. Dialog 11 is empty and dialog 12 lacks the line break, so seven
// entries remain in storage order.
void TestDialogSelection::buttonIndex()
{
    QVERIFY(kelva::test::writeKnowledgeBase(
        knowledgeBasePath(),
        dialogRows(
            {{7, "a", ".Merhaba;Evet | Hayır\n..Harika;\n..Üzgünüm;Tekrar dene\n"},
             {8, "b", ".Merhaba;Evet | Hayır\n..Harika;\n..Üzgünüm;Tekrar dene"},
             {9, "c",
              "..Seçin;IF | PRINT\n.Seçin;Iğdır\n.Seçin;Evet|Hayır\n.Seçin;Evet | Hayır ;daha\n"},
             {11, "d", ""},
             {12, "e", ".Tek satır; A"}})));
    unloadChatbotCaches();
    LoadDialogButtons();

    struct Expected
    {
        QString id;
        int level;
        QStringList options;
    };
    const std::vector<Expected> expected{
        {"7", 1, {"evet", "hayır"}}, {"7", 2, {"tekrar dene"}},
        {"8", 1, {"evet", "hayır"}}, // the line without a final line break is not indexed
        {"9", 2, {"if", "print"}},   // keywords keep the ordinary lower-casing
        {"9", 1, {"ığdır"}},         {"9", 1, {"evet|hayır"}}, // only " | " separates options here
        {"9", 1, {"evet", "hayır"}}, // trimmed, and what follows a second ";" is ignored
    };
    const auto &index = dialogButtons();
    QCOMPARE(index.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(index[i].id, expected[i].id);
        QCOMPARE(index[i].level, expected[i].level);
        QCOMPARE(index[i].options, expected[i].options);
        QCOMPARE(index[i].optionStems.size(), size_t(index[i].options.size()));
    }
}

// A line without a semicolon ends the whole indexing, not just that dialog's. Entries made before
// it stay: A and B from dialog 1 and C from dialog 2. D and all of dialog 3 are left out, and the
// failure is returned as one line, not printed.
void TestDialogSelection::buttonIndexStopsAtMalformedLine()
{
    QVERIFY(kelva::test::writeKnowledgeBase(
        knowledgeBasePath(), dialogRows({{1, "a", ".Bir;A\n..İki;B\n"},
                                         {2, "b", ".Üç;C\nnoktalı virgül yok\n.Dört;D\n"},
                                         {3, "c", ".Beş;E\n"}})));
    unloadChatbotCaches();
    kelva::test::StdoutCapture out;
    const QStringList failures = LoadDialogButtons();
    QVERIFY(out.lines().isEmpty());
    QCOMPARE(failures.size(), 1);
    QVERIFY(failures.first().startsWith("Error: "));
    const auto &index = dialogButtons();
    QCOMPARE(index.size(), size_t(3));
    QCOMPARE(index.back().options, QStringList{"c"});
}

// A key is the dialog id, the button's level and its position counted from zero across that level.
// "5,1,1" picks the second line of level 2 in dialog 5, "..CevapB;D", and removes one dot so that
// the fragment starts at level 1 like a script of its own. "5,2,1" picks a level 3 line and
// removes two.
void TestDialogSelection::fragments_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // null: none
    // The answers deeper than the chosen one's level that follow it come along.
    QTest::newRow("A") << "5,1,0"
                       << ".CevapA;C\n..CevapC;\n..CevapD;";
    QTest::newRow("B") << "5,1,1"
                       << ".CevapB;D\n..CevapD;";
    QTest::newRow("D re-levelled") << "5,2,1"
                                   << ".CevapD;";
    QTest::newRow("beyond the answers") << "5,2,2" << QString();
    // Exact ids: dialog 10 is stored first but holds the digit 1 as well.
    QTest::newRow("id 1 not 10") << "1,1,1"
                                 << ".İsim harfle başlar.;";
    QTest::newRow("carriage returns stay") << "3,1,0"
                                           << ".append ile eklenir.;\r";
}

void TestDialogSelection::fragments()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    KnowledgeBaseReader kb;
    const auto fragment = getDialogWithButtonId(kb, key);
    QCOMPARE(fragment.has_value(), !expected.isNull());
    if (fragment)
        QCOMPARE(*fragment, expected);
}

// Two outcomes must stay apart: no value when there is no non-empty list to intersect, and an
// empty list when the lists share nothing. In the last row each pair shares an id (2, 3 or 1), but
// no id is in all three.
void TestDialogSelection::intersection_data()
{
    QTest::addColumn<QList<QStringList>>("lists");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("none");
    QTest::newRow("no lists") << QList<QStringList>{} << QStringList() << true;
    QTest::newRow("only empty lists") << QList<QStringList>{{}, {}} << QStringList() << true;
    QTest::newRow("empty lists take no part")
        << QList<QStringList>{{}, {"1", "2"}, {"2"}} << QStringList{"2"} << false;
    QTest::newRow("pairwise but not all")
        << QList<QStringList>{{"1", "2"}, {"2", "3"}, {"1", "3"}} << QStringList() << false;
}

void TestDialogSelection::intersection()
{
    QFETCH(QList<QStringList>, lists);
    QFETCH(QStringList, expected);
    QFETCH(bool, none);
    const auto result = IntersecOfSets(std::vector<QStringList>(lists.begin(), lists.end()));
    QCOMPARE(!result.has_value(), none);
    if (result)
        QCOMPARE(*result, expected);
}

// Keywords lead to a whole script, an option to a re-levelled fragment. For "for renk" the
// keywords point to dialogs 2 and 10, which leaves no common dialog, so the option "For örneği"
// decides and its answer line comes out with one dot.
void TestDialogSelection::selection_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected"); // null: none
    // Gives the stored script with CRLF turned into LF, the form expected from LoadDialog.
    // replace() works in place, so it needs a copy of the constant row.
    const auto script = [](int id) {
        for (const Row &r : fixtureRows()) {
            if (r.id == id)
                return QString(r.dialog).replace("\r\n", "\n");
        }
        return QString();
    };
    QTest::newRow("punctuation only") << "?!" << QString();
    QTest::newRow("keyword, upper case") << "DEĞİŞKEN" << script(1);
    QTest::newRow("keyword, CRLF script") << "listeler" << script(3);
    QTest::newRow("one word inside an option") << "mavi"
                                               << ".Mavi serin bir renktir.;";
    QTest::newRow("one word nowhere") << "zebra" << QString();
    QTest::newRow("message inside an option") << "isim kuralları"
                                              << ".İsim harfle başlar.;";
    // One shared stem with an option, and a dialog with a keyword for every stem.
    QTest::newRow("keywords beat a weak option") << "for döngüsü" << script(2);
    // A word whose stem begins no keyword takes no part.
    QTest::newRow("unknown word ignored") << "for sayaç" << script(2);
    // The words' dialogs share nothing, so the weak option's fragment is left.
    QTest::newRow("weak option alone") << "for renk"
                                       << ".for i in range(3):;";
    // Three options share the one stem; the first in index order wins.
    QTest::newRow("tie goes to the earlier option") << "örneği zebra"
                                                    << ".x = 5 bir örnektir.;";
}

void TestDialogSelection::selection()
{
    QFETCH(QString, message);
    QFETCH(QString, expected);
    const auto dialog = LoadDialog(message);
    QCOMPARE(dialog.has_value(), !expected.isNull());
    if (dialog)
        QCOMPARE(*dialog, expected);
}

void TestDialogSelection::shortTextOpensNothing()
{
    // With the file gone an open would fail loudly; a one-letter text never gets there.
    QFile::remove(knowledgeBasePath());
    kelva::test::StdoutCapture out;
    QVERIFY(!LoadDialog(QStringLiteral("a ?")).has_value());
    QVERIFY(out.lines().isEmpty());
}

void TestDialogSelection::missingKnowledgeBaseIsNotCreated()
{
    QFile::remove(knowledgeBasePath());
    QVERIFY_EXCEPTION_THROWN(LoadDialog(QStringLiteral("değişken nedir")), KnowledgeBaseError);
    // An open that creates a missing database would leave a new file here and hide the loss from
    // later lookups.
    QVERIFY(!QFile::exists(knowledgeBasePath()));

    // The answer road still answers, and hands the failure back instead of printing it.
    kelva::test::StdoutCapture out;
    // Unlike LoadDialog, answerFor does not let the exception out: the user gets a text and the
    // caller gets the error lines.
    const RoadAnswer answer = AnswerRoad().answerFor(QStringLiteral("değişken nedir"));
    QVERIFY(out.lines().isEmpty());
    QVERIFY(!answer.text.isEmpty());
    QVERIFY(!answer.failures.isEmpty());
    for (const QString &line : answer.failures)
        QVERIFY2(line.startsWith("Load Dialog Error: "), qPrintable(line));
    QVERIFY(!QFile::exists(knowledgeBasePath()));
}

// Runs the tests without an application object. The moc output is included below because the
// Q_OBJECT class is defined in this .cpp file and not in a header.
QTEST_APPLESS_MAIN(TestDialogSelection)
#include "tst_dialogselection.moc"
