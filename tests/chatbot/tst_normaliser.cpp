/*
 * Checks the text preparation that stands before the chatbot's matching: lower-casing, dropping
 * unsupported characters, splitting into tokens and stemming. Each check is table-driven where it
 * has many cases: a slot ending in _data fills rows, and the slot of the same name runs once per
 * row. The steps build on one another, since stemming expects its words already split and
 * lower-cased by the earlier rules. No test loads a knowledge base or leaves state behind, so
 * their order is free.
 */
#include "chatbot/normaliser.h"
#include "chatbot/stemmer.h"

#include <QtTest>

using namespace kelva::chatbot;

class TestNormaliser : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with lowerCasing by name alone; renaming one of the two without the other
    // leaves the test without its rows.
    void lowerCasing_data();
    void lowerCasing();
    void sentenceKeepsBlanks();
    void decode_data();
    void decode();
    void tokens_data();
    void tokens();
    void stems_data();
    void stems();
    void sentenceStems();
};

// Each word goes through both functions. The two result columns differ in the rows IF and PRINT,
// where the Turkish rule would turn a Python word into one with a dotless ı.
void TestNormaliser::lowerCasing_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("turkish");   // to_lower
    QTest::addColumn<QString>("converted"); // convertToLowercase
    QTest::newRow("IŞIK") << "IŞIK"
                          << "ışık"
                          << "ışık";
    QTest::newRow("İstanbul") << "İstanbul"
                              << "istanbul"
                              << "istanbul";
    QTest::newRow("IF keyword") << "IF"
                                << "ıf"
                                << "if";
    QTest::newRow("PRINT keyword") << "PRINT"
                                   << "prınt"
                                   << "print";
    // The exception goes by the whole word: INPUTS falls back to the Turkish rule, and both
    // columns agree again.
    QTest::newRow("INPUTS no keyword") << "INPUTS"
                                       << "ınputs"
                                       << "ınputs";
    // Its plain lower-case form carries a combining dot, so it is no keyword.
    QTest::newRow("İF") << "İF"
                        << "if"
                        << "if";
    QTest::newRow("ILIK") << "ILIK"
                          << "ılık"
                          << "ılık";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestNormaliser::lowerCasing()
{
    QFETCH(QString, word);
    QFETCH(QString, turkish);
    QFETCH(QString, converted);
    QCOMPARE(to_lower(word), turkish);
    QCOMPARE(convertToLowercase(word), converted);
}

void TestNormaliser::sentenceKeepsBlanks()
{
    QCOMPARE(convertSentenceToLowercase(QStringLiteral("Merhaba  DÜNYA")),
             QStringLiteral("merhaba  dünya"));
    // Joined by a tab, PRINT and IF take the Turkish form here, unlike the single words in
    // lowerCasing_data.
    QCOMPARE(convertSentenceToLowercase(QStringLiteral("PRINT\tIF Iğdır")),
             QStringLiteral("prınt\tıf ığdır"));
    // QCOMPARE treats a null and an empty QString as equal, so this asks for no text, not for a
    // null string.
    QCOMPARE(convertSentenceToLowercase(QString()), QString());
}

// An unsupported character disappears without a substitute: "café" becomes "caf", not "cafe" or
// "caf?".
void TestNormaliser::decode_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii") << "print(x)"
                           << "print(x)";
    QTest::newRow("turkish kept") << "çay İĞÜŞÖÇ ığüşöç"
                                  << "çay İĞÜŞÖÇ ığüşöç";
    QTest::newRow("signs kept") << "€5 ₺ ‰"
                                << "€5 ₺ ‰";
    QTest::newRow("accent dropped") << "café"
                                    << "caf";
    // The emoji takes two UTF-16 units, so the input is four units long; both halves must go, or a
    // lone surrogate would stay between a and b.
    QTest::newRow("emoji dropped") << QString::fromUcs4(U"a\U0001F600b") << "ab";
    QTest::newRow("above EFFFF dropped") << QString::fromUcs4(U"x\U000F0000y") << "xy";
}

void TestNormaliser::decode()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(unitoascii(input), expected);
}

