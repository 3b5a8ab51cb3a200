/*
 * Checks the path from a dialog script to a conversation: the text is parsed into a tree of
 * messages, and a cursor walks that tree by option number until the dialog ends. The fixed
 * messages, such as the closing one, are tested with and without a knowledge base. Most tests work
 * on scripts in memory; the others set up a program folder of their own. Caches are shared by the
 * process, so cleanup empties them after each test.
 */
#include "chatbot/chatbotanswer.h"
#include "chatbot/knowledgebase.h"
#include "chatbot/message.h"
#include "chatbot/startup.h"

#include "kbfixture.h"
#include "support/testenv.h"

#include <QFile>
#include <QtTest>

using namespace kelva::chatbot;

namespace {

// A node's shape as text: "text[options]{links}", a missing link as "-", absent links
// left out, so one string shows a whole tree.
QString shape(const std::shared_ptr<Message> &m)
{
    // A null link is an option without an answer. It must show up, because its place in the list
    // tells which option it belongs to.
    if (!m)
        return QStringLiteral("-");
    QString s = m->otherMessage + QLatin1Char('[') + m->userOptions.join(QLatin1Char(','))
                + QLatin1Char(']');
    // No list at all and a list with null entries are different states: the first adds no braces,
    // the second gives for example "{T5[] -}".
    if (m->messageLinks) {
        QStringList links;
        for (const auto &l : *m->messageLinks)
            links << shape(l);
        s += QLatin1Char('{') + links.join(QLatin1Char(' ')) + QLatin1Char('}');
    }
    return s;
}

// A message with options but no links, enough where just the options are looked at.
std::shared_ptr<Message> node(const QString &text, const QStringList &options)
{
    return std::make_shared<Message>(text, options);
}

} // namespace

class TestScriptReader : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void reads_data();
    void reads();
    void malformed_data();
    void malformed();
    void emoticonsAreEchoed();

    void optionMap_data();
    void optionMap();
    void followsOptions();
    void endsDialog_data();
    void endsDialog();
    void noDialogMeansNone();

    void fixedMessages();
    void fixedMessagesWithoutKnowledgeBase();
};

void TestScriptReader::cleanup()
{
    // Without this, the messages loaded by fixedMessages would still be there when the next test
    // expects none.
    unloadChatbotCaches();
}

void TestScriptReader::reads_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");
    // The number of dots is the depth, and answers belong to options by order: a leads to T2, b to
    // T3 and c to T4.
    const QString twoLevels = ".T1;a | b | c\n..T2;\n..T3;d | e\n..T4;\n";
    QTest::newRow("two levels") << twoLevels << "T1[a,b,c]{T2[] T3[d,e] T4[]}";
    QTest::newRow("CRLF") << QString(twoLevels).replace("\n", "\r\n")
                          << "T1[a,b,c]{T2[] T3[d,e] T4[]}";
    // Either line-ending style, blank lines and leading blanks must give the same tree, as must a
    // last line without an ending.
    QTest::newRow("lone CR, blank lines, leading blanks")
        << "  .T1;a | b | c\r\r..T2;\r   \r..T3;d | e\r..T4;"
        << "T1[a,b,c]{T2[] T3[d,e] T4[]}";
    // Climbing out of T3's answers pads T3's block to its two options.
    QTest::newRow("three levels") << ".T1;a|b|c\n..T2;\n..T3;d|e\n...T5;\n..T4;\n"
                                  << "T1[a,b,c]{T2[] T3[d,e]{T5[] -} T4[]}";
    // A block is padded when the script climbs out of it. Here the script ends first, so c has no
    // link at all, not even an empty one.
    QTest::newRow("open block stays short") << ".T1;a | b | c\n..T2;\n..T3;d | e\n"
                                            << "T1[a,b,c]{T2[] T3[d,e]}";
    // Blanks around the bar are optional, and whatever follows a second semicolon is ignored.
    QTest::newRow("bare bars, second semicolon") << ".T1 ; a|b ;ignored|x\n..T2;\n..T3;\n"
                                                 << "T1[a,b]{T2[] T3[]}";
    QTest::newRow("blanks after the dots stay") << ". T1;\n"
                                                << " T1[]";
    // Two levels shallower: T5 answers T1's second option, not T2's.
    QTest::newRow("two levels shallower") << ".T1;a | b\n..T2;c\n...T3;d\n....T4;\n..T5;\n"
                                          << "T1[a,b]{T2[c]{T3[d]{T4[]}} T5[]}";
    // Going from one dot to three counts as a single step down, so T2 answers option a and T3
    // answers b.
    QTest::newRow("one level deeper skipped") << ".T1;a | b\n...T2;\n..T3;\n"
                                              << "T1[a,b]{T2[] T3[]}";
    // The second one-dot line is no error, but its text appears nowhere in the tree.
    QTest::newRow("second top level unreachable") << ".T1;a\n..T2;\n.T3;b\n"
                                                  << "T1[a]{T2[]}";
    // The surplus answer stays in the tree although no option leads to it.
    QTest::newRow("more answers than options") << ".T1;a\n..T2;\n..T3;\n"
                                               << "T1[a]{T2[] T3[]}";
}

