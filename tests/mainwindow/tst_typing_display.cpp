#include "editor/codeeditor.h"
#include "windowfixture.h"

#include <QAction>
#include <Qsci/qsciapis.h>
#include <Qsci/qscilexer.h>

#include <QtTest>

using namespace kelva;

namespace {

// Beginners' programs as they should stand in the editor. A leading tab stands for one
// level of indentation, which the typist makes as a learner does: Enter, then Tab or
// Backspace until the caret sits where the line begins.
const char *const Programs[][2] = {
    {"greeting", "print(\"Merhaba dünya\")\n"
                 "isim = input(\"Adın ne? \")\n"
                 "print(\"Hoş geldin\", isim)\n"
                 "yaş = int(input('Kaç yaşındasın? '))\n"
                 "print(\"Gelecek yıl\", yaş + 1, \"yaşında olacaksın\")\n"},
    {"sums", "a = 5\n"
             "b = 7\n"
             "toplam = a + b\n"
             "fark = a - b\n"
             "print(toplam)\n"
             "print(\"Fark:\", fark)\n"
             "import math\n"
             "print(math.sqrt(16))\n"
             "kök = math.sqrt(a * b)\n"
             "print(round(kök, 2))\n"},
    {"decisions", "not_ = int(input(\"Notun: \"))\n"
                  "if not_ >= 50:\n"
                  "\tprint(\"Geçtin\")\n"
                  "else:\n"
                  "\tprint(\"Kaldın, üzülme\")\n"
                  "sayı = 8\n"
                  "if sayı % 2 == 0:\n"
                  "\tprint(\"Sayı çift\")\n"},
    {"loops", "for i in range(1, 6):\n"
              "\tprint(i, i * i)\n"
              "sayaç = 0\n"
              "while sayaç < 3:\n"
              "\tsayaç = sayaç + 1\n"
              "\tprint(\"Döngü\", sayaç)\n"
              "print('Bitti')\n"},
    {"lists and dicts", "meyveler = [\"elma\", \"armut\", \"çilek\"]\n"
                        "meyveler.append(\"üzüm\")\n"
                        "print(meyveler[0], len(meyveler))\n"
                        "notlar = {\"Ayşe\": 90, \"Ömer\": 75}\n"
                        "print(notlar[\"Ayşe\"])\n"
                        "kareler = [x * x for x in range(4)]\n"
                        "print(kareler)\n"},
    {"functions", "def selamla(ad):\n"
                  "\tmesaj = \"Selam \" + ad\n"
                  "\treturn mesaj\n"
                  "print(selamla(\"Şule\"))\n"
                  "def alan(en, boy):\n"
                  "\treturn en * boy\n"
                  "print(\"Alan:\", alan(3, 4))\n"},
};

// The line's indentation level and its text without it.
std::pair<int, QString> levelled(const QString &line)
{
    int level = 0;
    while (level < line.size() && line.at(level) == QLatin1Char('\t'))
        ++level;
    return {level, line.mid(level)};
}

} // namespace

// Types whole programs key by key into the editor of a shown, active main window, every
// key to the widget that has the focus, and finds the editor holding what was typed:
// no closer doubled, no line break taken by the completion list.
class TestTyping : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typedProgramsStandAsTyped_data();
    void typedProgramsStandAsTyped();

private:
    // One key to the focused widget, as the keyboard gives it.
    void key(Qt::Key key, const QString &text = QString());
    void character(QChar c);
    void waitForWords();
    editor::CodeEditor *editor() { return test::currentEditor(fx->window()); }

    std::unique_ptr<test::WindowFixture> fx;
    int m_returnsWithTheListOpen = 0;
};

void TestTyping::init()
{
    fx = std::make_unique<test::WindowFixture>();
    fx->set("System", "system", "xterm");
    auto &w = fx->window();
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.command("newAction")->trigger();
    editor()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor()));
    m_returnsWithTheListOpen = 0;
}

void TestTyping::cleanup()
{
    fx.reset();
}

void TestTyping::key(Qt::Key key, const QString &text)
{
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::sendKeyEvent(QTest::Press, focused, key, text, Qt::NoModifier);
    // The release goes where the focus is now, as the keyboard's does.
    QWidget *now = QApplication::focusWidget();
    QTest::sendKeyEvent(QTest::Release, now ? now : focused, key, text, Qt::NoModifier);
    // A keyboard's keys come one pass of the event loop apart: what a key leaves for after
    // its frame (the completion list) is there for the next.
    QCoreApplication::processEvents();
}

void TestTyping::character(QChar c)
{
    if (c.unicode() < 0x80) {
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QCoreApplication::processEvents();
        return;
    }
    // A letter of the Turkish keyboard: its key as the window system names it.
    key(Qt::Key(c.toUpper().unicode()), QString(c));
}

// The completion words are made on a thread of their own after every Return; a learner
// looks at the screen before typing on, and so does the typist.
void TestTyping::waitForWords()
{
    QTRY_VERIFY([this] {
        auto *apis =
            qobject_cast<QsciAPIs *>(editor()->lexer() ? editor()->lexer()->apis() : nullptr);
        QStringList words;
        if (apis)
            apis->updateAutoCompletionList({QStringLiteral("pri")}, words);
        return !words.isEmpty();
    }());
}

void TestTyping::typedProgramsStandAsTyped_data()
{
    QTest::addColumn<QString>("program");
    for (const auto &program : Programs)
        QTest::newRow(program[0]) << QString::fromUtf8(program[1]);
}

void TestTyping::typedProgramsStandAsTyped()
{
    QFETCH(QString, program);
    editor::CodeEditor *e = editor();
    const QString unit = QString(e->indentationWidth() > 0 ? e->indentationWidth() : e->tabWidth(),
                                 QLatin1Char(' '));
    QString expected;
    const QStringList lines = program.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const auto [level, text] = levelled(line);
        expected += unit.repeated(level) + text + QLatin1Char('\n');
    }
    expected.chop(1); // the program ends on its last line

    waitForWords();
    for (const QString &line : lines) {
        if (&line != &lines.first()) {
            key(Qt::Key_Return, QStringLiteral("\r"));
            waitForWords();
        }
        const auto [level, text] = levelled(line);
        const int indent = level * int(unit.size());
        for (int tries = 0; tries < 8; ++tries) {
            int row = 0;
            int column = 0;
            e->getCursorPosition(&row, &column);
            if (column == indent)
                break;
            key(column > indent ? Qt::Key_Backspace : Qt::Key_Tab);
        }
        for (const QChar c : text)
            character(c);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e));
        if (e->isListActive())
            ++m_returnsWithTheListOpen;
    }

    QCOMPARE(e->text(), expected);
    // The lines that end in the start of a word were typed with the list open.
    if (QTest::currentDataTag() == QByteArray("sums"))
        QVERIFY(m_returnsWithTheListOpen >= 2);
}

QTEST_MAIN(TestTyping)
#include "tst_typing_display.moc"
