#include "run/tracebacktranslator.h"
#include "runtestkit.h"

#include <QTemporaryDir>
#include <QtTest>

#include <map>

using namespace kelva::run;
using Kind = TracebackReport::Kind;
Q_DECLARE_METATYPE(TracebackReport::Kind)

namespace {

struct Row
{
    const char *english, *hash, *turkish;
};

// A small table in deliberate order: the KeyError rows both fit a quoted key.
const Row kRows[] = {
    {"NameError: name 'x' is not defined", "name", "'x' tanımlı değil"},
    {"ZeroDivisionError: division by zero", "zero", "Sıfıra bölünmez"},
    {"KeyError: 'k'", "key_quoted", "ilk satır"},
    {"KeyError: ?", "key_any", "ikinci satır"},
    {"CountError: got ?", "count", "sonuç ## ve #"},
    {"CommaError: oops", "comma", "a,b x;"},
};

RuntimeErrorTexts smallTable()
{
    RuntimeErrorTexts texts;
    for (const Row &r : kRows)
        texts.push_back(makeRuntimeErrorText(QString::fromUtf8(r.english), r.hash,
                                             QString::fromUtf8(r.turkish)));
    return texts;
}

std::optional<QString> englishOf(const QString &hash)
{
    for (const Row &r : kRows)
        if (hash == QLatin1String(r.hash))
            return QString::fromUtf8(r.english);
    return std::nullopt;
}

QString frame(const QString &file, int line, const QString &source, const QString &function = "<module>")
{
    return QStringLiteral("  File \"%1\", line %2, in %3\n    %4\n").arg(file).arg(line).arg(function, source);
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
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("line");      // record start and end line
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("logLine");   // -1: no translated log row
        QTest::addColumn<QString>("rule");

        const QString nameError = "NameError: name 'toplam' is not defined\n";
        QTest::newRow("one frame at line 7")
            << kHead + frame("/home/ogrenci/prog.py", 7, "print(toplam)") + nameError << Kind::Translated
            << 6 << "print(toplam)\n'toplam' tanımlı değil" << 7 << "NameError";
        QTest::newRow("caret line gives the class as rule")
            << kHead + frame("/home/ogrenci/prog.py", 3, "print(1 / 0)") + "          ~~^~~\n"
                   "ZeroDivisionError: division by zero\n"
            << Kind::Translated << 2 << "print(1 / 0)\nSıfıra bölünmez" << 3 << "ZeroDivisionError";
        const QString twoFrames = kHead + frame("/home/ogrenci/prog.py", 12, "sonuc = hesapla()")
            + frame("/home/ogrenci/arac.py", 3, "return 1 / 0", "hesapla")
            + "ZeroDivisionError: division by zero\n";
        QTest::newRow("two frames: outer line, inner source")
            << twoFrames << Kind::Translated << 11 << "return 1 / 0\nSıfıra bölünmez" << 12
            << twoFrames.split('\n')[3];
        const QString unknown = kHead + frame("prog.py", 2, "x()") + "WeirdError: boom\n";
        QTest::newRow("no template") << unknown << Kind::Untranslated << -1 << unknown << -1 << "";
        const QString turtle = kHead + frame("prog.py", 5, "t.forward(10)") + "turtle.Terminator\n";
        QTest::newRow("turtle window closed") << turtle << Kind::TurtleClosed << -1 << turtle << -1 << "";
        const QString canvas = kHead + frame("prog.py", 5, "t.forward(10)")
            + "_tkinter.TclError: invalid command name \".!canvas\"\n";
        QTest::newRow("turtle canvas gone") << canvas << Kind::TurtleClosed << -1 << canvas << -1 << "";
        QTest::newRow("first fitting row wins")
            << kHead + frame("prog.py", 2, "d['q']") + "KeyError: 'q'\n" << Kind::Translated << 1
            << "d['q']\nilk satır" << 2 << "KeyError";
        QTest::newRow("numbers fill ## and #")
            << kHead + frame("prog.py", 4, "say()") + "CountError: got 12\n" << Kind::Translated << 3
            << "say()\nsonuç #12 ve 12" << 4 << "CountError";
        QTest::newRow("commas and semicolons")
            << kHead + frame("prog.py", 1, "f()") + "CommaError: oops\n" << Kind::Translated << 0
            << "f()\nab, x;" << 1 << "CommaError";
        const QString noFinalBreak = kHead + frame("prog.py", 4, "f(12)") + "CountError: got 5";
        QTest::newRow("no final line break takes values from the line above")
            << noFinalBreak << Kind::Untranslated << -1 << noFinalBreak << -1 << "";
        QTest::newRow("file name with a comma is passed over")
            << kHead + frame("/home/ogrenci/main.py", 9, "f()") + frame("/home/ogrenci/a,b.py", 4, "print(toplam)", "f")
                   + nameError
            << Kind::Translated << 8 << "f()\n'toplam' tanımlı değil" << 9
            << QStringLiteral("  File \"/home/ogrenci/a,b.py\", line 4, in f");
        QTest::newRow("empty report") << QString() << Kind::Untranslated << -1 << QString() << -1 << "";
    }
    void translate()
    {
        QFETCH(QString, message);
        QFETCH(Kind, kind);
        QFETCH(int, line);
        QFETCH(QString, shown);
        QFETCH(int, logLine);
        QFETCH(QString, rule);

        const TracebackReport r = translateTraceback(message, smallTable(), englishOf);
        QCOMPARE(r.kind, kind);
        QCOMPARE(r.shownText, shown);
        QCOMPARE(r.record.severity, QStringLiteral("runtime error"));
        QCOMPARE(r.record.message, shown);
        QCOMPARE(r.record.range.start.line, line);
        QCOMPARE(r.record.range.end.line, line);
        QCOMPARE(r.record.range.start.character, -1);
        QCOMPARE(r.record.range.end.character, -1);
        QCOMPARE(r.record.rule, std::optional<QString>(" "));
        QCOMPARE(r.cmdLog.has_value(), logLine >= 0);
        if (r.cmdLog) {
            QCOMPARE(r.cmdLog->startLine, logLine);
            QCOMPARE(r.cmdLog->rule, rule);
            QCOMPARE(r.cmdLog->message, shown.section('\n', 1));
            QCOMPARE(r.cmdLog->indicatedText, shown.section('\n', 0, 0));
        }
    }

    void missingTemplateRowGivesUntranslated()
    {
        const QString message = kHead + frame("prog.py", 7, "print(toplam)")
            + "NameError: name 'toplam' is not defined\n";
        const auto r = translateTraceback(message, smallTable(),
                                          [](const QString &) { return std::nullopt; });
        QCOMPARE(r.kind, Kind::Untranslated);
    }

    // Real 3.11 reports: a call from line 12 into a function whose line 3 fails.
    void realInterpreterReport()
    {
        QTemporaryDir dir;
        QString program;
        program += "def hesapla(a):\n    b = 0\n    return a / b\n";
        for (int i = 4; i < 12; ++i)
            program += "\n";
        program += "print(hesapla(5))\n";
        const QString report = kelva::runtest::runPython(dir.path(), program);
        QVERIFY2(report.contains("~^~"), qPrintable(report));
        const auto r = translateTraceback(report, smallTable(), englishOf);
        QCOMPARE(r.kind, Kind::Translated);
        QCOMPARE(r.record.range.start.line, 11);
        QCOMPARE(r.shownText, QStringLiteral("return a / b\nSıfıra bölünmez"));
        QCOMPARE(r.cmdLog->startLine, 12);
    }
};

QTEST_GUILESS_MAIN(TestTraceback)
#include "tst_traceback.moc"