void TestScriptReader::reads()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    // The failure is checked before the shape, so a script that does not parse shows the reader's
    // own error.
    const DialogResult result = readDialogScript(script);
    QVERIFY2(!result.failed(), qPrintable(result.error));
    QCOMPARE(shape(result.message), expected);
}

void TestScriptReader::malformed_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("line without semicolon") << ".T1;a\n..no semicolon\n";
    QTest::newRow("first line without dots") << "T1;a\n";
    // A line without dots has depth 0, and nothing can stand above the opening line.
    QTest::newRow("level 0 after the top") << ".T1;a\nT2;\n";
    // Blank lines are skipped, so nothing is left to open a dialog, just as with the empty script.
    QTest::newRow("blank only") << " \n\r\n";
    QTest::newRow("empty") << "";
}

void TestScriptReader::malformed()
{
    QFETCH(QString, script);
    const DialogResult result = readDialogScript(script);
    // A failure must also hand out no message, so a caller never gets a half-built tree.
    QVERIFY(result.failed());
    QVERIFY(!result.message);
}

void TestScriptReader::emoticonsAreEchoed()
{
    kelva::test::ProgramFolder folder(false); // no knowledge base at all
    kelva::test::StdoutCapture out;
    // Succeeds without a knowledge base, which shows that a longer text made of emoticons is
    // answered before the selection is asked.
    const DialogResult echo = LoadMessage(QStringLiteral(":) :("));
    QVERIFY(!echo.failed());
    QCOMPARE(shape(echo.message), QString::fromUcs4(U"\U0001F604 \U0001F612[]"));
    QVERIFY(out.lines().isEmpty());

    // Two characters go to the selection even when they are an emoticon: it is asked,
    // and without a knowledge base it fails.
    QVERIFY_EXCEPTION_THROWN(LoadMessage(QStringLiteral(":)")), KnowledgeBaseError);
}

void TestScriptReader::optionMap_data()
{
    QTest::addColumn<QStringList>("options");
    // A null string stands for no option map, which is not the same as an empty text.
    QTest::addColumn<QString>("expected"); // null: none
    QTest::newRow("three") << QStringList{"A", "B", "C"} << "A=1 B=2 C=3";
    // A single empty option means that there is nothing to choose, whereas an empty one among
    // others counts and keeps its number.
    QTest::newRow("single empty") << QStringList{""} << QString();
    QTest::newRow("empty among others") << QStringList{"A", ""} << "A=1 =2";
    // The repeated text keeps its place in the list but takes the number of its last occurrence:
    // "Evet" comes first with 3.
    QTest::newRow("repeated text keeps its first place")
        << QStringList{"Evet", "Hayır", "Evet"} << "Evet=3 Hayır=2";
}

void TestScriptReader::optionMap()
{
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    ChatbotAnswer cursor(node("T", options));
    const auto map = cursor.robotButtonOptions();
    // Presence is compared first; a row without a map is finished after that.
    QCOMPARE(map.has_value(), !expected.isNull());
    if (!map)
        return;
    QStringList entries;
    for (const auto &[text, position] : map->entries())
        entries << text + "=" + QString::number(position);
    QCOMPARE(entries.join(' '), expected);
}

void TestScriptReader::followsOptions()
{
    const QString script = ".Başla;A | B | C\n..Cevap A;\n..Cevap B;X | Y\n..Cevap C;\n";
    // The option number may come as a number or as text, and both must lead to the same answer.
    // The script is read again for each, because following an option moves the cursor.
    for (const QVariant &index : {QVariant(2), QVariant(QStringLiteral("2"))}) {
        ChatbotAnswer cursor(readDialogScript(script).message);
        QCOMPARE(cursor.robotBalloonMessage().value(), QStringLiteral("Başla"));
        const auto next = index.type() == QVariant::Int ? cursor.buttonAnswer(index.toInt())
                                                        : cursor.buttonAnswer(index.toString());
        // Numbers start at 1, so 2 gives the second answer line.
        QCOMPARE(next.value(), QStringLiteral("Cevap B"));
        // The cursor now stands on that answer and offers its options X and Y, not the three it
        // started with.
        QCOMPARE(cursor.robotButtonOptions()->entries().size(), size_t(2));
    }
}

