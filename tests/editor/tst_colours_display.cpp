/*
 * Shows an editor with a small Python program, takes a picture of it and counts the pixels that
 * have exactly the colour expected for a token. The table names each token by line and columns,
 * the editor turns these into pixel positions, and the rectangle between them is searched in the
 * picture.
 */
#include "editortestkit.h"
#include "support/painted.h"

#include <QtTest>

using kelva::editor::CodeEditor;

// A colourised program drawn on a real screen: each kind of token shows in the colour of
// the style table.
class ColoursTest : public QObject
{
    Q_OBJECT

private slots:
    void tokensInTheirColours_data();
    void tokensInTheirColours();
};

void ColoursTest::tokensInTheirColours_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("colour");

    QTest::newRow("decorator") << 0 << 0 << 6 << "#5DD3AF";
    QTest::newRow("keyword") << 1 << 0 << 3 << "#0D47A1";
    QTest::newRow("function name") << 1 << 4 << 9 << "#007f7f";
    QTest::newRow("number") << 2 << 11 << 13 << "#448AFF";
    QTest::newRow("comment") << 2 << 15 << 20 << "green";
    QTest::newRow("single-quoted string") << 3 << 4 << 11 << "#A60092";
    QTest::newRow("triple-quoted string") << 4 << 4 << 14 << "gray";
    QTest::newRow("class name") << 5 << 6 << 10 << "#0D47A1";
    // A comment that starts with two hash signs has a colour of its own, unlike the green "# not"
    // above.
    QTest::newRow("comment block") << 6 << 0 << 7 << "gray";
}

void ColoursTest::tokensInTheirColours()
{
    QFETCH(int, line);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, colour);

    kelva::test::EditorFolder folder;
    // Set before the editor is built. Smoothed edges blend with the background and do not match,
    // so large letters help by leaving solid strokes in the exact colour.
    folder.set(QStringLiteral("Size"), QStringLiteral("size"), QStringLiteral("28"));
    kelva::test::FakeHost host;
    CodeEditor e(&host);
    e.resize(900, 700);
    e.setText(QStringLiteral("@dekor\ndef topla(a):\n    return 42  # not\ns = 'metin'\n"
                             "t = \"\"\"uzun\"\"\"\nclass Kutu:\n## blok\n\n"));
    e.setCursorPosition(8, 0);
    e.show();
    QVERIFY(kelva::test::painted(&e));
    const QImage shot = e.grab().toImage();

    const long start = e.positionFromLineIndex(line, from);
    const long end = e.positionFromLineIndex(line, to);
    const int x0 = int(e.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, start));
    const int x1 = int(e.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, end));
    const int y0 = int(e.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, start));
    const int height =
        int(e.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    // Scintilla gives points relative to the viewport, while the picture shows the whole widget,
    // so each point is shifted by the viewport's place in it.
    const QPoint offset = e.viewport()->mapTo(&e, QPoint(0, 0));

    const QRgb wanted = QColor(colour).rgb();
    int matching = 0;
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x1; ++x)
            if (shot.pixel(offset + QPoint(x, y)) == wanted)
                ++matching;
    QVERIFY2(matching > 10,
             qPrintable(QStringLiteral("%1 pixels of %2").arg(matching).arg(colour)));
}

QTEST_MAIN(ColoursTest)
#include "tst_colours_display.moc"
