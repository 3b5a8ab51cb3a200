/*
 * Checks the Python-like string helpers, the template filling and the shell quoting, partly
 * against fixed tables and partly against live programs. Table tests come in pairs: the _data slot
 * names the columns and fills the rows, and the slot without the suffix runs once per row and
 * fetches the columns by those names, so both must change together. For the edge characters one
 * probe text goes to the C++ helpers and to a python3 child process, whose answers come back as
 * JSON. The shell tests run the filled line in /bin/sh and judge it by what it prints and by
 * whether a stray command left a file behind.
 */
#include "core/process.h"
#include "core/pystr.h"
#include "core/shellquote.h"
#include "core/strformat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace pystr = kelva::core::pystr;
using kelva::core::FormatError;

namespace {
// Any exception other than FormatError passes through to the caller, so a failure of another kind
// is not counted as a refusal.
bool throwsFormat(const std::function<void()> &call)
{
    try {
        call();
    } catch (const FormatError &) {
        return true;
    }
    return false;
}
} // namespace
// The lambda delays the call until throwsFormat is inside its try block; as a plain argument it
// would throw before that. QVERIFY sits in the macro so that a failure ends the calling test and
// is reported at the caller's line.
#define QVERIFY_THROWS_FORMAT(call) QVERIFY(throwsFormat([&] { (void)(call); }))

namespace {

// The characters where white-space and line-break rules commonly part from the
// interpreter's: the separators, NEL, no-break and ideographic spaces, the line and
// paragraph separators, a zero-width space, BOM, and the ASCII controls around tab.
const char32_t kEdgeCharacters[] = {0x09, 0x0b,   0x0c,   0x1c,   0x1d,   0x1e,   0x1f,   0x85,
                                    0xa0, 0x1680, 0x180e, 0x200b, 0x2028, 0x2029, 0x3000, 0xfeff};

// Not QString::fromUcs4, which takes a leading U+FEFF for a byte-order mark. All BMP.
QString text(char32_t c)
{
    // The cast keeps 16 bits, so a code point above U+FFFF would turn into another character here.
    return QString(QChar(char16_t(c)));
}

// A text with the character at both ends and twice in the middle: "Ca CCb C".
QString probe(char32_t c)
{
    // For a space such as U+00A0 split finds "a" and "b". For U+200B the plain blank alone cuts,
    // which leaves "CaCCb" and "C". For VT splitlines gives "", "a", "" and "b ", as the last
    // break starts no new line.
    const QString ch = text(c);
    return ch + "a" + ch + ch + "b " + ch;
}

// A missing key or a value that is not an array gives an empty list, because toArray() then
// returns an empty array.
QStringList strings(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &item : v.toArray())
        out << item.toString();
    return out;
}

// What /usr/bin/python3 answers for the probe text of the code point given.
QJsonObject pythonAnswers(char32_t c)
{
    // The code point travels as a decimal number and json.dumps writes non-ASCII as escapes, so
    // the locale's encoding touches neither the argument nor the output. The text built here must
    // stay the same as the one from probe().
    static const char *const script =
        "import json, sys\n"
        "c = chr(int(sys.argv[1]))\n"
        "s = c + 'a' + c + c + 'b ' + c\n"
        "print(json.dumps({'isspace': c.isspace(), 'strip': s.strip(), 'lstrip': s.lstrip(),\n"
        "                  'rstrip': s.rstrip(), 'split': s.split(), 'splitlines': "
        "s.splitlines()}))\n";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, QString::number(uint(c))});
    // A failed start, a timeout of 20 seconds and a script error all end in an empty object, which
    // agreesWithPython() reports as a missing answer.
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace

class TestPyStr : public QObject
{
    Q_OBJECT
private slots:
    void lengthsCountCodePoints()
    {
        QCOMPARE(pystr::length(QString()), 0);
        // Each of these letters takes two bytes in UTF-8, so a count of bytes would give 6.
        QCOMPARE(pystr::length(QStringLiteral("şğü")), 3);
        QCOMPARE(pystr::length(QStringLiteral("a😀b")), 3); // 4 UTF-16 units
    }

