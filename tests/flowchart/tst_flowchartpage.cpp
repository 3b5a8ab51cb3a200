/*
 * Tests the text steps that turn a program into a flowchart page, and the page-size dialog. Chart
 * text is escaped and joined with the template pieces and the drawing script, which is read from
 * the help folder named in the settings; the viewer script is rewritten to open a given PDF.
 * QtTest runs a test slot once for each row its _data slot adds.
 */
#include "flowchart/flowchartmaker.h"
#include "flowchart/flowchartpage.h"
#include "support/fixturesettings.h"
#include "support/testenv.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

using namespace kelva::flowchart;

class TestFlowchartPage : public QObject
{
    Q_OBJECT
private slots:
    void pageJoinsItsPieces_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("grab");
        QTest::newRow("plain") << kNoGrab << false;
        QTest::newRow("drag") << kGrab << true;
    }
    void pageJoinsItsPieces()
    {
        QFETCH(QString, situation);
        QFETCH(bool, grab);
        const PagePieces &p = pageTemplate();
        const QString chart = "\nstart=>start: Başla\nend=>end: Son\nstart->end\n\n";
        // The drag pieces follow the start, style before script, in the drag row only. LIB goes in
        // unescaped, while buildPage() itself escapes each > of the chart.
        const QString expected =
            p.start + (grab ? p.grabcss + p.grabjs : QString()) + "<script>\nLIB</script>\n"
            + p.middle + "\nstart=&gt;start: Başla\nend=&gt;end: Son\nstart-&gt;end\n\n" + p.end;
        QCOMPARE(buildPage(situation, "LIB", chart), expected);
    }

    // Program text that could end the text area or open markup stays text.
    void chartTextIsWrittenAsText()
    {
        const QString chart =
            "operation1=>operation: s = '</textarea><script>x()</script>' & a < b";
        const QString written = writtenChartText(chart);
        QVERIFY(!written.contains('<'));
        QVERIFY(!written.contains('>'));
        // Comparing the whole string also catches double escaping: & has to be replaced before the
        // angle brackets, or < would end up as &amp;lt; instead of &lt;.
        QCOMPARE(written,
                 QString("operation1=&gt;operation: s = '&lt;/textarea&gt;&lt;script&gt;x()"
                         "&lt;/script&gt;' &amp; a &lt; b"));
    }

    void scriptFollowsTheHelpFolder()
    {
        kelva::test::ProgramFolder folder;
        const kelva::test::FixtureSettings settings;
        QVERIFY_EXCEPTION_THROWN(readFlowchartScript(settings), std::runtime_error);
        folder.write("Data/HtmlHelpFiles/FlowchartFiles/flowchart.js", "var flowchart = 1; // ş\n");
        QCOMPARE(readFlowchartScript(settings), QString("var flowchart = 1; // ş\n"));
        // The bytes FF and FE never occur in UTF-8, so this file must throw instead of being read
        // with substitute characters.
        folder.write("Data/HtmlHelpFiles/FlowchartFiles/flowchart.js", "\xff\xfe bad");
        QVERIFY_EXCEPTION_THROWN(readFlowchartScript(settings), std::runtime_error);

        // A help folder moved in the file counts at the next drawing.
        QByteArray ini = folder.read("Config/kelva.ini");
        ini.replace("html_help_path = Data/HtmlHelpFiles/", "html_help_path = Data/Yardim/");
        folder.write("Config/kelva.ini", ini);
        folder.write("Data/Yardim/FlowchartFiles/flowchart.js", "var moved = 2;\n");
        // The settings object is still the same one. The undecodable script still lies in the old
        // folder, so a path kept from the earlier calls would throw here.
        QCOMPARE(readFlowchartScript(settings), QString("var moved = 2;\n"));
    }

    void pageSizeDialog()
    {
        GetPageSize d;
        QCOMPARE(d.sizeBox->count(), 10);
        QCOMPARE(d.sizeBox->currentText(), QString("A4"));
        QVERIFY(d.verrad->isChecked());
        QCOMPARE(d.paperlab->pixmap()->size(), QSize(150, 211));
        d.horrad->click();
        QVERIFY(!d.verrad->isChecked());
        QCOMPARE(d.paperlab->pixmap()->size(), QSize(210, 149));
        d.verrad->click();
        QCOMPARE(d.paperlab->pixmap()->size(), QSize(150, 211));
        d.show();
        d.resize(600, 500);
        QCOMPARE(d.width(), 375);
        QCOMPARE(d.height(), 500);
    }

    void viewerScriptRewrite_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lines after the second kept")
            << "'use strict';\nvar DEFAULT_URL = 'old.pdf';\nrun();\nend();"
            << "/tmp/Flowchart1.pdf"
            << "'use strict';\nvar DEFAULT_URL = '/tmp/Flowchart1.pdf';\nrun();\nend();";
        // Lines a and b make way for the two fixed lines whatever ends them; the kept lines c and
        // d come out with plain line feeds.
        QTest::newRow("CR LF and CR read as line ends")
            << "a\r\nb\rc\r\nd\n"
            << "/t/F.pdf"
            << "'use strict';\nvar DEFAULT_URL = '/t/F.pdf';\nc\nd\n";
        // The address line replaces a second line, so a script without one gets only the first
        // replacement.
        QTest::newRow("one line") << "var x = 1;"
                                  << "/t/F.pdf"
                                  << "'use strict';\n";
        QTest::newRow("empty") << ""
                               << "/t/F.pdf"
                               << "";
        QTest::newRow("Windows folder")
            << "a\nb\n"
            << "C:\\Temp\\Flowchart2.pdf"
            << "'use strict';\nvar DEFAULT_URL = 'C:/Temp/Flowchart2.pdf';\n";
        // Quote and line feed must be escaped, or the path would end the string literal early and
        // its rest would be read as code.
        QTest::newRow("quote and line break escaped")
            << "a\nb\n"
            << "/tmp/it's\n';x();'.pdf"
            << "'use strict';\nvar DEFAULT_URL = '/tmp/it\\'s\\n\\';x();\\'.pdf';\n";
    }
    void viewerScriptRewrite()
    {
        QFETCH(QString, script);
        QFETCH(QString, pdf);
        QFETCH(QString, expected);
        QCOMPARE(rewriteViewerScript(script, pdf), expected);
    }
};

QTEST_MAIN(TestFlowchartPage)
#include "tst_flowchartpage.moc"
