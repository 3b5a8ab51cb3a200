/*
 * Checks the pattern side of the chatbot against a small knowledge base written for the purpose.
 * initTestCase writes it into a temporary program folder and loads it once; the tests then read
 * the shared caches and put typed texts to the engine. Answers are drawn at random, so a row lists
 * the acceptable ones. The order of the fixture's questions is part of the test, because an
 * earlier pattern wins over a later one.
 */
#include "chatbot/chatbot_engine.h"
#include "chatbot/knowledgebase.h"
#include "chatbot/startup.h"

#include "kbfixture.h"
#include "support/testenv.h"

#include <QtTest>

using namespace kelva::chatbot;
using kelva::test::sqlText;

namespace {

// Builds the SQL script: the schema, the questions numbered from 1 in list order, and their
// answers under the same number. The second "merhaba" thus gets id 11 and not the id 1 of the
// first, which lets loadsTables check that equal questions are merged.
QString fixture()
{
    const QList<QPair<QString, QStringList>> questions{
        {"merhaba", {"Merhaba! Sana nasıl yardım edebilirim?"}},
        {"benim adım (.*)", {"Memnun oldum %1.", "Selam %1!"}},
        {"(.*) seviyorum", {"Neden %1 seviyorsun?."}},
        {"ben (.*)", {"Sen gerçekten %1 misin??"}},
        {"grinning_face_with_smiling_eyes", {"Ben de gülümsüyorum :)"}},
        {"[", {"hiç görünmez"}},
        {"yüzde (.*)", {"%1 %2 %x %"}},
        {"test ?(a)?(b)?", {"[%1|%2]"}},
        {"ışık", {"Işık hızı!"}},
        {"selam", {"%0 sana da"}},
        {"merhaba", {"İkinci merhaba"}},
        {"merhaba dünya", {"hiç görünmez"}},
    };
    QString sql = kelva::test::knowledgeBaseSchema();
    int id = 1;
    for (const auto &[question, answers] : questions) {
        sql +=
            QStringLiteral("INSERT INTO Questions VALUES(%1, %2);").arg(id).arg(sqlText(question));
        // The answer goes in with the last arg call, so a marker inside it, as in "Selam %1!",
        // reaches the database unfilled.
        for (const QString &a : answers)
            sql += QStringLiteral("INSERT INTO Answers VALUES(%1, %2);").arg(id).arg(sqlText(a));
        ++id;
    }
    // Ids 99 and 98 have no partner in the other table, and "benim" comes twice, to show what
    // loading does with such rows.
    sql += "INSERT INTO Questions VALUES(99, 'cevapsız soru');"
           "INSERT INTO Answers VALUES(98, 'sorusuz cevap');"
           "INSERT INTO Reflections VALUES('ben', 'sen');"
           "INSERT INTO Reflections VALUES('benim', 'senin');"
           "INSERT INTO Reflections VALUES('benim', 'sizin');";
    return sql;
}

// A new engine for each text. value() demands an answer, so unmatched text must still get the
// general one.
QString answer(const QString &text)
{
    return ChatbotEngine(text).robotBalloonMessage().value();
}

} // namespace

class TestPatternEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void loadsTables();
    void answers_data();
    void answers();
    void drawsFromTheAnswerSet();
    void noButtons();
    void qtFallbackFoldsTurkishI();

private:
    std::unique_ptr<kelva::test::ProgramFolder> m_folder;
    // What the single load returned and printed, kept for loadsTables because the load is not
    // repeated.
    QStringList m_failures;
    QStringList m_printed;
};

void TestPatternEngine::initTestCase()
{
    m_folder = std::make_unique<kelva::test::ProgramFolder>(false);
    QVERIFY(kelva::test::writeKnowledgeBase(knowledgeBasePath(), fixture()));
    // Started after the fixture is written, so it catches output of the load alone.
    kelva::test::StdoutCapture out;
    m_failures = LoadChatbotPairs_Reflection();
    m_printed = out.lines();
}

void TestPatternEngine::cleanupTestCase()
{
    // The caches are emptied before the folder they were filled from goes away.
    unloadChatbotCaches();
    m_folder.reset();
}

