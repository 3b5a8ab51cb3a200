/*
 * Pins down the text functions behind an exam: countdown, duration, file names, question page,
 * cleaned question HTML and media paths. Most tests are tables, where a _data method fills rows
 * and the method of the same name runs once for each row. The functions are called directly with
 * fixed input, so no window, portal or clock is involved. The question page test is written out
 * instead, because its expected text is put together from the policy function's own result.
 */
#include "exam/examtext.h"
#include "exam/questionhtml.h"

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
    void questionPageNumbersAndPolicy();
    void sanitizedQuestion_data();
    void sanitizedQuestion();
    void mediaPathRefusesSteps_data();
    void mediaPathRefusesSteps();
};

void TestExamText::countdownText_data()
{
    QTest::addColumn<int>("secs");
    QTest::addColumn<QString>("text");
    QTest::newRow("40 minutes") << 2400 << "00:40:00";
    QTest::newRow("just under an hour") << 3599 << "00:59:59";
    QTest::newRow("hour minute second") << 3661 << "01:01:01";
    QTest::newRow("two hours") << 7200 << "02:00:00";
    // Hours are not wrapped into days, and two digits are a minimum width: 360000 / 3600 gives
    // 100.
    QTest::newRow("hundred hours") << 360000 << "100:00:00";
    QTest::newRow("zero") << 0 << "00:00:00";
    // Division rounds down, so -1 second is -1 hour plus 3599 seconds, which reads 59:59. Rounding
    // towards zero would give a different text.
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
    // A fraction counts as no duration at all; it is not cut to 2.
    QTest::newRow("fraction") << QByteArray(R"({"exam_time": 2.5})") << -1;
    QTest::newRow("words") << QByteArray(R"({"exam_time": "kırk"})") << -1;
    QTest::newRow("missing") << QByteArray(R"({})") << -1;
}

void TestExamText::examMinutesFromRecord()
{
    QFETCH(QByteArray, record);
    QFETCH(int, minutes);
    const std::optional<int> got = examMinutes(QJsonDocument::fromJson(record).object());
    // An empty optional becomes -1 here, the mark the table uses for no duration.
    QCOMPARE(got.value_or(-1), minutes);
}

void TestExamText::logAndAnswerNames_data()
{
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<QString>("logName");
    QTest::addColumn<QString>("answerName");
    // The log name carries milliseconds, 7 padded to 007, while the answer name stops at seconds.
    QTest::newRow("plain") << "Sınav 1"
                           << "Sınav 1-2024_02_01-09_05_03.007.json"
                           << "Sınav 1_2024-02-01 09-05-03.py";
    // The answer name keeps what stands before the first dot, so v2 and final are lost there; the
    // log name keeps the whole lesson.
    QTest::newRow("dot keeps the first piece") << "Döngüler.v2.final"
                                               << "Döngüler.v2.final-2024_02_01-09_05_03.007.json"
                                               << "Döngüler_2024-02-01 09-05-03.py";
    // A colon turns into a dash in the answer name and stays in the log name.
    QTest::newRow("colon") << "Ders: Fonksiyonlar"
                           << "Ders: Fonksiyonlar-2024_02_01-09_05_03.007.json"
                           << "Ders- Fonksiyonlar_2024-02-01 09-05-03.py";
    QTest::newRow("control characters removed") << "Dön\ngü\tler\x7f"
                                                << "Döngüler-2024_02_01-09_05_03.007.json"
                                                << "Döngüler_2024-02-01 09-05-03.py";
    // Slashes and backslashes become underscores in the log name. The answer name is cut at the
    // first dot, which is the very first character here, so nothing of the lesson remains before
    // the underscore.
    QTest::newRow("separators stay in the folder") << "../../etc\\x"
                                                   << ".._.._etc_x-2024_02_01-09_05_03.007.json"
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
    // A slash in either name would lead out of the folder it is joined to, so this is checked for
    // each lesson apart from the exact text.
    QVERIFY(!examLogFileName(lesson, at).contains('/'));
    QVERIFY(!answerFileName(lesson, at).contains('/'));
}

