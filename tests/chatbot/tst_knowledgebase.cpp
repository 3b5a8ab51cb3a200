/*
 * Checks the knowledge base that ships with the program, not a fixture, so a content edit can fail
 * here without any change to the code. initTestCase copies it into a temporary program folder and
 * fills the global caches once, and the tests then only read them. Some tests check the form of
 * scripts, keywords, options and answer patterns. The last two send learners' phrases through the
 * lookup and expect either a certain dialog or, for small talk, no dialog and an answer from the
 * patterns.
 */
#include "chatbot/chatbot_engine.h"
#include "chatbot/chatbotanswer.h"
#include "chatbot/dialogbuttons.h"
#include "chatbot/dialogselection.h"
#include "chatbot/knowledgebase.h"
#include "chatbot/message.h"
#include "chatbot/normaliser.h"
#include "chatbot/startup.h"

#include "core/pyhost.h"

#include "kbfixture.h"
#include "support/testenv.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <map>

using namespace kelva::chatbot;

namespace {

// Words that learners put into almost any question. A keyword that begins with one of
// their stems, or an option that shares one, would pull unrelated messages into a dialog.
const QStringList &commonWords()
{
    static const QStringList words{
        "bir",     "bu",        "şu",          "o",         "ve",      "veya",     "ile",
        "için",    "mi",        "mı",          "mu",        "mü",      "ne",       "neden",
        "niye",    "nasıl",     "nedir",       "nerede",    "hangi",   "kaç",      "ya",
        "da",      "ki",        "çok",         "en",        "var",     "yok",      "olur",
        "ben",     "sen",       "benim",       "senin",     "bana",    "sana",     "bence",
        "merhaba", "selam",     "teşekkürler", "yardım",    "python",  "kod",      "kodum",
        "program", "programım", "örnek",       "istiyorum", "yapılır", "yaparım",  "kullanılır",
        "yazılır", "demek",     "anlamı",      "adım",      "kimsin",  "nasılsın", "iyiyim",
        "lütfen",  "tamam",     "evet",        "hayır",     "farkı"};
    return words;
}

struct Dialog
{
    QString id;
    QString script;
    QString keywords;
};

// Reads the table afresh on each call, in storage order. The positions 0, 1 and 2 follow the
// column order of the SELECT, so the two must be changed together.
std::vector<Dialog> shippedDialogs()
{
    std::vector<Dialog> dialogs;
    KnowledgeBaseReader kb;
    for (const auto &row :
         kb.select("SELECT Id, Dialog, DialogKeyword FROM Dialogs ORDER BY rowid"))
        dialogs.push_back({row.at(0), row.at(1), row.at(2)});
    return dialogs;
}

// An unknown id gives a null string, so a mistyped id in the phrase table shows up as a mismatch
// with the script that was found.
QString scriptOf(const QString &id)
{
    for (const Dialog &d : shippedDialogs()) {
        if (d.id == id)
            return d.script;
    }
    return {};
}

// Walks the tree that readDialogScript built and checks that each option has its own answer node.
// The options and links of a node run in parallel, so the counts must match and no link may be
// null. A failed QVERIFY2 returns only from this call, not from the test, so the caller has to ask
// whether the test has failed.
void checkTree(const Message &node, const QString &where)
{
    // A line without options holds one empty string rather than an empty list, so isEmpty() would
    // not recognise it.
    const bool noOptions = node.userOptions == QStringList{QString()};
    if (noOptions) {
        QVERIFY2(!node.messageLinks, qPrintable(where + ": a line without options has answers"));
        return;
    }
    QVERIFY2(node.messageLinks,
             qPrintable(where + ": options without answers: " + node.otherMessage));
    QVERIFY2(node.messageLinks->size() == size_t(node.userOptions.size()),
             qPrintable(where + ": options and answer lines differ: " + node.otherMessage));
    for (const auto &child : *node.messageLinks) {
        QVERIFY2(child,
                 qPrintable(where + ": an option without an answer line: " + node.otherMessage));
        checkTree(*child, where);
    }
}

} // namespace

class TestKnowledgeBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void fixedMessages();
    void loadsWithoutComplaint();
    void scriptsFollowTheRules();
    void keywordsAreLowerCaseAndSpecific();
    void optionsAvoidCommonWords();
    void answersNameCapturedGroups();
    void triggerPhrases_data();
    void triggerPhrases();
    void smallTalk_data();
    void smallTalk();

private:
    std::unique_ptr<kelva::test::ProgramFolder> m_folder;
    // Loading happens once, before the tests, so its complaints are kept here for
    // loadsWithoutComplaint to judge and show.
    QStringList m_loadOutput;
};

