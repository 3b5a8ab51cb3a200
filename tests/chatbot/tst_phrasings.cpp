// What learners type into the chat, the way they type it (typos, no Turkish letters,
// capitals, question marks), and the answer each must reach through the whole road of
// the panel: the short-input rule, the dialogs, then the patterns.

#include "chatbot/answerroad.h"
#include "chatbot/chatbot_engine.h"
#include "chatbot/chatbotanswer.h"
#include "chatbot/dialogselection.h"
#include "chatbot/knowledgebase.h"
#include "chatbot/normaliser.h"
#include "chatbot/spelling.h"
#include "chatbot/startup.h"

#include "kbfixture.h"
#include "support/testenv.h"

#include <QFile>
#include <QtTest>

using namespace kelva::chatbot;

namespace {

// The reach of a row that the short-input reply answers.
const QString ShortReply = QStringLiteral("SHORT");

// The panel's answer for a typed text, through the chat's own answer road.
QString reply(const QString &typed, bool *fromDialog)
{
    // A new road for each text, so no dialog opened by an earlier text can influence this answer.
    AnswerRoad road;
    // The answer has to be asked for first: inDialog, read next, tells where this answer left the
    // road.
    const QString text = road.answerFor(typed).text;
    *fromDialog = road.inDialog();
    return text;
}

// The opening text of a dialog, as the panel shows it.
QString openingOf(const QString &id)
{
    // Reads the dialog from the file and not through the road, so the expected text does not
    // depend on the selection under test.
    KnowledgeBaseReader kb;
    // Dialog scripts start with a line such as ".Text;option | option". The code takes that first
    // line, drops its one dot and keeps what stands before the first semicolon, here "Text".
    for (const auto &row : kb.select("SELECT Id, Dialog FROM Dialogs")) {
        if (row.at(0) == id)
            return row.at(1)
                .section(QLatin1Char('\n'), 0, 0)
                .mid(1)
                .section(QLatin1Char(';'), 0, 0);
    }
    // An id that is not in the table gives this text, which equals no dialog's opening, so the row
    // fails and does not pass by accident.
    return QStringLiteral("(no dialog %1)").arg(id);
}

// Whether `answer` is one of the answers of the pattern `question` (the part of an
// answer before its first group marker is enough).
bool answersPattern(const QString &question, const QString &answer)
{
    // The pattern is compared as plain text and not run as an expression, so a row must repeat the
    // stored question letter for letter.
    for (const PatternPair &pair : pairs()) {
        if (pair.question != question)
            continue;
        // For an answer such as "Selam %1!" just "Selam " is compared, because the rest depends on
        // what was typed. An answer without a marker is compared in full.
        for (const QString &a : pair.answers) {
            if (answer.startsWith(a.section(QLatin1Char('%'), 0, 0)))
                return true;
        }
    }
    return false;
}

// How the selection saw the text, for the failure message.
QString trace(const QString &typed)
{
    // Repeats the steps of the selection by hand: tokens, then stems, then the best option and the
    // best dialog. Its outcome is for reading and decides no test.
    const QString sentence = cleanStopWords(typed).join(' ');
    const QStringList words = wordPreprocessing(sentence);
    // The option search gets the lower-cased sentence and the stems; the dialog search below gets
    // the stems alone.
    const auto button = getButtonId(convertSentenceToLowercase(sentence), words);
    KnowledgeBaseReader kb;
    const auto id = GetSentenceId(kb, words);
    // A dash or a score of 0 stands for no option found, a dash for no dialog, and empty quotes
    // for a text that the spelling correction left alone.
    return QStringLiteral(" [stems %1; option %2 (%3); dialog %4; corrected \"%5\"]")
        .arg(words.join(','), button ? button->buttonId : QStringLiteral("-"))
        .arg(button ? button->score : 0)
        .arg(id.value_or(QStringLiteral("-")), correctedSpelling(typed).value_or(QString()));
}

} // namespace

