/*
 * Checks how a Python error report becomes a Turkish message with a place in the learner's
 * program. translateTraceback() gets the report, a table of Turkish texts, a lookup from a row's
 * hash to its English template and, if known, the learner's file. The small table here replaces
 * the real one, so the expected texts depend on nothing else. Two tests ask the installed
 * interpreter, one for its way of trimming blanks and one for a real report.
 */
#include "run/tracebacktranslator.h"
#include "runtestkit.h"

#include <QTemporaryDir>
#include <QtTest>

#include <map>

using namespace kelva::run;
using Kind = TracebackReport::Kind;
// Lets the kind travel through a test data column.
Q_DECLARE_METATYPE(TracebackReport::Kind)

namespace {

// One error text: the English template, the key that links it to its translation, and the Turkish
// text. Translation needs both halves, one from smallTable() and the other through englishOf().
struct Row
{
    const char *english, *hash, *turkish;
};

// A small table in deliberate order: the KeyError rows both fit a quoted key.
const Row kRows[] = {
    {"NameError: name 'x' is not defined", "name", "'x' tanımlı değil"},
    {"ZeroDivisionError: division by zero", "zero", "Sıfıra bölünmez"},
    {"KeyError: 'k'", "key_quoted", "ilk satır: 'k' yok"},
    {"KeyError: ?", "key_any", "ikinci satır"},
    {"CountError: got ?", "count", "sonuç ## ve #"},
    {"CommaError: oops", "comma", "a,b x;"},
    {"ValueError: invalid literal for int() with base #: 'METİN'", "int",
     "'METİN', sayıya çevrilemiyor; düzeltin."},
    {"StopError: stopped at ?", "stop", "Durdu: ?."},
};

// Keeps the order of kRows, which matters because the first fitting row wins.
RuntimeErrorTexts smallTable()
{
    RuntimeErrorTexts texts;
    for (const Row &r : kRows)
        texts.push_back(makeRuntimeErrorText(QString::fromUtf8(r.english), r.hash,
                                             QString::fromUtf8(r.turkish)));
    return texts;
}

// An unknown hash gives an empty result, which leaves its Turkish row without a template to match.
std::optional<QString> englishOf(const QString &hash)
{
    for (const Row &r : kRows)
        if (hash == QLatin1String(r.hash))
            return QString::fromUtf8(r.english);
    return std::nullopt;
}

// Builds the two lines Python prints for a frame: the place indented by two blanks, the source by
// four. The last arg() fills %3 and %4 in one pass, so a percent sign in the function name cannot
// be taken for a marker.
QString frame(const QString &file, int line, const QString &source,
              const QString &function = "<module>")
{
    return QStringLiteral("  File \"%1\", line %2, in %3\n    %4\n")
        .arg(file)
        .arg(line)
        .arg(function, source);
}

const QString kHead = QStringLiteral("Traceback (most recent call last):\n");

} // namespace

class TestTraceback : public QObject
{
    Q_OBJECT
private slots:
    void translate_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("learnerFile");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("line");       // record start and end line
        QTest::addColumn<QString>("record"); // the record's message
        QTest::addColumn<int>("logLine");    // -1: no translated log row
        QTest::addColumn<QString>("rule");