void TestExamText::questionPageNumbersAndPolicy()
{
    // The template has the placeholder metin once and images twice, once inside a script, plus a
    // script tag in capitals to show that the nonce is added whatever the case.
    const QString templ =
        QStringLiteral("<!DOCTYPE html><html><head><script src=\"q.js\"></script></head>"
                       "<div>metin</div><p>images</p><SCRIPT>var images;</SCRIPT>");

    // No images: the word goes everywhere, the red heading leads the question, the
    // template's scripts carry the nonce and the policy stands first in the head.
    const QString plain =
        questionPage(templ, {}, QStringLiteral("Topla"), QString(), QStringLiteral("N1"));
    // The policy comes from the same function the page uses, so this comparison proves its place
    // and escaping; its content is checked at the end of the test.
    QCOMPARE(
        plain,
        QStringLiteral(
            "<!DOCTYPE html><html><head><meta http-equiv=\"Content-Security-Policy\" content=\"")
            + questionPagePolicy(QStringLiteral("N1"), 0, QString()).toHtmlEscaped()
            + QStringLiteral("\"><script nonce=\"N1\" src=\"q.js\"></script></head>"
                             "<div><b style=\"color:red\">Soru: </b>Topla</div><p></p>"
                             "<script nonce=\"N1\">var ;</SCRIPT>"));

    // Two images numbered from 0; the question keeps its formatting and its own "images"
    // and "metin", as does Base64 data that happens to spell "metin"; the script goes.
    const QList<QByteArray> images{"data:image/png;base64,AAmetinA=",
                                   "data:image/png;base64,\"><x>"};
    // This template has no head, so the policy goes to the very front. Inserted text must not be
    // searched again for placeholders, or the question's own words and the Base64 data would be
    // replaced too.
    const QString page =
        questionPage(QStringLiteral("metin|images"), images,
                     QStringLiteral("<b>Topla</b><script>alert(1)</script> images metin\nson"),
                     QStringLiteral("https://okul.example:8443"), QStringLiteral("N2"));
    const QString policy =
        questionPagePolicy(QStringLiteral("N2"), 2, QStringLiteral("https://okul.example:8443"));
    QCOMPARE(
        page,
        QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"")
            + policy.toHtmlEscaped()
            + QStringLiteral(
                "\"><b style=\"color:red\">Soru: </b><b>Topla</b> images metin\nson|"
                "<img id=\"img0\" src=\"data:image/png;base64,AAmetinA=\" onclick='func_img0()'/>"
                "<img id=\"img1\" src=\"data:image/png;base64,&quot;&gt;&lt;x&gt;\" "
                "onclick='func_img1()'/>"));
    // Scripts only with the nonce or as the two image handlers; pictures only inline or
    // from the portal; nothing else loads.
    QVERIFY(
        policy.startsWith("default-src 'none'; script-src 'nonce-N2' 'unsafe-hashes' 'sha256-"));
    // One hash for each image handler: the page above has two images, and the policy was asked for
    // two.
    QCOMPARE(policy.count("'sha256-"), 2);
    QVERIFY(policy.contains(QStringLiteral("img-src data: https://okul.example:8443;")));
    QVERIFY(!policy.contains("script-src 'unsafe-inline'"));
}