    void whiteSpace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("split");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("empty") << QString() << QStringList() << QString();
        // Splitting without a separator treats a run of blanks as one gap, while stripping leaves
        // the two inner blanks alone.
        QTest::newRow("blanks") << "  a  b\t" << QStringList{"a", "b"} << "a  b";
        // The literals are cut after each escape because \x takes all hex digits that follow:
        // "\x1ca" would be a single escape, not 0x1c and the letter a.
        QTest::newRow("separators \\x1c-\\x1f") << "\x1c"
                                                   "a\x1f"
                                                   "b\x1d"
                                                << QStringList{"a", "b"}
                                                << "a\x1f"
                                                   "b";
        // The ideographic space splits the words but survives stripping, since it stands inside
        // the text; the thin space U+2009 at the end goes.
        QTest::newRow("nbsp, ideographic")
            << QString::fromUtf8("\u00a0a\u3000b\u2009") << QStringList{"a", "b"}
            << QString::fromUtf8("a\u3000b");
        QTest::newRow("zero-width and BOM are not space")
            << QString::fromUtf8("\ufeffa\u200bb")
            << QStringList{QString::fromUtf8("\ufeffa\u200bb")}
            << QString::fromUtf8("\ufeffa\u200bb");
    }
    void whiteSpace()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, split);
        QFETCH(QString, stripped);
        QCOMPARE(pystr::split(text), split);
        QCOMPARE(pystr::strip(text), stripped);
    }

    // The one helper for the whole program answers as the interpreter does for each edge
    // character: the error reports and the editor, chat and settings code all read it.
    void agreesWithPython_data()
    {
        QTest::addColumn<uint>("codePoint");
        for (char32_t c : kEdgeCharacters)
            QTest::addRow("U+%04X", uint(c)) << uint(c);
    }
    void agreesWithPython()
    {
        QFETCH(uint, codePoint);
        const char32_t c = codePoint;
        const QJsonObject python = pythonAnswers(c);
        // Without this check a missing interpreter would read as false and empty values, and
        // isspace would even seem to agree for characters that are not spaces.
        QVERIFY2(!python.isEmpty(), "/usr/bin/python3 gave no answer");
        const QString s = probe(c);
        QCOMPARE(pystr::isSpace(c), python["isspace"].toBool());
        QCOMPARE(pystr::strip(s), python["strip"].toString());
        QCOMPARE(pystr::lstrip(s), python["lstrip"].toString());
        QCOMPARE(pystr::rstrip(s), python["rstrip"].toString());
        QCOMPARE(pystr::split(s), strings(python["split"]));
        QCOMPARE(pystr::splitlines(s), strings(python["splitlines"]));
    }

    // A traceback's lines end at LF, CR and CRLF only; every other boundary stays inside
    // its line.
    void lineEndsOfAReport_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("final break adds nothing") << "a\nb\n" << QStringList{"a", "b"};
        // LF followed by CR leaves an empty line between "b" and "c", and the final CR ends "c"
        // without opening a fifth line.
        QTest::newRow("CRLF is one break, LF CR two")
            << "a\r\nb\n\rc\r" << QStringList{"a", "b", "", "c"};
        // The whole text is expected back as one line. splitlines() cuts at these same characters,
        // so the two functions cannot share one set of breaks.
        QTest::newRow("VT FF FS NEL LS stay") << QString::fromUtf8("a\x0b"
                                                                   "b\x0c"
                                                                   "c\x1c"
                                                                   "d\u0085e\u2028f")
                                              << QStringList{QString::fromUtf8("a\x0b"
                                                                               "b\x0c"
                                                                               "c\x1c"
                                                                               "d\u0085e\u2028f")};
        QTest::newRow("empty") << QString() << QStringList();
    }
    void lineEndsOfAReport()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(pystr::splitLineEnds(text), lines);
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1: not a whole number
        QTest::newRow("plain") << "42" << 42;
        QTest::newRow("blanks and sign") << QString::fromUtf8(" \u3000-7\t") << -7;
        // As in Python, an underscore is accepted between two digits and nowhere else, which the
        // next two rows confirm.
        QTest::newRow("underscores between digits") << "1_000" << 1000;
        QTest::newRow("underscore at the end") << "10_" << -1;
        QTest::newRow("double underscore") << "1__0" << -1;
        QTest::newRow("sign alone") << "+" << -1;
        // Python's integers have no upper bound, but the result here is an int, so a value past
        // 2147483647 is refused rather than wrapped.
        QTest::newRow("too large") << "99999999999" << -1;
        // Python's int() takes decimal digits of any script; U+0661 and U+0662 stand for 1 and 2.
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\u0661\u0662") << 12;
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        // A refusal becomes -1 here, so a row whose text really means -1 could not be told from a
        // refused one. The negative row uses -7, which is distinct.
        const std::optional<int> read = pystr::toInt(text);
        QCOMPARE(read.value_or(-1), value);
    }

    void splitOnBlankKeepsEmpties()
    {
        // With a separator given, n separators make n + 1 pieces: three blanks give four, one of
        // them empty before the first blank and one between the two neighbours. The parentheses
        // keep the commas in the braces from splitting the macro's arguments.
        QCOMPARE(pystr::split(QStringLiteral(" a  b"), QStringLiteral(" ")),
                 (QStringList{"", "a", "", "b"}));
        // An empty text with a separator is one empty piece, while the split without a separator
        // in whiteSpace_data() expects no piece at all.
        QCOMPARE(pystr::split(QString(), QStringLiteral(" ")), QStringList{""});
    }

    void splitlines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("final break adds nothing") << "a\nb\n" << QStringList{"a", "b"};
        QTest::newRow("CRLF is one break") << "a\r\nb\rc" << QStringList{"a", "b", "c"};
        QTest::newRow("LF CR is two") << "a\n\rb" << QStringList{"a", "", "b"};
        QTest::newRow("VT FF FS GS RS") << "1\x0b"
                                           "2\x0c"
                                           "3\x1c"
                                           "4\x1d"
                                           "5\x1e"
                                           "6"
                                        << QStringList{"1", "2", "3", "4", "5", "6"};
        QTest::newRow("NEL, LS, PS")
            << QString::fromUtf8("a\u0085b\u2028c\u2029d") << QStringList{"a", "b", "c", "d"};
        // US counts as white space for split() and strip() but ends no line, so the set of spaces
        // and the set of line breaks differ.
        QTest::newRow("US is no break") << "a\x1f"
                                           "b"
                                        << QStringList{"a\x1f"
                                                       "b"};
        QTest::newRow("empty") << QString() << QStringList();
    }
    void splitlines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(pystr::splitlines(text), lines);
    }

    void stripCharacterSet()
    {
        // The second argument is a set of characters, not a prefix. From the left d, e and f go
        // until "i" stops it; from the right "e" goes until "n" does, which leaves "in".
        QCOMPARE(pystr::strip(QStringLiteral("define"), QStringLiteral("def")), QString("in"));
        // The blank is not in the set, so stripping stops there and the blank stays.
        QCOMPARE(pystr::strip(QStringLiteral("class Foo"), QStringLiteral("clas")),
                 QString(" Foo"));
    }

    void floorDivision_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("q");
        QTest::newRow("positive") << 1320 << 2 << 660;
        // The quotient is rounded down, not towards zero: -5.5 becomes -6, where the C++ operator
        // gives -5. An exact quotient, as in the next row, needs no correction.
        QTest::newRow("-11 // 2") << -11 << 2 << -6;
        QTest::newRow("-10 // 2") << -10 << 2 << -5;
        QTest::newRow("11 // -2") << 11 << -2 << -6;
        // With equal signs the quotient is positive and 5.5 becomes 5, so a correction made for
        // every negative operand would be wrong.
        QTest::newRow("-11 // -2") << -11 << -2 << 5;
    }
    void floorDivision()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, q);
        // QCOMPARE wants the same type on both sides, hence the cast to the type floorDiv returns.
        QCOMPARE(pystr::floorDiv(a, b), static_cast<long long>(q));
    }

    void formatFill_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("filled"); // null: cannot be filled
        const QStringList two{"f.py", "py3"};
        // A value that no place uses is no error: "py3" is simply left out.
        QTest::newRow("auto") << "python3 {}" << two << "python3 f.py";
        QTest::newRow("manual, reordered") << "{1} {0} {1}" << two << "py3 f.py py3";
        // A doubled brace stands for one literal brace, so shell text such as ${TMPDIR} can be
        // written in a template.
        QTest::newRow("braces") << "${{TMPDIR}} {{}}" << two << "${TMPDIR} {}";
        QTest::newRow("no places") << "xterm" << two << "xterm";
        QTest::newRow("index too high") << "{2}" << two << QString();
        QTest::newRow("too many autos") << "{} {} {}" << two << QString();
        // Counted and numbered places may not be mixed, whichever comes first; the next row holds
        // the opposite order.
        QTest::newRow("auto then manual") << "{} {0}" << two << QString();
        QTest::newRow("manual then auto") << "{1} {}" << two << QString();
        QTest::newRow("named") << "{name}" << two << QString();
        // Python's own format would accept a width or a conversion; here a place may hold a number
        // or nothing, and the rest is refused.
        QTest::newRow("format spec") << "{0:>5}" << two << QString();
        QTest::newRow("conversion") << "{0!r}" << two << QString();
        QTest::newRow("lone open") << "a { b" << two << QString();
        QTest::newRow("open at end") << "a {" << two << QString();
        QTest::newRow("lone close") << "a } b" << two << QString();
    }
    void formatFill()
    {
        QFETCH(QString, templ);
        QFETCH(QStringList, values);
        QFETCH(QString, filled);
        // The test is for null, not for empty, so that a row could still expect an empty result.
        if (filled.isNull()) {
            QVERIFY_THROWS_FORMAT(kelva::core::formatFill(templ, values));
            // Both functions must refuse the same templates. What shellFill makes of a good one is
            // judged by running it in shellFillKeepsValuesWhole().
            QVERIFY_THROWS_FORMAT(kelva::core::shellFill(templ, values));
        } else {
            QCOMPARE(kelva::core::formatFill(templ, values), filled);
        }
    }

    // Each filled template runs in a real shell and must hand the value over as one
    // unchanged word, without running anything it holds.
    void shellFillKeepsValuesWhole_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("value");
        // Twelve values meet eight templates, 96 rows in all. The values cover word splitting,
        // command separators and substitution, both kinds of quote, backslash, line break,
        // variable expansion and the empty word.
        const QString values[] = {
            "plain.py",      "my file.py", "x;touch pwned", "$(touch pwned)",
            "`touch pwned`", "it's",       "say \"hi\"",    "back\\slash",
            "new\nline",     "",           "$HOME",         "a'b\"c$d`e\\f",
        };
        // The place stands bare, inside either kind of quote, behind a prefix in the same word, or
        // in a command that a second sh parses again. In the last template the place is outside
        // the quotes and the inner shell receives the value as $0.
        const QString templates[] = {
            "printf '[%s]' {}",           "printf '[%s]' {0}",
            "printf '[%s]' \"{}\"",       "printf '[%s]' '{}'",
            "printf '[%s]' \"pre-{}\"",   "sh -c \"printf '[%s]' {}\"",
            "sh -c 'printf \"[%s]\" {}'", "sh -c 'printf \"[%s]\" \"$0\"' {}",
        };
        for (const QString &t : templates)
            for (const QString &v : values)
                QTest::addRow("%s <- %s", qPrintable(t),
                              qPrintable(QString(v).replace('\n', "\\n")))
                    << t << v;
    }
    void shellFillKeepsValuesWhole()
    {
        QFETCH(QString, templ);
        QFETCH(QString, value);
        QTemporaryDir dir;
        // The values that try to run something call touch with a relative name, so the file would
        // appear in this fresh folder, where the last check looks for it.
        QVERIFY(QDir::setCurrent(dir.path()));
        const QString line = kelva::core::shellFill(templ, {value});
        const auto result = kelva::core::runProcess("/bin/sh", {"-c", line}, 10000);
        // Leaves the folder before the checks, since a failing one returns at once and the
        // temporary folder is then removed.
        QDir::setCurrent(QDir::tempPath());
        QVERIFY2(result.succeeded(), qPrintable(line + " : " + result.errText()));
        // printf repeats its format for each argument, so a value broken into words shows up as
        // "[my][file.py]" instead of "[my file.py]".
        const QString expected = templ.contains("pre-") ? "[pre-" + value + "]" : "[" + value + "]";
        QCOMPARE(result.outText(), expected);
        QVERIFY2(!QFile::exists(dir.filePath("pwned")), qPrintable(line));
    }

    void shellFillRefusesDoubleQuoting()
    {
        // A place inside quotes at two shell levels cannot be quoted reliably.
        QVERIFY_THROWS_FORMAT(kelva::core::shellFill("sh -c \"sh -c 'python3 {}'\"", {"a"}));
        // In a shell a backslash makes the next character literal, so it would swallow the opening
        // quote of the inserted word.
        QVERIFY_THROWS_FORMAT(kelva::core::shellFill("python3 \\{}", {"a"}));
    }

    void shellQuote()
    {
        // An empty word has to be written as '' or the shell would drop the argument.
        QCOMPARE(kelva::core::shellQuote(QString()), QString("''"));
        // Nothing can escape a quote inside single quotes, so the string is closed, a \' is added
        // and the string is opened again.
        QCOMPARE(kelva::core::shellQuote("it's"), QString("'it'\\''s'"));
    }
};

QTEST_GUILESS_MAIN(TestPyStr)
#include "tst_pystr.moc"
