/*
 * Checks the emoticon and face tables and the three functions that use them: replacing emoticons
 * in a text, deciding whether a text holds nothing but emoticons, and naming a single one. Table
 * order is the common thread, since an emoticon that comes earlier can consume part of a longer
 * one. The table tests therefore pin the order and its known losers, and the data rows show the
 * effects on real text.
 */
#include "chatbot/replace_emoji.h"

#include <QSet>
#include <QtTest>

using namespace kelva::chatbot;

namespace {

// Emoji above U+FFFF take two UTF-16 units, which one QChar cannot hold, so the string is built
// from the full code point.
QString cp(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// The emoticons that always lose to an earlier, shorter emoticon inside them.
const QSet<QString> &neverWhole()
{
    // orderRule compares this set for equality, so a new emoticon or a changed order that adds or
    // frees a loser needs an edit here. For example, "0:)" loses because ":)" is replaced first
    // and the "0" is left over.
    static const QSet<QString> set{"0:)",  "0:-)",  "0:3",  "O:-)", "3:)",  "3:-)", "}:)", "}:-)",
                                   ":-||", "o/\\o", "|;-)", "D:<",  "\\o/", ">:(",  ">:)", ">:-)",
                                   ">:/",  ">:O",   ">:P",  ">:[",  ">:\\", ">;)"};
    return set;
}

} // namespace

class TestEmoticons : public QObject
{
    Q_OBJECT

private slots:
    void tablesAreWhole();
    void orderRule();
    void replaceToEmoji_data();
    void replaceToEmoji();
    void areAllEmojis_data();
    void areAllEmojis();
    void getEmojiText_data();
    void getEmojiText();
};

void TestEmoticons::tablesAreWhole()
{
    const auto &emoticons = translation_emoticons();
    const auto &faces = onlyIcon();
    QCOMPARE(int(emoticons.size()), 146);
    QCOMPARE(int(faces.size()), 82);

    QSet<QString> keys;
    QHash<QString, QString> faceNames;
    for (const FaceEntry &f : faces) {
        // Counted in code points, because size() would give 2 for an emoji stored as a surrogate
        // pair.
        QCOMPARE(f.emoji.toUcs4().size(), 1);
        QVERIFY2(!faceNames.contains(f.emoji), qPrintable(f.name));
        faceNames.insert(f.emoji, f.name);
    }
    QSet<QString> missingFromFaces;
    QHash<QString, QString> nameOfEmoji;
    for (const EmoticonEntry &e : emoticons) {
        QVERIFY2(!keys.contains(e.emoticon), qPrintable(e.emoticon));
        keys.insert(e.emoticon);
        QCOMPARE(e.emoji.toUcs4().size(), 1);
        QVERIFY2(!e.name.isEmpty(), qPrintable(e.emoticon));
        // One emoji, one name, in both tables.
        QCOMPARE(nameOfEmoji.value(e.emoji, e.name), e.name);
        nameOfEmoji.insert(e.emoji, e.name);
        if (faceNames.contains(e.emoji))
            QCOMPARE(faceNames.value(e.emoji), e.name);
        else
            missingFromFaces.insert(e.emoji);
    }
    // These emoji have an emoticon but no face entry. That is why getEmojiText names "</3" as
    // broken_heart yet has no name for the emoji U+1F494 itself.
    const QSet<QString> expectedMissing{cp(0x1F44B), cp(0x1F494), cp(0x1F497), cp(0x1F608),
                                        cp(0x1F63C), cp(0x1F63D), cp(0x1F645), cp(0x1F646)};
    QCOMPARE(missingFromFaces, expectedMissing);
}

void TestEmoticons::orderRule()
{
    // First every emoticon without ">", by emoji and then by text; then those with ">",
    // by text alone. Code-point order, which UTF-32 comparison gives.
    const auto &table = translation_emoticons();
    bool inArrowRun = false;
    for (size_t i = 0; i < table.size(); ++i) {
        const EmoticonEntry &e = table[i];
        const bool arrow = e.emoticon.contains(QLatin1Char('>'));
        // Once an emoticon with ">" has been seen, each later one must have it too, which keeps
        // the two runs from mixing.
        QVERIFY2(!inArrowRun || arrow, qPrintable(e.emoticon));
        inArrowRun = arrow;
        if (i == 0)
            continue;
        const EmoticonEntry &prev = table[i - 1];
        // At the border between the runs the two neighbours are sorted by different keys, so they
        // are not compared.
        if (prev.emoticon.contains(QLatin1Char('>')) != arrow)
            continue;
        // Outside the ">" run the emoji leads the key, so entries for U+1F603 come before those
        // for U+1F604 whatever their text. The strict comparison below also rejects equal
        // neighbours.
        const auto key = [arrow](const EmoticonEntry &x) {
            return arrow ? x.emoticon.toUcs4()
                         : x.emoji.toUcs4() + QVector<uint>{0} + x.emoticon.toUcs4();
        };
        QVERIFY2(key(prev) < key(e), qPrintable(prev.emoticon + " / " + e.emoticon));
    }
    // Without this check a table with no ">" emoticons at all would pass the loop.
    QVERIFY(inArrowRun);

    // The order decides overlaps: exactly the listed emoticons never become their own emoji.
    QSet<QString> lost;
    for (const EmoticonEntry &e : table) {
        // The full qualification is needed because the test slot of the same name hides the
        // function inside this class.
        if (kelva::chatbot::replaceToEmoji(e.emoticon) != e.emoji)
            lost.insert(e.emoticon);
    }
    QCOMPARE(lost, neverWhole());
}

void TestEmoticons::replaceToEmoji_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("smile in a sentence") << "Merhaba :)"
                                         << "Merhaba " + cp(0x1F604);
    // ":-))" stands for U+1F603 and ":-)" for U+1F604, so ordering by emoji puts the longer one
    // first. In ":-)))" it takes four characters and leaves one parenthesis.
    QTest::newRow("longer first") << ":-))" << cp(0x1F603);
    QTest::newRow("broken before whole heart") << "</3 <3" << cp(0x1F494) + " " + cp(0x1F497);
    QTest::newRow("halo loses") << "0:)"
                                << "0" + cp(0x1F604);
    QTest::newRow("horns lose") << ">:)"
                                << ">" + cp(0x1F604);
    QTest::newRow("no word boundaries") << "Windows XP"
                                        << "Windows " + cp(0x1F61C);
    QTest::newRow("inside a product") << "(2*8)"
                                      << "(2*" + cp(0x1F604);
    QTest::newRow("inside a word") << "a:b"
                                   << "a" + cp(0x1F61C);
    QTest::newRow("inside a path") << "C:/Kodlar"
                                   << "C" + cp(0x1F621) + "Kodlar";
    QTest::newRow("extra paren") << ":-)))" << cp(0x1F603) + ")";
    QTest::newRow("extra D") << "xDD" << cp(0x1F601) + "D";
    QTest::newRow("emoji kept") << cp(0x1F600) + " :)" << cp(0x1F600) + " " + cp(0x1F604);
    QTest::newRow("plain text") << "print(x)"
                                << "print(x)";
}

