/*
 * Checks the chat log: how an exchange is turned into ASCII lines with a time stamp, and how the
 * writer copes with an emptied file, a lost folder or a path it cannot open. Each test and each
 * data row gets a new program folder and a fixed clock, so the file can be compared byte for byte.
 */
#include "chatpanel/chatlog.h"

#include "support/testenv.h"

#include <QFile>
#include <QtTest>

using namespace kelva::chatpanel;

class TestChatLog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void deEmojify_data();
    void deEmojify();
    void lines_data();
    void lines();
    void appendsAfterTruncation();
    void missingLogFolderIsMade();
    void unwritableLogDoesNotStopTheChat();

private:
    std::unique_ptr<kelva::test::ProgramFolder> m_folder;
};

void TestChatLog::init()
{
    m_folder = std::make_unique<kelva::test::ProgramFolder>(false);
    // The clock is pinned to 9:05:03 and 45 ms, which the log must pad to "09:05:03:045".
    setChatLogClock([] { return QDateTime(QDate(2024, 5, 6), QTime(9, 5, 3, 45)); });
}

void TestChatLog::cleanup()
{
    // The clock is set through a free function, not held by this object, so the fixed time would
    // otherwise outlast the test.
    setChatLogClock({});
    m_folder.reset();
}

// ASCII passes untouched, control characters included, and Turkish letters fold to their plain
// form. The accent and the emoji become their Unicode names in brackets; the "e" before the accent
// stays on its own and is not joined with it.
void TestChatLog::deEmojify_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii with controls") << "a\tb\n{0} %s"
                                         << "a\tb\n{0} %s";
    QTest::newRow("Turkish") << "Öğrenci şİı"
                             << "Ogrenci sIi";
    QTest::newRow("combining accent") << QString("e") + QChar(0x301) << "e[COMBINING ACUTE ACCENT]";
    QTest::newRow("private use plane") << QString::fromUcs4(U"\U000F0000", 1) << "[x]";
    // One token for a character outside the basic plane, never two halves.
    QTest::newRow("emoji") << QString::fromUtf8("😊") << "[SMILING FACE WITH SMILING EYES]";
}

void TestChatLog::deEmojify()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(kelva::chatpanel::deEmojify(text), expected);
}

// A learner's text gets a full stop added, the robot's does not. An empty learner text writes no
// line, an empty robot text still writes its prefix. In "a\nb" the stamp comes once and the full
// stop follows the b.
void TestChatLog::lines_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("robot");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray stamp = "DEBUG:root: 2024-05-06 09:05:03:045 -> ";
    QTest::newRow("exchange") << "merhaba"
                              << "Nasıl yardımcı olabilirim?"
                              << stamp + "Kullanici: merhaba.\n" + stamp
                                     + "Ro-Bot   : Nasil yardimci olabilirim?\n";
    QTest::newRow("robot alone") << ""
                                 << "Selam" << stamp + "Ro-Bot   : Selam\n";
    QTest::newRow("empty robot text") << ""
                                      << "" << stamp + "Ro-Bot   : \n";
    QTest::newRow("line break continues unprefixed")
        << "a\nb"
        << "c" << stamp + "Kullanici: a\nb.\n" + stamp + "Ro-Bot   : c\n";
}

void TestChatLog::lines()
{
    QFETCH(QString, user);
    QFETCH(QString, robot);
    QFETCH(QByteArray, expected);
    log_mesaj_ekle(user, robot);
    QCOMPARE(m_folder->read("Log/chat.log"), expected);
}

void TestChatLog::appendsAfterTruncation()
{
    log_mesaj_ekle("a", "b");
    log_mesaj_ekle("", "c");
    QCOMPARE(m_folder->read("Log/chat.log").count('\n'), 3);
    QVERIFY(QFile::resize(chatLogPath(), 0)); // the settings dialog empties the log
    log_mesaj_ekle("", "d");
    // A writer that went on at its old position would leave zero bytes before the text, and the
    // file would not start with the prefix.
    QVERIFY(m_folder->read("Log/chat.log").startsWith("DEBUG:root: "));
}

void TestChatLog::missingLogFolderIsMade()
{
    QVERIFY(QDir(m_folder->file("Log")).removeRecursively());
    // The folder went after the setup, so the write itself has to create it again.
    log_mesaj_ekle("", "x");
    QVERIFY(QFile::exists(chatLogPath()));
}

void TestChatLog::unwritableLogDoesNotStopTheChat()
{
    // A folder where the file should be: it cannot be opened, not even by root.
    QVERIFY(QDir().mkpath(chatLogPath()));
    log_mesaj_ekle("", "x");
    // The second call shows that a failed write leaves the logger usable.
    log_mesaj_ekle("", "y");
    QVERIFY(QFileInfo(chatLogPath()).isDir());
}

QTEST_GUILESS_MAIN(TestChatLog)
#include "tst_chatlog.moc"