void TestNormaliser::tokens_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("numbers");
    QTest::addColumn<QStringList>("stopWords");
    QTest::addColumn<QStringList>("expected");
    // A cell must have exactly its column's type, so the empty stop-word list is a named
    // QStringList.
    const QStringList none;
    QTest::newRow("empty") << "" << true << none << QStringList();
    // A hyphen directly before a line break joins the two halves of a word, and both characters
    // vanish.
    QTest::newRow("hyphen at line end")
        << "bilgi-\nsayar" << true << none << QStringList{"bilgisayar"};
    QTest::newRow("hyphen then more words")
        << "bilgi-\nsayar dersi" << true << none << QStringList{"bilgisayar", "dersi"};
    // With no line after it there is nothing to join, and the hyphen is simply dropped.
    QTest::newRow("lone hyphen line") << "e-" << true << none << QStringList{"e"};
    QTest::newRow("digits kept") << "2 kitap" << true << none << QStringList{"2", "kitap"};
    QTest::newRow("digits dropped") << "2 kitap" << false << none << QStringList{"kitap"};
    QTest::newRow("suffix after apostrophe")
        << "Türkiye'de okul" << true << none << QStringList{"Türkiye'de", "okul"};
    // The suffix run takes ASCII letters and ı/İ, so this stays one token.
    QTest::newRow("dotless i in suffix")
        << "Ankara'nın" << true << none << QStringList{"Ankara'nın"};
    // The ü is not lost: it ends the first token and starts one of its own.
    QTest::newRow("ü ends the suffix") << "Çorum'dü" << true << none << QStringList{"Çorum'd", "ü"};
    // The reduction to ASCII drops U+2019 before tokenising, so it never joins a suffix.
    QTest::newRow("typographic apostrophe") << "Ali’nin" << true << none << QStringList{"Alinin"};
    // Just one apostrophe followed by letters makes a suffix; two in a row act as a separator.
    QTest::newRow("double apostrophe separates")
        << "Ali''nin" << true << none << QStringList{"Ali", "nin"};
    QTest::newRow("operators separate") << "x=5" << true << none << QStringList{"x", "5"};
    // VE is compared in lower case with the stop word "ve", yet the surviving tokens keep their
    // capitals.
    QTest::newRow("stop words by turkish case")
        << "Ali VE Veli" << true << QStringList{"ve"} << QStringList{"Ali", "Veli"};
    QTest::newRow("punctuation only") << "?!. ," << true << none << QStringList();
}

void TestNormaliser::tokens()
{
    QFETCH(QString, input);
    QFETCH(bool, numbers);
    QFETCH(QStringList, stopWords);
    QFETCH(QStringList, expected);
    const QSet<QString> sw(stopWords.begin(), stopWords.end());
    QCOMPARE(word_token(input, numbers, sw), expected);
    // cleanStopWords takes neither setting, so it is compared with word_token just on rows that
    // keep digits and pass no stop words.
    if (numbers && stopWords.isEmpty())
        QCOMPARE(cleanStopWords(input), expected);
}

void TestNormaliser::stems_data()
{
    // Snowball's Turkish stems, on which the knowledge base's keywords are written.
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("plural") << "Değişkenler" << QStringList{"değişken"};
    // PRINT must come out as "print", so stemming relies on convertToLowercase and not on the
    // Turkish rule, which gives "prınt".
    QTest::newRow("keyword kept") << "PRINT nasıl" << QStringList{"print", "nasıl"};
    QTest::newRow("lists") << "listeler listeyi" << QStringList{"liste", "liste"};
    QTest::newRow("loops") << "DÖNGÜLER" << QStringList{"döngü"};
    // Stems of one or two letters are not used; the word stays whole.
    QTest::newRow("too short a stem")
        << "hata hatalar kimsin ve" << QStringList{"hata", "hata", "kimsin", "ve"};
}

void TestNormaliser::stems()
{
    QFETCH(QString, sentence);
    QFETCH(QStringList, expected);
    QCOMPARE(wordPreprocessing(sentence), expected);
}

// The question mark hides the ending from the stemmer: "döngüler?" stays as it is, while the bare
// word in stems_data becomes "döngü".
void TestNormaliser::sentenceStems()
{
    // Not tokenised: punctuation stays attached, blanks stay where they were.
    QCOMPARE(sentencePreprocessing(QStringLiteral("Listeler  döngüler?")),
             QStringLiteral("liste  döngüler?"));
}

// Runs the tests without creating an application object. The .moc include below is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestNormaliser)
#include "tst_normaliser.moc"