void TestPatternEngine::loadsTables()
{
    QStringList questions;
    for (const PatternPair &p : pairs())
        questions << p.question;
    // Equal questions are one pair; a question inside an earlier one keeps its own;
    // questions without answers and answers without questions are left out.
    QCOMPARE(questions.count("merhaba"), 1);
    // Kept although it can never answer: "merhaba" comes earlier and already matches the start of
    // the same text.
    QVERIFY(questions.contains("merhaba dünya"));
    QVERIFY(!questions.contains("cevapsız soru"));
    // Ids 1 and 11 are merged at the first one's place, giving two answers.
    QCOMPARE(pairs().front().answers.size(), 2);
    QCOMPARE(reflections().value("benim"), QStringLiteral("sizin")); // the later row wins

    // The pattern that does not compile is left out and handed back once, for the caller
    // to report: the engine itself prints nothing.
    QVERIFY2(m_printed.isEmpty(), qPrintable(m_printed.join('\n')));
    QCOMPARE(m_failures.size(), 1);
    QVERIFY2(m_failures.first().startsWith("Error: pattern [ skipped"),
             qPrintable(m_failures.first()));
}

void TestPatternEngine::answers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // any of these
    const QString general = generalAnswer();
    QTest::newRow("anchored, not to the end")
        << "Merhaba dostum"
        << QStringList{"Merhaba! Sana nasıl yardım edebilirim?", "İkinci merhaba"};
    QTest::newRow("not in the middle") << "dostum merhaba" << QStringList{general};
    QTest::newRow("case ignored") << "MERHABA"
                                  << QStringList{"Merhaba! Sana nasıl yardım edebilirim?",
                                                 "İkinci merhaba"};
    QTest::newRow("dotless I ignored too") << "IŞIK" << QStringList{"Işık hızı!"};
    // Both "(.*) seviyorum" and "ben (.*)" match; the first is loaded earlier. It captures "ben
    // python", which is reflected to "sen python", and the closing "?." shrinks to ".".
    QTest::newRow("first loaded wins")
        << "ben python seviyorum" << QStringList{"Neden sen python seviyorsun."};
    QTest::newRow("reflected and lower-cased")
        << "Ben   BENIM kedim" << QStringList{"Sen gerçekten sizin kedim misin?"};
    QTest::newRow("whole match") << "Selam" << QStringList{"selam sana da"};
    // The pattern has one group, so %1 becomes 50 while %2 stays as written, like %x and the bare
    // percent sign.
    QTest::newRow("malformed markers are text") << "yüzde 50" << QStringList{"50 %2 %x %"};
    QTest::newRow("group that took no part") << "test b" << QStringList{"[|b]"};
    // Markers are filled in one pass: text put in for %1 is not searched for markers again.
    QTest::newRow("learner markers are not filled")
        << "benim adım %1%0" << QStringList{"Memnun oldum %1%0.", "Selam %1%0!"};
    QTest::newRow("learner markup escaped")
        << "benim adım <b>Ali</b>"
        << QStringList{"Memnun oldum &lt;b&gt;ali&lt;/b&gt;.", "Selam &lt;b&gt;ali&lt;/b&gt;!"};
    // The text finds no pattern as typed, so it is tried again as
    // "grinning_face_with_smiling_eyes". The ":)" in that answer is then shown as an emoji.
    QTest::newRow("emoticon retried by name")
        << ":)" << QStringList{QString::fromUcs4(U"Ben de gülümsüyorum \U0001F604")};
    QTest::newRow("unknown emoticon") << ":|" << QStringList{general};
    QTest::newRow("empty") << "" << QStringList{general};
    QTest::newRow("nothing matches") << "bugün hava güzel" << QStringList{general};
}

void TestPatternEngine::answers()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const QString got = answer(text);
    QVERIFY2(expected.contains(got), qPrintable(got));
}

void TestPatternEngine::drawsFromTheAnswerSet()
{
    // A fixed seed makes the forty draws repeatable. Comparing sets asks that both answers turn up
    // and that nothing else does.
    seedAnswerChoice(7);
    QSet<QString> seen;
    for (int i = 0; i < 40; ++i)
        seen.insert(answer("Benim adım Ayşe"));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(seen, (QSet<QString>{"Memnun oldum ayşe.", "Selam ayşe!"}));
}

void TestPatternEngine::noButtons()
{
    QVERIFY(!ChatbotEngine("merhaba").robotButtonOptions().has_value());
}

void TestPatternEngine::qtFallbackFoldsTurkishI()
{
    const auto &compiler = *qtPatternCompiler();
    QString error;
    const auto pattern = compiler.compile(QStringLiteral("nasılsın (.*)"), &error);
    QVERIFY2(pattern, qPrintable(error));
    const auto groups = pattern->matchStart(QStringLiteral("NASILSIN İyi misin"));
    QVERIFY(groups.has_value());
    QCOMPARE(groups->at(1), QStringLiteral("İyi misin")); // the learner's own letters come back
    QVERIFY(!pattern->matchStart(QStringLiteral("ben nasılsın")).has_value());
    QVERIFY(!compiler.compile(QStringLiteral("["), &error));
}

QTEST_APPLESS_MAIN(TestPatternEngine)
#include "tst_patternengine.moc"