// Runs on a copy of the knowledge base named by the build, not on a small fixture. The rows
// therefore depend on its dialog ids, option answers and pattern texts, and a change there can
// call for a change here.
class TestPhrasings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void reaches_data();
    void reaches();

private:
    // Holds the copied knowledge base for the whole run; the rows read it, both through the road
    // and directly.
    std::unique_ptr<kelva::test::ProgramFolder> m_folder;
};

void TestPhrasings::initTestCase()
{
    m_folder = std::make_unique<kelva::test::ProgramFolder>(false);
    // The macro must be a string literal for QStringLiteral to take it. QFile::copy returns false
    // when the source is missing or the target already exists, so either stops the run here.
    QVERIFY(QFile::copy(QStringLiteral(KELVA_CHATBOT_KB), knowledgeBasePath()));
    // Loads every cache and accepts no failure: a pattern that does not compile is named here
    // instead of showing up as a puzzling wrong answer in some row.
    const QStringList failures = loadChatbotCaches();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
}

void TestPhrasings::cleanupTestCase()
{
    // Caches first, then the folder that holds the file behind them.
    unloadChatbotCaches();
    m_folder.reset();
}

void TestPhrasings::reaches_data()
{
    QTest::addColumn<QString>("typed");
    // "<id>": the whole dialog; ">text": an option's answer line that begins so;
    // "?pattern": one of that pattern's answers.
    QTest::addColumn<QString>("reach");
    // The typed text is also the row's name, so a failing test shows the phrase itself. Both texts
    // are read as UTF-8, which the Turkish letters need.
    const auto row = [](const char *typed, const char *reach) {
        QTest::newRow(typed) << QString::fromUtf8(typed) << QString::fromUtf8(reach);
    };

    // Error names typed alone, as they appear in the console, and asked about.
    row("IndentationError", "23");
    // Capitals must make no difference: learners retype the name as often as they copy it.
    row("indentationerror", "23");
    row("IndentationError nedir", "23");
    row("NameError", "25");
    row("nameerror ne demek", "25");
    row("SyntaxError", "24");
    row("TypeError", "26");
    row("ValueError", "27");
    row("ZeroDivisionError", "28");
    row("TabError", "40");
    row("KeyError", "41");
    row("AttributeError", "42");
    // This error and ImportError share one dialog, so two names lead to the same id.
    row("ModuleNotFoundError", "43");
    row("ImportError", "43");
    row("FileNotFoundError", "44");
    row("RecursionError", "45");
    row("UnboundLocalError", "46");
    row("IndexError", "47");
    row("UnicodeDecodeError", "48");
    // The Turkish phrase reaches the answer line of an option and not the opening of dialog 23,
    // which the English error name gets. The next row asks the same without Turkish letters.
    row("girinti hatası", ">.<b>IndentationError</b>");
    row("girinti hatasi", ">.<b>IndentationError</b>");
    row("sıfıra bölme hatası", "28");
    row("sifira bolme hatasi", "28");
    row("indeks hatası", "47");
    row("sözdizimi hatası", "24");
    row("isim hatası", "25");
    row("tab hatası", "40");
    // Alone, the word leads to the general dialog 22. Together with a more telling word, as in the
    // rows above and below, it must not pull the answer there.
    row("hata", "22");
    row("hatalar", "22");
    row("hata mesajı nasıl okunur", ">.Mesajın son satırına bak");
    row("özyineleme", "45");
    // "değişken" alone leads to dialog 1; the added word has to outweigh it.
    row("global değişken", "46");

    // Variables, types, input and conversion.
    row("değişken", "1");
    row("degisken", "1");
    row("Değişken nedir?", "1");
    row("degisken nedir", "1");
    // Two letters are swapped, so the word has to be recognised in spite of the typo, as with
    // "inptu" and "pirnt" below.
    row("değişkne nedir", "1");
    row("değişkenler", "1");
    row("değişkene değer atama", "1");
    row("veri türleri", "2");
    row("veri turleri nelerdir", "2");
    // Three letters, as many as the meaningless "abc" near the end, yet it must get past the
    // short-input rule because the chatbot knows the word.
    row("int", "2");
    row("float", "2");
    row("type", "2");
    row("input", "4");
    row("input nedir", "4");
    row("inptu nedir", "4");
    row("klavyeden veri alma", "4");
    row("kullanıcıdan sayı alma", ">.input her zaman metin");
    row("tür dönüşümü", "5");
    row("tur donusumu", "5");
    row("dönüştürme", "5");
    row("print", "3");
    row("pirnt nasıl kullanılır", "3");
    row("ekrana yazdırma", "3");
    row("ekrana nasıl yazarım", "3");
    // The sentence names the subjects of dialogs 3 and 4, but the comparison has a dialog of its
    // own.
    row("print ile input farkı", "39");

    // Conditions and operators.
    row("if", "6");
    row("IF nasıl yazılır", "6");
    row("koşul", "6");
    row("kosullar", "6");
    row("elif", "6");
    row("else", "6");
    row("karşılaştırma", "7");
    row("karsilastirma operatorleri", "7");
    row("mantıksal operatörler", "8");
    row("and", "8");
    row("matematik işlemleri", "17");
    row("matematik islemleri", "17");
    row("kalan bulma", ">.<b>%</b> işareti bölümden");

    // Strings.
    row("metin", "14");
    row("metinler", "14");
    row("string", "14");
    row("str", "14");
    row("string nedir", "14");
    // Contains "string", which alone leads to dialog 14, and must still reach the one on
    // formatting.
    row("f-string", "15");
    row("format", "15");
    row("len", "38");
    row("uzunluk", "38");
    row("dilimleme", "62");
    row("dilimleme nasil yapilir", "62");

    // Lists, tuples, dictionaries.
    row("liste", "13");
    row("listeler", "13");
    // The apostrophe ending stays part of the first token and must not disturb the word that
    // matters, "liste".
    row("Python'da liste nedir", "13");
    row("listeye eleman ekleme", "13");
    // A letter is missing here and one is added in "lisete" below, so correction has to deal with
    // more than swapped letters.
    row("listeye eleman eklme", "13");
    row("lisete", "13");
    row("Ekleme / silme", ">.<b>notlar.append(100)</b>");
    row("tuple", "36");
    row("demet", "36");
    row("sözlük", "20");
    row("sozluk", "20");
    row("sözlükler nasıl kullanılır", "20");
    row("dict", "20");
    row("max", "61");
    row("ortalama", ">.<b>notlar = [70, 85, 90]</b>");
    row("ortalama hesaplama", ">.<b>notlar = [70, 85, 90]</b>");

    // Loops, break and continue.
    row("for", "9");
    row("for döngüsü", "9");
    row("for dongusu", "9");
    row("döngüler", "9");
    row("dongu", "9");
    row("range", "10");
    row("range nasıl kullanılır", "10");
    row("while", "11");
    row("while döngüsü nedir", "11");
    // One more word changes the target: "while" alone leads to dialog 11.
    row("while True", "52");
    row("while true nedir", "52");
    row("sonsuz döngü", ">.Koşul hiç yanlış olmazsa");
    row("break", "12");
    row("continue", "12");
    row("break ve continue", "12");
    row("döngüden nasıl çıkarım", "12");
    row("donguden nasil cikarim", "12");
    row("döngüden çıkmak", "12");
    // Two keywords with dialogs of their own; the question about their difference has to reach the
    // option that compares them.
    row("for ile while farkı", ">.Kaç kez tekrar edeceğini");

    // Functions and modules.
    row("fonksiyon", "16");
    row("fonksiyonlar", "16");
    row("fonksiyn", "16");
    row("fonksiyon nasıl tanımlanır", "16");
    row("def", "16");
    row("def ne işe yarar", "16");
    row("return", "16");
    row("return nedir", "16");
    row("parametre", "16");
    row("import", "18");
    // The general question opens the dialog, while "math modülü" below goes straight to one
    // option's answer.
    row("modül nedir", "18");
    row("modul nedir", "18");
    row("math modülü", ">.<b>import math</b>");
    row("karekök", "18");
    row("random", "19");
    row("rastgele sayı", ">.<b>random.randint(1, 6)</b>");
    row("rastgele sayi", ">.<b>random.randint(1, 6)</b>");
    row("zar atma", "19");
    row("sayıyı nasıl yuvarlarım", "49");
    row("sayiyi nasil yuvarlarim", "49");
    row("round", "49");
    row("try except", "60");
    // Must win over the general dialog 22, which "hata" alone would open.
    row("hata yakalama", ">.<b>try:</b>");

    // Files and turtle.
    row("dosyadan okuma", ">.<b>with open(\"notlar.txt\", \"r\"");
    row("dosyaya nasıl yazarım", "50");
    row("dosyaya yazmak", "50");
    row("readline", "50");
    row("txt dosyası okuma", "50");
    row("turtle", "51");
    row("kaplumbağa", "51");
    row("kaplumbaga", "51");
    row("kaplumbağa ile çizim", "51");
    row("turtle ile kare çizme", ">.Dört kez ilerleyip");

    // The editor's own commands.
    row("programı nasıl çalıştırırım", "29");
    row("programi nasil calistiririm", "29");
    row("çalıştır", "29");
    row("F12", "29");
    // Both words are subjects elsewhere, 22 for "hata" and 13 for "liste"; together they name a
    // part of the editor.
    row("hata listesi", "30");
    row("kod parçacıkları", "31");
    row("akış şeması", "32");
    row("akis semasi", "32");
    row("flowchart", "32");
    row("KelvaKutu", "33");
    row("buluta yükleme", ">.Programın açıkken");
    row("öğretmene gönderme", ">.Öğretmene gönder komutu");
    row("sınav", "34");
    row("sinav", "34");
    row("sınava nasıl girerim", "34");
    row("dosya nasıl kaydedilir", "35");
    row("kaydetme", "35");
    row("yorum satırı", "21");
    row("bul ve değiştir", "53");
    row("kelime arama", "53");
    row("değiştir", "53");
    row("ayarlar", "54");
    row("ayarlar nerede", "54");
    row("yazı boyutu", ">.Editör ve kod yazı tiplerini");
    row("paket yöneticisi", "55");
    row("paket yoneticisi", "55");
    row("paket nasıl kurulur", "55");
    row("pip", "55");
    row("stil kontrolü", ">.Program önce kaydedilir");
    row("gereksiz kod", "56");
    row("pep8", "56");
    row("debugger", "57");
    // Again a phrase starting with "hata" that must not end in dialog 22.
    row("hata ayıklama", "57");
    row("hata ayiklayici", "57");
    row("yeni dosya açmak", "58");
    row("sekme", "58");
    row("son dosyalar", ">.Başlangıç sayfasında son açtığın");
    row("kılavuz", "59");
    row("kilavuz", "59");
    row("sohbet asistanı", "63");
    row("yorumlayıcı", "64");
    row("kullanım verileri", ">.<b>Kullanım Verilerini Kaydet</b>");
    row("log", "65");

    // Small talk: greetings and short words the short-input rule lets through.
    row("merhaba", "?(merhabalar|merhaba|selamlar|selam|slm|mrb|hey|hello|hi)\\b");
    row("Selam!", "?(merhabalar|merhaba|selamlar|selam|slm|mrb|hey|hello|hi)\\b");
    row("slm", "?(merhabalar|merhaba|selamlar|selam|slm|mrb|hey|hello|hi)\\b");
    row("mrb", "?(merhabalar|merhaba|selamlar|selam|slm|mrb|hey|hello|hi)\\b");
    row("hey", "?(merhabalar|merhaba|selamlar|selam|slm|mrb|hey|hello|hi)\\b");
    row("hi", "?(merhabalar|merhaba|selamlar|selam|slm|mrb|hey|hello|hi)\\b");
    row("ok", "?(tamam|ok|okey|okay|peki|anladım|oldu|süper|harika)\\b");
    row("tamam", "?(tamam|ok|okey|okay|peki|anladım|oldu|süper|harika)\\b");
    row("evet", "?(evet|hayır|hayir)\\b");
    row("hayır", "?(evet|hayır|hayir)\\b");
    row("hayir", "?(evet|hayır|hayir)\\b");
    // The two literals are joined by the compiler, so the blank at the end of the first belongs to
    // the pattern, inside "nasil gidiyor".
    row("nasılsın", "?(nasılsın|nasilsin|naber|napıyorsun|napiyorsun|ne haber|nasıl gidiyor|nasil "
                    "gidiyor|iyi misin)");
    row("nasilsin", "?(nasılsın|nasilsin|naber|napıyorsun|napiyorsun|ne haber|nasıl gidiyor|nasil "
                    "gidiyor|iyi misin)");
    row("teşekkürler", "?(çok |cok )?(teşekkürler|teşekkür ederim|teşekkür|tesekkurler|tesekkur "
                       "ederim|tesekkur|tşk|tsk|sağ ?ol|sag ?ol|eyvallah|thanks)");
    row("tesekkurler", "?(çok |cok )?(teşekkürler|teşekkür ederim|teşekkür|tesekkurler|tesekkur "
                       "ederim|tesekkur|tşk|tsk|sağ ?ol|sag ?ol|eyvallah|thanks)");
    row("tşk", "?(çok |cok )?(teşekkürler|teşekkür ederim|teşekkür|tesekkurler|tesekkur "
               "ederim|tesekkur|tşk|tsk|sağ ?ol|sag ?ol|eyvallah|thanks)");
    row("günaydın", "?(günaydın|gunaydin|iyi sabahlar)");
    row("gunaydin", "?(günaydın|gunaydin|iyi sabahlar)");
    row("görüşürüz",
        "?(görüşürüz|gorusuruz|hoşça ?kal|hosca ?kal|güle güle|gule gule|bay bay|bye)");
    row("bye", "?(görüşürüz|gorusuruz|hoşça ?kal|hosca ?kal|güle güle|gule gule|bay bay|bye)");
    row("sen kimsin", "?(sen )?(kimsin|adın ne|adin ne|sen nesin)");
    row("anlamadim", "?(anlamadım|anlamıyorum|anlamadim|anlamiyorum)");
    // Three letters that no dialog or pattern knows, so the short-input reply answers, whereas
    // "int", "pip" and "hey" pass.
    row("abc", "SHORT");
    row("xyz", "SHORT");
}

