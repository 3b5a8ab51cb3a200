/*
 * Checks the text helpers behind the chat balloons: filling a template's placeholders, the light
 * and the full HTML escape, wrapping emoji in a colour font and counting letters. The table-driven
 * checks are pairs of slots, where the _data slot lists the rows and its partner runs once for
 * each. The helpers are called directly, without a panel.
 */
#include "chatpanel/balloontext.h"

#include <QTextDocument>
#include <QtTest>

using namespace kelva::chatpanel;

class TestBalloonText : public QObject
{
    Q_OBJECT

private slots:
    void formatTemplate_data();
    void formatTemplate();
    void lightEscape_data();
    void lightEscape();
    void fullEscapeRendersBack();
    void colourEmoji_data();
    void colourEmoji();
    void letterCountCountsCharacters();
};

// The values are fixed to "T" and "09:05", so "{1}{0}{1}" gives "09:05T09:05". A placeholder may
// be left out, but "{2}" has no value and fails, as do single braces, names, format specs and a
// mix of automatic and numbered fields. In failing rows the expected text is not looked at.
void TestBalloonText::formatTemplate_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");
    QTest::newRow("numbered") << "<p>{0}</p><i>{1}</i>" << true << "<p>T</p><i>09:05</i>";
    QTest::newRow("automatic") << "{}-{}" << true << "T-09:05";
    QTest::newRow("repeated and reordered") << "{1}{0}{1}" << true << "09:05T09:05";
    QTest::newRow("doubled braces") << "p {{color:red}} {0}" << true << "p {color:red} T";
    QTest::newRow("placeholder left out") << "{1}" << true << "09:05";
    QTest::newRow("third placeholder") << "{2}" << false << "";
    QTest::newRow("lone open brace") << "a { b" << false << "";
    QTest::newRow("lone close brace") << "a } b" << false << "";
    QTest::newRow("named field") << "{name}" << false << "";
    QTest::newRow("format spec") << "{0:>5}" << false << "";
    QTest::newRow("mixed numbering") << "{}{0}" << false << "";
}

void TestBalloonText::formatTemplate()
{
    QFETCH(QString, pattern);
    QFETCH(bool, ok);
    QFETCH(QString, expected);
    QString error;
    // Qualified because the slot of the same name hides the free function inside this class.
    const auto result = kelva::chatpanel::formatTemplate(pattern, {"T", "09:05"}, &error);
    QCOMPARE(result.has_value(), ok);
    if (ok)
        QCOMPARE(*result, expected);
    else
        QVERIFY(!error.isEmpty());
}

// Robot text may carry markup, so there only a "<" or "<=" in quotes is escaped; in learner text
// each "<" is, while ">" and "&" stay.
void TestBalloonText::lightEscape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isUser");
    QTest::addColumn<QString>("expected");
    QTest::newRow("robot link passes") << "<a href=\"x\">y</a>" << false << "<a href=\"x\">y</a>";
    QTest::newRow("robot quoted less") << "\"<\" ve \"<=\"" << false << "\"&lt;\" ve \"&lt;=\"";
    QTest::newRow("user tag") << "<b>x</b>" << true << "&lt;b>x&lt;/b>";
    QTest::newRow("values are not re-read") << "{0} & {x}" << true << "{0} & {x}";
}

void TestBalloonText::lightEscape()
{
    QFETCH(QString, text);
    QFETCH(bool, isUser);
    QFETCH(QString, expected);
    QCOMPARE(htmlCharacterControl(text, isUser), expected);
}

void TestBalloonText::fullEscapeRendersBack()
{
    // The typed "&lt;" is the telling part: its "&" has to become "&amp;", or the rendered text
    // would show "<" in place of the four characters.
    const QString line = QStringLiteral("if a < b and s == 'x' & \"y\" > &lt;:");
    const QString safe = control(line);
    QCOMPARE(safe, QStringLiteral(
                       "if a &lt; b and s == &apos;x&apos; &amp; &quot;y&quot; &gt; &amp;lt;:"));
    // The transcript's rich text shows the learner's characters, the apostrophe included.
    QTextDocument doc;
    doc.setHtml(QStringLiteral("<p>%1</p>").arg(safe));
    QCOMPARE(doc.toPlainText(), line);
}

void TestBalloonText::colourEmoji_data()
{
    // Neighbouring emoji share one span. One inside a tag's attribute is left alone, since a span
    // there would break the tag, and "©" stays plain text.
    const QString open = QStringLiteral("<span style=\"font-family:'Noto Color Emoji';\">");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");
    QTest::newRow("run of two") << "a 😊😊 b"
                                << "a " + open + "😊😊</span> b";
    QTest::newRow("at the end") << "tamam ✅"
                                << "tamam " + open + "✅</span>";
    QTest::newRow("inside a tag") << "<a title=\"😊\">x</a>"
                                  << "<a title=\"😊\">x</a>";
    QTest::newRow("text symbols stay") << "© 1 < 2"
                                       << "© 1 < 2";
}

void TestBalloonText::colourEmoji()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(kelva::chatpanel::colourEmoji(html), expected);
}

void TestBalloonText::letterCountCountsCharacters()
{
    // Each of these emoji takes two UTF-16 units, so size() would say 4 here.
    QCOMPARE(letterCount(QStringLiteral("😀😀")), 2);
    QCOMPARE(letterCount(QStringLiteral("Hayır")), 5);
    QCOMPARE(letterCount(QString()), 0);
}

// The class is declared in a .cpp file, so its moc output has to be included below it.
QTEST_GUILESS_MAIN(TestBalloonText)
#include "tst_balloontext.moc"