void TestKnowledgeBase::initTestCase()
{
    m_folder = std::make_unique<kelva::test::ProgramFolder>(false);
    // The tests work on a copy, so the shipped file is not the one that the program code opens.
    QVERIFY(QFile::copy(QStringLiteral(KELVA_CHATBOT_KB), knowledgeBasePath()));
    kelva::test::StdoutCapture out;
    m_loadOutput = loadChatbotCaches() + out.lines();
}

void TestKnowledgeBase::cleanupTestCase()
{
    unloadChatbotCaches();
    m_folder.reset();
}

void TestKnowledgeBase::fixedMessages()
{
    // The panel plays no sound for exactly this text, so every start stays quiet.
    QCOMPARE(usermessages().value("startMessage"), QStringLiteral("Nasıl yardımcı olabilirim?"));
    // A missing key also gives an empty value, so this covers both a lost row and a blank text.
    QVERIFY(!usermessages().value("dialogEndMessage").isEmpty());
}

void TestKnowledgeBase::loadsWithoutComplaint()
{
    // Every pattern compiles with the interpreter's re and every script line indexes.
    QVERIFY2(m_loadOutput.isEmpty(), qPrintable(m_loadOutput.join('\n')));
    // Empty tables would load without complaint too, so a minimum size and two sample reflections
    // show that content really arrived.
    QVERIFY(pairs().size() >= 20);
    QVERIFY(reflections().value("benim") == QStringLiteral("senin"));
    QVERIFY(reflections().value("ben") == QStringLiteral("sen"));
}

void TestKnowledgeBase::scriptsFollowTheRules()
{
    const auto dialogs = shippedDialogs();
    int withOptions = 0;
    for (const Dialog &d : dialogs) {
        const QString where = "dialog " + d.id;
        // The line break at the end matters because the button index passes over a last line
        // without one, and the options on it would be lost.
        QVERIFY2(d.script.endsWith('\n') && !d.script.contains('\r'), qPrintable(where));
        QStringList lines = d.script.split('\n');
        // Splitting at line breaks leaves an empty piece after the final one, which is not a
        // script line.
        lines.removeLast();
        QCOMPARE(getNumLeading(lines.first(), '.'), 1);
        // The counts run over the whole script, not per branch. With ".Q;A | B", "..a;C", "...c;",
        // "..b;D" and "...d;", level 1 offers two options and level 2 has two lines; level 2
        // offers C and D, and level 3 again has two lines. One missing answer would shift every
        // later answer of that level to the wrong option.
        std::map<int, int> optionsAtLevel;
        std::map<int, int> linesAtLevel;
        for (const QString &line : lines) {
            QVERIFY2(line.startsWith('.') && line.contains(';'), qPrintable(where + ": " + line));
            const int level = getNumLeading(line, '.');
            ++linesAtLevel[level];
            // Takes only the text between the first and second semicolon, as the index does, so a
            // further semicolon does not add options.
            const QString options = line.section(';', 1, 1).trimmed();
            if (!options.isEmpty())
                optionsAtLevel[level] += int(options.split(" | ").size());
        }
        // Counted over the whole script, the n-th option of a level is answered by the n-th
        // line one level deeper: the two counts must meet.
        for (const auto &[level, count] : optionsAtLevel)
            QVERIFY2(linesAtLevel[level + 1] == count,
                     qPrintable(where + ": level " + QString::number(level)));

        const DialogResult tree = readDialogScript(d.script);
        // The message is dereferenced below, so a failed parse has to end the test here.
        QVERIFY2(!tree.failed(), qPrintable(where + ": " + tree.error));
        checkTree(*tree.message, where);
        // checkTree cannot end this function when it fails, so the loop stops here and does not
        // add errors from later dialogs.
        if (QTest::currentTestFailed())
            return;
        if (tree.message->userOptions != QStringList{QString()})
            ++withOptions;
    }
    // A lower bound, so that an empty or mostly flat knowledge base does not pass by giving the
    // loop little to check.
    QVERIFY(withOptions >= 30);
}