void TestEmoticons::replaceToEmoji()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(kelva::chatbot::replaceToEmoji(input), expected);
}

// Emoticons are taken out in table order and the text passes if nothing is left. From "::)(" the
// removal of ":)" leaves ":(", whose turn is still to come. From "<:)3" it leaves "<3", whose turn
// has passed, so the answer is false. Blanks are ignored, but tabs and line breaks are not.
void TestEmoticons::areAllEmojis_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("expected");
    QTest::newRow("join then later entry") << "::)(" << true;
    QTest::newRow("join then earlier entry") << "<:)3" << false;
    QTest::newRow("two with blank") << ":) :(" << true;
    QTest::newRow("two without blank") << ":):(" << true;
    QTest::newRow("blank inside") << "x D" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blanks") << "   " << true;
    QTest::newRow("emoji") << cp(0x1F600) << false;
    QTest::newRow("smile and emoji") << ":)" + cp(0x1F600) << false;
    QTest::newRow("smile and line break") << ":)\n" << false;
    QTest::newRow("tab inside") << ":\t)" << false;
    QTest::newRow("xDD") << "xDD" << false;
    QTest::newRow("word") << "ok" << false;
    QTest::newRow("halo") << "0:)" << false;
}

void TestEmoticons::areAllEmojis()
{
    QFETCH(QString, input);
    QFETCH(bool, expected);
    QCOMPARE(kelva::chatbot::areAllEmojis(input), expected);
}

// The whole text, blanks aside, must be one emoticon or one face emoji: ": )" has a name, "hi :)"
// has none. Case counts, so "XD" is known and "xd" is not.
void TestEmoticons::getEmojiText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected"); // null: none
    QTest::newRow(":)") << ":)"
                        << "grinning_face_with_smiling_eyes";
    QTest::newRow(":-)") << ":-)"
                         << "grinning_face_with_smiling_eyes";
    QTest::newRow("blank inside") << ": )"
                                  << "grinning_face_with_smiling_eyes";
    QTest::newRow("face emoji") << cp(0x1F600) << "grinning_face";
    QTest::newRow("thinking") << cp(0x1F914) << "thinking_face";
    QTest::newRow("broken heart emoticon") << "</3"
                                           << "broken_heart";
    QTest::newRow("XD") << "XD"
                        << "beaming_face_with_smiling_eyes";
    QTest::newRow("beaming emoji") << cp(0x1F601) << "beaming_face_with_smiling_eyes";
    QTest::newRow("xd") << "xd" << QString();
    QTest::newRow("broken heart emoji") << cp(0x1F494) << QString();
    QTest::newRow("waving hand emoji") << cp(0x1F44B) << QString();
    QTest::newRow("longer text") << "hi :)" << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestEmoticons::getEmojiText()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    const auto name = kelva::chatbot::getEmojiText(input);
    QCOMPARE(name.has_value(), !expected.isNull());
    if (name)
        QCOMPARE(*name, expected);
}

QTEST_APPLESS_MAIN(TestEmoticons)
#include "tst_emoticons.moc"
