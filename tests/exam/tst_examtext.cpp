#include "exam/examtext.h"

#include <QJsonDocument>
#include <QtTest>

using namespace kelva::exam;

class TestExamText : public QObject
{
    Q_OBJECT

private slots:
    void countdownText_data();
    void countdownText();
    void examMinutesFromRecord_data();
    void examMinutesFromRecord();
    void logAndAnswerNames_data();
    void logAndAnswerNames();
    void boxFolderByLocale_data();
    void boxFolderByLocale();
    void questionPageNumbersAndEscapes();
    void mediaPathStaysOneSegment();
};

void TestExamText::countdownText_data()
{
    QTest::addColumn<int>("secs");
    QTest::addColumn<QString>("text");
    QTest::newRow("40 minutes") << 2400 << "00:40:00";
    QTest::newRow("just under an hour") << 3599 << "00:59:59";
    QTest::newRow("hour minute second") << 3661 << "01:01:01";
    QTest::newRow("two hours") << 7200 << "02:00:00";
    QTest::newRow("hundred hours") << 360000 << "100:00:00";
    QTest::newRow("zero") << 0 << "00:00:00";
    QTest::newRow("one below zero") << -1 << "-1:59:59";
}

void TestExamText::countdownText()
{
    QFETCH(int, secs);
    QFETCH(QString, text);
    QCOMPARE(secs_to_minsec(secs), text);
}

void TestExamText::examMinutesFromRecord_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("minutes"); // -1: no duration
    QTest::newRow("number") << QByteArray(R"({"exam_time": 40})") << 40;
    QTest::newRow("digits in text") << QByteArray(R"({"exam_time": " 120 "})") << 120;
    QTest::newRow("fraction") << QByteArray(R"({"exam_time": 2.5})") << -1;
    QTest::newRow("words") << QByteArray(R"({"exam_time": "kırk"})") << -1;
    QTest::newRow("missing") << QByteArray(R"({})") << -1;
}

void TestExamText::examMinutesFromRecord()
{
    QFETCH(QByteArray, record);
    QFETCH(int, minutes);
    const std::optional<int> got = examMinutes(QJsonDocument::fromJson(record).object());
    QCOMPARE(got.value_or(-1), minutes);
}

void TestExamText::logAndAnswerNames_data()
{
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<QString>("logName");
    QTest::addColumn<QString>("answerName");
    QTest::newRow("plain") << "Sınav 1" << "Sınav 1-2024_02_01-09_05_03.007.json"
                           << "Sınav 1_2024-02-01 09-05-03.py";
    QTest::newRow("dot keeps the first piece") << "Döngüler.v2.final" << "Döngüler.v2.final-2024_02_01-09_05_03.007.json"
                                               << "Döngüler_2024-02-01 09-05-03.py";
    QTest::newRow("colon") << "Ders: Fonksiyonlar" << "Ders: Fonksiyonlar-2024_02_01-09_05_03.007.json"
                           << "Ders- Fonksiyonlar_2024-02-01 09-05-03.py";
    QTest::newRow("separators stay in the folder") << "../../etc\\x" << ".._.._etc_x-2024_02_01-09_05_03.007.json"
                                                   << "_2024-02-01 09-05-03.py";
}

void TestExamText::logAndAnswerNames()
{
    QFETCH(QString, lesson);
    QFETCH(QString, logName);
    QFETCH(QString, answerName);
    const QDateTime at(QDate(2024, 2, 1), QTime(9, 5, 3, 7));
    QCOMPARE(examLogFileName(lesson, at), logName);
    QCOMPARE(answerFileName(lesson, at), answerName);
    QVERIFY(!examLogFileName(lesson, at).contains('/'));
    QVERIFY(!answerFileName(lesson, at).contains('/'));
}

void TestExamText::boxFolderByLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("folder");
    QTest::newRow("Turkish UTF-8") << "tr_TR.UTF-8" << "/home/ali/Belgeler/KelvaKutu/";
    QTest::newRow("Turkish other encoding") << "tr_TR.ISO-8859-9" << "/home/ali/Belgeler/KelvaKutu/";
    QTest::newRow("Turkish bare") << "tr_TR" << "/home/ali/Belgeler/KelvaKutu/";
    QTest::newRow("English") << "en_US.UTF-8" << "/home/ali/Documents/KelvaKutu/";
    QTest::newRow("C locale") << "C" << "/home/ali/Documents/KelvaKutu/";
    QTest::newRow("none") << "" << "/home/ali/Documents/KelvaKutu/";
}

void TestExamText::boxFolderByLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, folder);
    QCOMPARE(boxFolder(locale, QStringLiteral("/home/ali")), folder);
}

void TestExamText::questionPageNumbersAndEscapes()
{
    const QString templ = QStringLiteral("<div>metin</div><p>images</p><script>var images;</script>");

    // No images: the word goes everywhere, the red heading leads the question.
    QCOMPARE(questionPage(templ, {}, QStringLiteral("Topla")),
             QStringLiteral("<div><b style=\"color:red\">Soru: </b>Topla</div><p></p><script>var ;</script>"));

    // Two images numbered from 0; the question is text: its markup is escaped and its own
    // "images" and "metin" stay, as does Base64 data that happens to spell "metin".
    const QList<QByteArray> images{"data:image/png;base64,AAmetinA=", "data:image/png;base64,\"><x>"};
    const QString page = questionPage(QStringLiteral("metin|images"), images,
                                      QStringLiteral("<script>alert(1)</script> images metin\nson"));
    QCOMPARE(page,
             QStringLiteral("<b style=\"color:red\">Soru: </b>&lt;script&gt;alert(1)&lt;/script&gt; images metin<br>son|"
                            "<img id=\"img0\" src=\"data:image/png;base64,AAmetinA=\" onclick='func_img0()'/>"
                            "<img id=\"img1\" src=\"data:image/png;base64,&quot;&gt;&lt;x&gt;\" onclick='func_img1()'/>"));
}

void TestExamText::mediaPathStaysOneSegment()
{
    QCOMPARE(mediaPath(QStringLiteral("soru 1.png")).value_or(QString()),
             QStringLiteral("/api/v1/user/student/media/soru%201.png"));
    QCOMPARE(mediaPath(QStringLiteral("../../user/file/delete")).value_or(QString()),
             QStringLiteral("/api/v1/user/student/media/..%2F..%2Fuser%2Ffile%2Fdelete"));
    QVERIFY(!mediaPath(QStringLiteral("..")));
    QVERIFY(!mediaPath(QString()));
}

QTEST_GUILESS_MAIN(TestExamText)
#include "tst_examtext.moc"