        const QString prog = "/home/ogrenci/prog.py";
        const QString nameError = "NameError: name 'toplam' is not defined\n";
        QTest::newRow("one frame at line 7")
            << kHead + frame(prog, 7, "print(toplam)") + nameError << prog << Kind::Translated << 6
            << "print(toplam)\n'toplam' tanımlı değil" << 7 << "NameError";
        // The caret line stands between the source and the exception line and must end up in
        // neither.
        QTest::newRow("caret line gives the class as rule")
            << kHead + frame(prog, 3, "print(1 / 0)")
                   + "          ~~^~~\n"
                     "ZeroDivisionError: division by zero\n"
            << prog << Kind::Translated << 2 << "print(1 / 0)\nSıfıra bölünmez" << 3
            << "ZeroDivisionError";
        const QString twoFrames = kHead + frame(prog, 12, "sonuc = hesapla()")
                                  + frame("/home/ogrenci/arac.py", 3, "return 1 / 0", "hesapla")
                                  + "ZeroDivisionError: division by zero\n";
        QTest::newRow("two frames: the learner's file wins")
            << twoFrames << prog << Kind::Translated << 11 << "sonuc = hesapla()\nSıfıra bölünmez"
            << 12 << "ZeroDivisionError";
        QTest::newRow("two frames, no file given: the innermost")
            << twoFrames << QString() << Kind::Translated << 2 << "return 1 / 0\nSıfıra bölünmez"
            << 3 << "ZeroDivisionError";
        const QString inFunction = kHead + frame(prog, 9, "print(bol(4, 0))")
                                   + frame(prog, 2, "return a / b", "bol")
                                   + "ZeroDivisionError: division by zero\n";
        QTest::newRow("called function: the failing line, not the call")
            << inFunction << prog << Kind::Translated << 1 << "return a / b\nSıfıra bölünmez" << 2
            << "ZeroDivisionError";
        const QString library =
            kHead + frame(prog, 4, "zar = random.randint(6, 1)")
            + frame("/usr/lib/python3.11/random.py", 362, "return self.randrange(a, b+1)",
                    "randint")
            + frame("/usr/lib/python3.11/random.py", 345, "raise ValueError(...)", "randrange")
            + "KeyError: 'x'\n";
        QTest::newRow("library frames are passed over")
            << library << QString() << Kind::Translated << 3
            << "zar = random.randint(6, 1)\nilk satır: 'x' yok" << 4 << "KeyError";
        // With no fitting row the record still gets the source line and Python's last line, but no
        // log row is made and the shown text stays the full report.
        const QString unknown = kHead + frame(prog, 2, "x()") + "WeirdError: boom\n";
        QTest::newRow("no template: last line at the right line")
            << unknown << prog << Kind::Untranslated << 1 << "x()\nWeirdError: boom" << -1 << "";
        // A syntax error has no heading and no "in <module>", so the place must be read from a
        // shorter File line.
        const QString syntax = QStringLiteral("  File \"%1\", line 3\n    if x = 5:\n       ^^^^^\n"
                                              "SyntaxError: something new\n")
                                   .arg(prog);
        QTest::newRow("untranslated syntax error keeps Python's line")
            << syntax << prog << Kind::Untranslated << 2 << "if x = 5:\nSyntaxError: something new"
            << -1 << "";
        // This exception line is a bare class name without a colon or message, and it still has to
        // be recognised.
        const QString turtle = kHead + frame(prog, 5, "t.forward(10)") + "turtle.Terminator\n";
        QTest::newRow("turtle window closed")
            << turtle << prog << Kind::TurtleClosed << -1 << QString() << -1 << "";
        const QString canvas = kHead + frame(prog, 5, "t.forward(10)")
                               + "_tkinter.TclError: invalid command name \".!canvas\"\n";
        QTest::newRow("turtle canvas gone")
            << canvas << prog << Kind::TurtleClosed << -1 << QString() << -1 << "";
        // 'q' fits both KeyError rows; "ilk satır" in the result shows that the earlier, quoted
        // one was used.
        QTest::newRow("first fitting row wins")
            << kHead + frame(prog, 2, "d['q']") + "KeyError: 'q'\n"
            << prog << Kind::Translated << 1 << "d['q']\nilk satır: 'q' yok" << 2 << "KeyError";
        QTest::newRow("a key with a blank stays whole")
            << kHead + frame(prog, 2, "d['ad soyad']") + "KeyError: 'ad soyad'\n"
            << prog << Kind::Translated << 1 << "d['ad soyad']\nilk satır: 'ad soyad' yok" << 2
            << "KeyError";
        // In the Turkish text "#" becomes the number and "##" a number sign followed by it, so 12
        // gives "#12 ve 12".
        QTest::newRow("numbers fill ## and #")
            << kHead + frame(prog, 4, "say()") + "CountError: got 12\n"
            << prog << Kind::Translated << 3 << "say()\nsonuç #12 ve 12" << 4 << "CountError";
        // A comma inside a word of the Turkish text moves to the end of that word, so "a,b x;"
        // becomes "ab, x;". The semicolon already ends its word and stays.
        QTest::newRow("commas and semicolons")
            << kHead + frame(prog, 1, "f()") + "CommaError: oops\n"
            << prog << Kind::Translated << 0 << "f()\nab, x;" << 1 << "CommaError";
        QTest::newRow("no final line break")
            << kHead + frame(prog, 4, "f(12)") + "CountError: got 5" << prog << Kind::Translated
            << 3 << "f(12)\nsonuç #5 ve 5" << 4 << "CountError";
        // The comma belongs to the file name, so the name must be read whole to match the
        // learner's file.
        QTest::newRow("a file name with a comma")
            << kHead + frame("/home/ogrenci/main.py", 9, "f()")
                   + frame("/home/ogrenci/a,b.py", 4, "print(toplam)", "f") + nameError
            << "/home/ogrenci/a,b.py" << Kind::Translated << 3
            << "print(toplam)\n'toplam' tanımlı değil" << 4 << "NameError";
        // The value "end." brings its own stop and the template "Durdu: ?." ends with one; a plain
        // fill would give "end..".
        QTest::newRow("no doubled stop")
            << kHead + frame(prog, 1, "dur()") + "StopError: stopped at end.\n"
            << prog << Kind::Translated << 0 << "dur()\nDurdu: end." << 1 << "StopError";
        QTest::newRow("empty report")
            << QString() << prog << Kind::Untranslated << -1 << QString() << -1 << "";
    }
    void translate()
    {
        QFETCH(QString, message);
        QFETCH(QString, learnerFile);
        QFETCH(Kind, kind);
        QFETCH(int, line);
        QFETCH(QString, record);
        QFETCH(int, logLine);
        QFETCH(QString, rule);

        const TracebackReport r = translateTraceback(message, smallTable(), englishOf, learnerFile);
        QCOMPARE(r.kind, kind);
        QCOMPARE(r.shownText, kind == Kind::Translated ? record : message);
        // Changed after the shown text is compared, so the checks below can use one variable for
        // both kinds of row.
        if (record.isEmpty())
            record = message;
        QCOMPARE(r.record.severity, Severity::RuntimeError);
        QCOMPARE(r.record.message, record);
        QCOMPARE(r.record.range.start.line, line);
        QCOMPARE(r.record.range.end.line, line);
        QCOMPARE(r.record.range.start.character, -1);
        QCOMPARE(r.record.range.end.character, -1);
        // The record's rule is a single blank whatever the kind; the class name goes to the log
        // row's rule.
        QCOMPARE(r.record.rule, std::optional<QString>(" "));
        QCOMPARE(r.cmdLog.has_value(), logLine >= 0);
        if (r.cmdLog) {
            QCOMPARE(r.cmdLog->startLine, logLine);
            QCOMPARE(r.cmdLog->rule, rule);
            // The record's message is the source line, a line break and the error text. The log
            // row holds the two apart, as indicatedText and message.
            QCOMPARE(r.cmdLog->message, record.section('\n', 1));
            QCOMPARE(r.cmdLog->indicatedText, record.section('\n', 0, 0));
        }
    }

    // The values of the exception line reach the Turkish text exactly as Python printed
    // them, separators inside their quotes and all.
    void valuesKeepTheirSeparators_data()
    {
        QTest::addColumn<QString>("value");
        // The values hold the marks that a careless split or tidy-up of the text would move or
        // drop. The comma in '3,5' must stay, unlike the one in the CommaError row's own text.
        for (const char *v : {"'3,5'", "'1.000'", "'a;b'", "'(x)'", "'12, 13'", "'x:'", "'5 TL.'"})
            QTest::newRow(v) << QString::fromUtf8(v);
    }
    void valuesKeepTheirSeparators()
    {
        QFETCH(QString, value);
        const QString message = kHead + frame("/home/ogrenci/prog.py", 1, "sayi = int(girdi)")
                                + "ValueError: invalid literal for int() with base 10: " + value
                                + "\n";
        const TracebackReport r = translateTraceback(message, smallTable(), englishOf);
        QCOMPARE(r.kind, Kind::Translated);
        QCOMPARE(r.cmdLog->message, value + QStringLiteral(", sayıya çevrilemiyor; düzeltin."));
    }

    void missingTemplateRowGivesUntranslated()
    {
        const QString message = kHead + frame("prog.py", 7, "print(toplam)")
                                + "NameError: name 'toplam' is not defined\n";
        // The Turkish row is in the table, but a lookup that finds no English template leaves
        // nothing to match the report against.
        const auto r =
            translateTraceback(message, smallTable(), [](const QString &) { return std::nullopt; });
        QCOMPARE(r.kind, Kind::Untranslated);
    }

    // The report's words are cut and trimmed as the interpreter cuts and trims them, also
    // around the separators and the wide and no-break spaces.
    void edgeWhiteSpaceAsPython_data()
    {
        QTest::addColumn<uint>("codePoint");
        // Python's strip() removes U+001C to U+001F, which QChar::isSpace() does not count as
        // blanks. It leaves U+200B in place, so trimming too much fails as well as trimming too
        // little.
        for (uint c : {0x09u, 0x0bu, 0x0cu, 0x1cu, 0x1du, 0x1eu, 0x1fu, 0x85u, 0xa0u, 0x200bu,
                       0x2028u, 0x3000u})
            QTest::addRow("U+%04X", c) << c;
    }
    void edgeWhiteSpaceAsPython()
    {
        QFETCH(uint, codePoint);
        const QString ch{QChar(char16_t(codePoint))};
        const QString exceptionLine = ch + "ValueError" + ch + ": x";
        const QString source = "    " + ch + "x = int(a)" + ch;
        // The interpreter's answers, one per line: the class part trimmed, the source trimmed.
        const QStringList python = QString::fromUtf8(kelva::runtest::pythonOutput(
                                                         "import sys\n"
                                                         "a, b = sys.stdin.read().split('\\n')\n"
                                                         "print(ascii(a.split(':')[0].strip()))\n"
                                                         "print(ascii(b.strip()))\n",
                                                         (exceptionLine + "\n" + source).toUtf8()))
                                       .split('\n', Qt::SkipEmptyParts);
        QCOMPARE(python.size(), 2);
        auto ascii = [](const QString &t) {
            QString out = "'";
            for (uint u : t.toUcs4())
                out += u >= 0x20 && u < 0x7f
                           ? QString(QChar(u))
                           : QString::asprintf(u < 0x100 ? "\\x%02x" : "\\u%04x", u);
            return out + "'";
        };
        QCOMPARE(ascii(exceptionClass(exceptionLine)), python[0]);
        // The character sits inside the source line, so a report cut at U+2028 or U+000B as well
        // as at line breaks would lose the statement.
        const QString report = kHead + "  File \"/p/prog.py\", line 3, in <module>\n" + source
                               + "\n" + exceptionLine + "\n";
        const std::optional<TracebackPlace> place = failingPlace(report, "/p/prog.py");
        QVERIFY(place);
        QCOMPARE(ascii(place->source), python[1]);
    }

    // A real 3.11 report: a call from line 12 into a function whose line 3 fails.
    void realInterpreterReport()
    {
        QTemporaryDir dir;
        QString program;
        program += "def hesapla(a):\n    b = 0\n    return a / b\n";
        for (int i = 4; i < 12; ++i)
            program += "\n";
        program += "print(hesapla(5))\n";
        const QString report = kelva::runtest::runPython(dir.path(), program);
        // The marks under "a / b" show that the interpreter prints a caret line, which the
        // translation then has to skip.
        QVERIFY2(report.contains("~^~"), qPrintable(report));
        const auto r = translateTraceback(report, smallTable(), englishOf, dir.path() + "/prog.py");
        QCOMPARE(r.kind, Kind::Translated);
        QCOMPARE(r.record.range.start.line, 2);
        QCOMPARE(r.shownText, QStringLiteral("return a / b\nSıfıra bölünmez"));
        QCOMPARE(r.cmdLog->startLine, 3);
    }
};

QTEST_GUILESS_MAIN(TestTraceback)
#include "tst_traceback.moc"
