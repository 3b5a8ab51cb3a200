/*
 * Writes each row's bytes to a real file in a temporary folder and compares what readEmojiFile
 * returns, order included. Together the rows fix the format: one hexadecimal code point per line,
 * with an empty line ending the list.
 */
#include "chatpanel/emojilist.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kelva::chatpanel;

class TestEmojiList : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void missingFileGivesNothing();
};

void TestEmojiList::reading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("emoji");
    QTest::newRow("plain") << QByteArray("1F600\n1F601\n") << QStringList{"😀", "😁"};
    QTest::newRow("crlf lower case blanks")
        << QByteArray("  1f600 \r\n1F601\r\n") << QStringList{"😀", "😁"};
    QTest::newRow("duplicate keeps first place")
        << QByteArray("1F601\n1F600\n1F601\n1F602\n") << QStringList{"😁", "😀", "😂"};
    // The end mark comes before any entry, so 1F600 is not reached.
    QTest::newRow("empty first line") << QByteArray("\n1F600\n") << QStringList{};
    QTest::newRow("empty line ends") << QByteArray("1F600\n\n1F601\n") << QStringList{"😀"};
    // D800 is a surrogate and 110000 lies one past the last code point, 10FFFF; reading still goes
    // on to 1F600.
    QTest::newRow("bad lines skipped")
        << QByteArray("zz\nD800\n110000\n1F600\n") << QStringList{"😀"};
    QTest::newRow("no final line break") << QByteArray("1F600") << QStringList{"😀"};
}

void TestEmojiList::reading()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, emoji);
    QTemporaryDir dir;
    QFile out(dir.filePath("emoji.txt"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    // Closing flushes the buffer, so reading by name finds all the bytes.
    out.close();
    QCOMPARE(readEmojiFile(out.fileName()), emoji);
}

void TestEmojiList::missingFileGivesNothing()
{
    QVERIFY(readEmojiFile(QStringLiteral("/nonexistent/emoji.txt")).isEmpty());
}

QTEST_GUILESS_MAIN(TestEmojiList)
#include "tst_emojilist.moc"