void TestPhrasings::reaches()
{
    QFETCH(QString, typed);
    QFETCH(QString, reach);
    bool fromDialog = false;
    // For the failure message: the first 60 characters of the answer and how the selection saw the
    // text. The full answer, which decides, is fetched separately.
    const QString got = reply(typed, &fromDialog).left(60) + trace(typed);
    const QString full = reply(typed, &fromDialog);
    if (reach == ShortReply) {
        QVERIFY2(full == shortInputReply(), qPrintable(got));
    } else if (reach.startsWith('?')) {
        // The right text is not enough: it must also have come from the patterns, with no dialog
        // left open.
        QVERIFY2(!fromDialog && answersPattern(reach.mid(1), full), qPrintable(got));
    } else if (reach.startsWith('>')) {
        // Cutting off ">" leaves a text such as ".Mesajın son satırına bak". Its dot stands for
        // the dots of the script line, which the shown answer lacks, so one is put before the
        // answer.
        QVERIFY2(fromDialog && ('.' + full).startsWith(reach.mid(1)), qPrintable(got));
    } else {
        // The whole opening is compared, unlike an option's answer, where the beginning is enough.
        QVERIFY2(fromDialog && full == openingOf(reach), qPrintable(got));
    }
}

QTEST_APPLESS_MAIN(TestPhrasings)
#include "tst_phrasings.moc"