// A message word finds a dialog when its stem begins one of the keywords, so the check is
// startsWith and not equality. If the stem is "bir", a keyword such as "birim" would draw in any
// message that contains "bir". Faults are collected so that one run lists them all.
void TestKnowledgeBase::keywordsAreLowerCaseAndSpecific()
{
    QStringList commonStems;
    for (const QString &w : commonWords())
        commonStems << wordPreprocessing(w);
    QStringList faults;
    for (const Dialog &d : shippedDialogs()) {
        if (convertSentenceToLowercase(d.keywords) != d.keywords)
            faults << "dialog " + d.id + ": keywords not in lower case";
        for (const QString &keyword : d.keywords.split(' ')) {
            // split() gives an empty piece for a doubled blank, and also for one at the start or
            // end of the keywords.
            if (keyword.isEmpty())
                faults << "dialog " + d.id + ": doubled blank";
            for (const QString &s : commonStems) {
                if (keyword.startsWith(s))
                    faults << "dialog " + d.id + ": " + keyword + " begins with " + s;
            }
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
}

// Options are compared stem against stem, so here only an equal stem counts as a clash, unlike the
// prefix test for keywords. The words are reduced with wordPreprocessing, the same function that
// the keyword test uses.
void TestKnowledgeBase::optionsAvoidCommonWords()
{
    QSet<QString> commonStems;
    for (const QString &w : commonWords()) {
        for (const QString &s : wordPreprocessing(w))
            commonStems.insert(s);
    }
    QStringList faults;
    for (const DialogButton &b : dialogButtons()) {
        // optionStems and options run in parallel, so one index gives both the stems and the
        // option text for the message.
        for (size_t i = 0; i < b.optionStems.size(); ++i) {
            for (const QString &s : b.optionStems[i]) {
                if (commonStems.contains(s))
                    faults << "dialog " + b.id + ": option " + b.options.at(int(i)) + " holds " + s;
            }
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
}

void TestKnowledgeBase::answersNameCapturedGroups()
{
    // The generator's own rule, run on the shipped patterns: every %d names a group that
    // takes part in every match (or the whole match, %0).
    QFile generator(QStringLiteral(KELVA_CHATBOT_KB_GENERATOR));
    QVERIFY(generator.open(QIODevice::ReadOnly));
    using kelva::core::PyHost;
    // The generator's source becomes a module with one extra function, which turns the groups into
    // a sorted list that can be searched from C++. The leading line break keeps "def" on a line of
    // its own even if the source does not end with one.
    PyHost::defineModule(
        "kelva_kb_rules",
        generator.readAll().toStdString()
            + "\ndef groups_list(p):\n    return sorted(groups_in_every_match(p))\n");
    // Takes one character after each percent sign, so "%12" is read as group 1 followed by a plain
    // 2. A percent sign before anything but a digit fails the check as well.
    const QRegularExpression marker(QStringLiteral("%(.)"));
    for (const PatternPair &p : pairs()) {
        const auto groups =
            PyHost::call("kelva_kb_rules", "groups_list", {p.question.toStdString()});
        for (const QString &answer : p.answers) {
            auto it = marker.globalMatch(answer);
            while (it.hasNext()) {
                const QString d = it.next().captured(1);
                const bool ok =
                    d == "0"
                    || (d.size() == 1 && d.at(0).isDigit()
                        && std::find(groups.begin(), groups.end(), d.toInt()) != groups.end());
                QVERIFY2(ok, qPrintable(p.question + " -> " + answer));
            }
        }
    }
}

// Each row fills either dialog or answer and leaves the other empty, which tells triggerPhrases
// how to compare. A dialog row expects the whole stored script. An option row gives only the start
// of the answer, with a single dot, because a fragment is re-levelled to begin at level 1.
void TestKnowledgeBase::triggerPhrases_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("dialog"); // the id of the whole dialog expected
    QTest::addColumn<QString>("answer"); // or: the start of the option's answer line

    const auto dialog = [](const char *phrase, const char *id) {
        QTest::newRow(phrase) << QString::fromUtf8(phrase) << QString(id) << QString();
    };
    const auto option = [](const char *phrase, const char *start) {
        QTest::newRow(phrase) << QString::fromUtf8(phrase) << QString() << QString::fromUtf8(start);
    };

    dialog("değişken", "1");
    dialog("Değişken nedir?", "1");
    dialog("değişkenler nasıl kullanılır", "1");
    dialog("print", "3");
    dialog("print nasıl kullanılır", "3");
    dialog("ekrana nasıl yazarım", "3");
    dialog("input", "4");
    dialog("input nedir", "4");
    dialog("klavyeden veri almak", "4");
    dialog("veri türleri nelerdir", "2");
    dialog("int", "2");
    dialog("tür dönüşümü", "5");
    dialog("if", "6");
    dialog("IF nasıl yazılır", "6");
    dialog("koşullar", "6");
    dialog("elif ne demek", "6");
    dialog("karşılaştırma", "7");
    dialog("mantıksal operatörler", "8");
    dialog("for", "9");
    dialog("for döngüsü", "9");
    dialog("döngüler", "9");
    dialog("range", "10");
    dialog("range nasıl kullanılır", "10");
    dialog("while", "11");
    dialog("while döngüsü nedir", "11");
    dialog("break ve continue", "12");
    dialog("liste", "13");
    dialog("listeye eleman ekleme", "13");
    dialog("listeler nasıl oluşturulur", "13");
    dialog("Python'da liste nedir", "13");
    dialog("metin", "14");
    dialog("string nedir", "14");
    dialog("f-string nedir", "15");
    dialog("fonksiyon", "16");
    dialog("fonksiyon nasıl tanımlanır", "16");
    dialog("def ne işe yarar", "16");
    dialog("return nedir", "16");
    dialog("matematik işlemleri", "17");
    dialog("import", "18");
    dialog("modül nedir", "18");
    dialog("random", "19");
    dialog("sözlük", "20");
    dialog("yorum satırı", "21");
    dialog("hata", "22");
    dialog("hatalar", "22");
    dialog("bu hata ne demek", "22");
    dialog("girinti", "23");
    dialog("SyntaxError", "24");
    dialog("sözdizimi hatası", "24");
    dialog("NameError nedir", "25");
    dialog("isim hatası", "25");
    dialog("TypeError", "26");
    dialog("ValueError", "27");
    dialog("sıfıra bölme hatası", "28");
    dialog("programı nasıl çalıştırırım", "29");
    dialog("çalıştır", "29");
    dialog("hata listesi", "30");
    dialog("kod parçacıkları", "31");
    dialog("akış şeması", "32");
    dialog("KelvaKutu", "33");
    dialog("sınav", "34");
    dialog("sınava nasıl girerim", "34");
    dialog("dosya nasıl kaydedilir", "35");
    dialog("tuple", "36");
    dialog("len", "38");
    dialog("print ile input farkı", "39");

    option("Ekleme / silme", ".<b>notlar.append(100)</b>");
    option("for ile while farkı", ".Kaç kez tekrar edeceğini");
    option("buluta yükleme", ".Programın açıkken");
    option("bulut", ".Programın açıkken");
    option("sonsuz döngü", ".Koşul hiç yanlış olmazsa");
    option("rastgele sayı", ".<b>random.randint(1, 6)</b>");
    // Compare "girinti" above: the single word opens all of dialog 23, while this longer phrase
    // leads straight to one answer.
    option("girinti hatası", ".<b>IndentationError</b>");
    option("True ve False", ".<b>bool</b> türünün");
}

// Whole scripts are compared in full, so a fragment of the right dialog does not pass. The
// messages show just the first 70 characters to stay readable.
void TestKnowledgeBase::triggerPhrases()
{
    QFETCH(QString, phrase);
    QFETCH(QString, dialog);
    QFETCH(QString, answer);
    const auto got = LoadDialog(phrase);
    QVERIFY2(got.has_value(), "no dialog");
    if (!dialog.isEmpty())
        QVERIFY2(*got == scriptOf(dialog), qPrintable(got->left(70)));
    else
        QVERIFY2(got->startsWith(answer), qPrintable(got->left(70)));
}

void TestKnowledgeBase::smallTalk_data()
{
    QTest::addColumn<QString>("phrase");
    for (const char *p :
         {"merhaba", "Selam!", "nasılsın", "iyiyim", "teşekkürler", "görüşürüz", "benim adım Ali",
          "sen kimsin", "kaç yaşındasın", "ne yapabilirsin", "yardım", "Python nedir",
          "kodum çalışmıyor", "şaka yap", "günaydın", "anlamadım", "bu ne demek", ":)", "<3"})
        QTest::newRow(p) << QString::fromUtf8(p);
}

void TestKnowledgeBase::smallTalk()
{
    // No dialog takes these; the patterns answer them.
    QFETCH(QString, phrase);
    ChatbotAnswer cursor(phrase);
    QVERIFY2(!cursor.robotBalloonMessage(),
             qPrintable(cursor.robotBalloonMessage().value_or(QString()).left(60)));
    // An empty message alone could also come from a failed lookup; the empty error shows that no
    // dialog matched.
    QVERIFY(cursor.error().isEmpty());
    // The answer must differ from the general one, so a phrase that no pattern recognises fails
    // here although the engine replied.
    QVERIFY(ChatbotEngine(phrase).robotBalloonMessage().value() != generalAnswer());
}

QTEST_APPLESS_MAIN(TestKnowledgeBase)
#include "tst_knowledgebase.moc"