void TestScriptReader::endsDialog_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<int>>("path"); // the last option taken ends the dialog
    // Option 1 leads to T2. Its option d has just the empty link added when the script climbed
    // back to T4, so option 2 ends the dialog.
    QTest::newRow("padded empty link") << ".T1;a | b\n..T2;c | d\n...T3;\n..T4;\n"
                                       << QList<int>{1, 2};
    QTest::newRow("no links") << ".T1;a\n" << QList<int>{1};
    // The script ended before b got its answer line: no continuation, not a failure.
    QTest::newRow("beyond a short link list") << ".T1;a | b\n..T2;\n" << QList<int>{2};
}

void TestScriptReader::endsDialog()
{
    QFETCH(QString, script);
    QFETCH(QList<int>, path);
    ChatbotAnswer cursor(readDialogScript(script).message);
    // Taken off the path, so the loop walks the options before it, each of which must still give
    // an answer.
    const int last = path.takeLast();
    for (int option : path)
        QVERIFY(cursor.buttonAnswer(option).has_value());
    // The first step beyond the tree gives the closing message. From then on the cursor holds no
    // dialog, and the three calls below return nothing.
    QCOMPARE(cursor.buttonAnswer(last).value(), userMessage(QStringLiteral("dialogEndMessage")));
    QVERIFY(!cursor.robotBalloonMessage());
    QVERIFY(!cursor.robotButtonOptions());
    QVERIFY(!cursor.buttonAnswer(1));
}

void TestScriptReader::noDialogMeansNone()
{
    // Without a dialog from the start, an option gives nothing, not even the closing message.
    ChatbotAnswer cursor(std::shared_ptr<Message>{});
    QVERIFY(!cursor.robotBalloonMessage());
    QVERIFY(!cursor.robotButtonOptions());
    QVERIFY(!cursor.buttonAnswer(1));
}

void TestScriptReader::fixedMessages()
{
    kelva::test::ProgramFolder folder(false);
    // Three rows with two names: the second startMessage must replace the first, leaving two
    // messages.
    QVERIFY(kelva::test::writeKnowledgeBase(
        knowledgeBasePath(), kelva::test::knowledgeBaseSchema()
                                 + "INSERT INTO StaticMessages VALUES('startMessage', 'Birinci');"
                                   "INSERT INTO StaticMessages VALUES('dialogEndMessage', 'Bitti');"
                                   "INSERT INTO StaticMessages VALUES('startMessage', 'İkinci');"));
    LoadUserMessages();
    QCOMPARE(usermessages().size(), 2);
    QCOMPARE(userMessage("startMessage"), QStringLiteral("İkinci"));
    ChatbotAnswer cursor(readDialogScript(".T1;a\n").message);
    // The cursor takes its closing text from the loaded messages, so the stored one appears in
    // place of the built-in one.
    QCOMPARE(cursor.buttonAnswer(1).value(), QStringLiteral("Bitti"));
}

void TestScriptReader::fixedMessagesWithoutKnowledgeBase()
{
    kelva::test::ProgramFolder folder(false);
    kelva::test::StdoutCapture out;
    const QStringList failures = loadChatbotCaches();
    QVERIFY2(out.lines().isEmpty(), qPrintable(out.lines().join('\n'))); // the caller reports
    QCOMPARE(failures.size(), 3); // one line per loader, and start-up goes on
    for (const QString &line : failures)
        QVERIFY2(line.startsWith("Error: "), qPrintable(line));
    // Trying to read the missing file must not create it.
    QVERIFY(!QFile::exists(knowledgeBasePath()));
    QVERIFY(usermessages().isEmpty());
    // With nothing loaded, a built-in text stands in, so the chat can still greet. For the closing
    // message any text that is not empty will do.
    QCOMPARE(userMessage("startMessage"), QStringLiteral("Nasıl yardımcı olabilirim?"));
    QVERIFY(!userMessage("dialogEndMessage").isEmpty());
}

QTEST_APPLESS_MAIN(TestScriptReader)
#include "tst_scriptreader.moc"