void TestExamText::sanitizedQuestion_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");
    const QString media = QStringLiteral("https://okul/api/v1/user/student/media/");

    QTest::newRow("formatting kept")
        << "<p>İki <b>sayıyı</b> <i>topla</i>, <u>yaz</u><br>sonra <code>print()</code></p>"
        << "<p>İki <b>sayıyı</b> <i>topla</i>, <u>yaz</u><br>sonra <code>print()</code></p>";
    // Attribute values written without quotes come out quoted, so border=1 becomes border="1".
    QTest::newRow("lists, tables and pre")
        << "<ol start=\"3\"><li>bir</li></ol><table border=1><tr><td "
           "colspan=2>x</td></tr></table><pre>a  b</pre>"
        << "<ol start=\"3\"><li>bir</li></ol><table border=\"1\"><tr><td "
           "colspan=\"2\">x</td></tr></table><pre>a  b</pre>";
    // The </b> inside the script's string does not end the script, and the last script, never
    // closed, takes everything up to the end.
    QTest::newRow("script and style go with their content")
        << "a<script>alert('</b>')</script>b<STYLE>body{}</STYLE>c<script src=x>"
        << "abc";
    QTest::newRow("event attributes dropped")
        << "<img src=\"data:image/png;base64,AAAA\" onerror=\"alert(1)\" OnLoad=x alt='r'>"
        << "<img src=\"data:image/png;base64,AAAA\" alt=\"r\">";
    QTest::newRow("links lose their address, keep their text")
        << "<a href=\"javascript:alert(1)\">tık</a> <a href=\"https://x\" onclick=\"y\">da</a>"
        << "<a>tık</a> <a>da</a>";
    // Of five pictures one survives. Starting with the media address is not enough: the last two
    // do, but their plain or percent-encoded parent steps would leave that folder.
    QTest::newRow("pictures only inline or from the portal")
        << "<img src=\"https://evil/x.png\"><img src=\"javascript:alert(1)\"><img src=\"" + media
               + "a.png\"><img src=\"" + media + "../file/remove/x\"><img src=\"" + media
               + "%2e%2e/x\">"
        << "<img src=\"" + media + "a.png\">";
    // Entities are decoded before the scheme is judged: &#x61; is "a" and &#100; is "d". The
    // second address is then a data one, but holds HTML and not a picture, so it goes as well.
    QTest::newRow("entity-hidden scheme in a picture")
        << "<img src=\"jav&#x61;script:alert(1)\"><img "
           "src=\"&#100;ata:text/html;base64,PHNjcmlwdD4=\">"
        << "";
    // These elements take their content with them, unlike the unknown tag two rows further down,
    // whose text is kept.
    QTest::newRow("forms, frames and objects go")
        << "<form action=x><input value=a><button>b</button></form><iframe "
           "src=x>c</iframe><object>d</object>e"
        << "e";
    // In CSS \72 is the letter r, so the last style spells url( in disguise and is dropped like
    // the plain one.
    QTest::newRow("styles that load anything dropped")
        << "<span style=\"color:red\">a</span><span style=\"background:url(https://x)\">b</span>"
           "<div style=\"background:u\\72l(x)\">c</div>"
        << "<span style=\"color:red\">a</span><span>b</span><div>c</div>";
    // A < followed by a space starts no tag and is escaped as text. Entities already present stay
    // as they are and are not escaped twice.
    QTest::newRow("unknown tags go, text stays, text re-escaped")
        << "<blink>yanıp</blink> 3 < 4 && 5 > 4 &lt;b&gt; &copy;"
        << "yanıp 3 &lt; 4 &amp;&amp; 5 &gt; 4 &lt;b&gt; &copy;";
    QTest::newRow("comments and declarations dropped")
        << "a<!-- <script>x</script> -->b<!x>c<?php?>d"
        << "abcd";
    // </b> arrives while <i> is still open, so <i> is closed first and its own closer later finds
    // nothing to close. At the end of the text the open table elements are closed from the inside
    // out.
    QTest::newRow("open elements closed, stray closers dropped")
        << "<b><i>kalın</b> düz</i></div><table><tr><td>x"
        << "<b><i>kalın</i></b> düz<table><tr><td>x</td></tr></table>";
    // The > inside the quoted value does not end the tag; the value is written back with its
    // special characters escaped.
    QTest::newRow("quotes in attributes cannot break out")
        << "<span title='a\"><script>alert(1)</script>'>x</span>"
        << "<span title=\"a&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\">x</span>";
    QTest::newRow("unfinished tag takes the rest") << "ok<img src=x onerror=alert(1)"
                                                   << "ok";
    // </s> and </p> match nothing open and vanish without closing <u>. Then </u>, </i> and </b>
    // close in order, which leaves the final </i> without a partner.
    QTest::newRow("stray closers between open elements")
        << "<b><i><u>x</s></p></s></u>y</i>z</b></i>"
        << "<b><i><u>x</u>y</i>z</b>";
    // Refused whole, measured in UTF-8: the Turkish letters count twice.
    const QString refused = "<p>" + questionTooLargeText() + "</p>";
    QTest::newRow("a question over 4 MB") << QString(MaxQuestionBytes + 1, 'a') << refused;
    // This letter takes two bytes in UTF-8, so half the limit plus one character is already too
    // much, although the character count is far below it.
    QTest::newRow("over 4 MB in Turkish letters")
        << QString(MaxQuestionBytes / 2 + 1, QChar(0x015F)) << refused;
    // The three characters of <b> fill the text up to the limit, which is still accepted. The
    // added </b> makes the result longer than the limit, so only the input is measured.
    QTest::newRow("4 MB exactly") << "<b>" + QString(MaxQuestionBytes - 3, 'a')
                                  << "<b>" + QString(MaxQuestionBytes - 3, 'a') + "</b>";
}

void TestExamText::sanitizedQuestion()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(sanitizeQuestionHtml(html, QStringLiteral("https://okul/api/v1/user/student/media/")),
             expected);
}

void TestExamText::mediaPathRefusesSteps_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path"); // empty: refused
    const QString base = QStringLiteral("/api/v1/user/student/media/");
    // The space stays a space; the name is not percent-encoded at this point.
    QTest::newRow("appended as it is") << "soru 1.png" << base + "soru 1.png";
    QTest::newRow("a folder in the name") << "2024/soru.png" << base + "2024/soru.png";
    // Dots are refused as a whole path step, not as part of a longer name.
    QTest::newRow("dots inside a name are fine") << "a..b.png" << base + "a..b.png";
    QTest::newRow("parent steps") << "../../user/file/remove/x.py"
                                  << "";
    // %2e and %2E both decode to a dot, so the steps are judged in decoded form.
    QTest::newRow("encoded parent steps") << "%2e%2e/%2E%2E/x"
                                          << "";
    // A backslash counts as a separator too, which makes the part before it a parent step.
    QTest::newRow("backslash steps") << "..\\x"
                                     << "";
    QTest::newRow("current folder") << "."
                                    << "";
    QTest::newRow("control character") << "a\nb.png"
                                       << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestExamText::mediaPathRefusesSteps()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    // A refusal is an empty optional, shown here as the empty string of the table.
    QCOMPARE(mediaPath(name).value_or(QString()), path);
}

QTEST_GUILESS_MAIN(TestExamText)
#include "tst_examtext.moc"
