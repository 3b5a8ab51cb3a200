/*
 * Checks that Python error messages find the right row in the table of translated texts. The first
 * slots compare hand-written templates with the patterns built from them and try those patterns on
 * single lines. The later ones load the shipped database and hold it against a real interpreter:
 * its re module, the messages its built-ins raise, and the tracebacks of sample programs. Row
 * order matters throughout, because the first row that fits a message is the one that tells it.
 */
#include "run/errortexts.h"
#include "run/tracebacktranslator.h"
#include "runtestkit.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelva::run;

namespace {

const QString kDb = QStringLiteral(KELVA_ERROR_TEXTS_DB);

// The source rows (key, sample and program) as the generator reads them.
QJsonArray sourceRows()
{
    // Filled on the first call, so Python is started once however often the rows are asked for.
    static const QJsonArray rows = [] {
        const QString dir = QFileInfo(QStringLiteral(KELVA_ERROR_TEXTS_SOURCE)).absolutePath();
        // Each path becomes a Python string literal by way of JSON, which takes care of quotes and
        // backslashes. The path is wrapped in a one-element array; mid(1) drops the opening
        // bracket and chopped(2) the closing one with its line break. The line breaks left around
        // the string do no harm, since both values stand inside parentheses.
        const QByteArray out = kelva::runtest::pythonOutput(
            QStringLiteral("import sys, json; sys.path.insert(0, %1); import make_error_texts as m;"
                           "print(json.dumps(m.parse(%2)))")
                .arg(QString::fromLatin1(QJsonDocument(QJsonArray{dir}).toJson()).mid(1).chopped(2),
                     QString::fromLatin1(
                         QJsonDocument(QJsonArray{QStringLiteral(KELVA_ERROR_TEXTS_SOURCE)})
                             .toJson())
                         .mid(1)
                         .chopped(2)));
        // Output that is no JSON gives an empty array here; the row count checked in
        // realTracebacks_data() catches that.
        return QJsonDocument::fromJson(out).array();
    }();
    return rows;
}

} // namespace

// Qt Test calls the slot ending in _data first and then runs its namesake once for each row added
// there.
class TestErrorTexts : public QObject
{
    Q_OBJECT
private slots:
    void templateToPattern_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("pattern");
        // The quotes belong to the captured group, so the value is caught as 'total' with its
        // quotes. Blanks are escaped as well as signs, and the expected strings must show that.
        QTest::newRow("quoted name") << "NameError: name 'x' is not defined"
                                     << "NameError:\\ name\\ ('.*?')\\ is\\ not\\ defined";
        // func() with its parentheses becomes one group without blanks, and each # a group of
        // digits.
        QTest::newRow("func and numbers")
            << "TypeError: func() takes # positional arguments but # were given"
            << "TypeError:\\ (\\S+)\\ takes\\ (\\d+)\\ positional\\ arguments\\ but\\ (\\d+)\\ "
               "were\\ given";
        QTest::newRow("no placeholder") << "IndexError: list index out of range"
                                        << "IndexError:\\ list\\ index\\ out\\ of\\ range";
        // Here int stays literal and just the parentheses turn into a group; the word func is what
        // makes a whole call a placeholder.
        QTest::newRow("int() is no func()")
            << "ValueError: invalid literal for int() with base #: 'abc'"
            << "ValueError:\\ invalid\\ literal\\ for\\ int(\\(.*?\\))\\ with\\ base\\ (\\d+):\\ "
               "('.*?')";
        QTest::newRow("type(s) reduced")
            << "TypeError: unsupported operand type(s) for +: 'int' and 'str'"
            << "TypeError:\\ unsupported\\ operand\\ type(\\(.*?\\))\\ for\\ \\+:\\ ('.*?')\\ "
               "and\\ ('.*?')";
        QTest::newRow("func with arguments") << "TypeError: func(a, b) failed"
                                             << "TypeError:\\ (\\S+)\\ failed";
        // The minus sign is swallowed together with the #, so the pattern takes the bare number;
        // fits_data() shows what follows from that.
        QTest::newRow("minus number") << "IndexError: index -# is out of range"
                                      << "IndexError:\\ index\\ (\\d+)\\ is\\ out\\ of\\ range";
        // Both #-# and ## shrink to a single group of digits.
        QTest::newRow("number forms") << "E: #-# and ## or #"
                                      << "E:\\ (\\d+)\\ and\\ (\\d+)\\ or\\ (\\d+)";
        QTest::newRow("word forms") << "E: ? of <TYPE>"
                                    << "E:\\ (\\S+)\\ of\\ (\\S+)";
        QTest::newRow("double quotes and brackets") << "E: \"x\" and [1, 2]"
                                                    << "E:\\ (\".*?\")\\ and\\ (\\[.*?\\])";
        // A quoted part that runs over a line break is no placeholder: the quotes stay literal and
        // the line break is escaped like any other special character.
        QTest::newRow("quote across a line break") << "E: 'a\nb'"
                                                   << "E:\\ 'a\\\nb'";
    }
    void templateToPattern()
    {
        QFETCH(QString, english);
        QFETCH(QString, pattern);
        // The qualified name is needed because the slot hides the free function it tests.
        QCOMPARE(kelva::run::templateToPattern(english), pattern);
    }

    void fits_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("fits");
        QTest::newRow("name") << "NameError: name 'x' is not defined"
                              << "NameError: name 'total' is not defined" << true;
        // The pattern has to cover the whole line, so a suggestion after the known words makes it
        // fail.
        QTest::newRow("name with suggestion")
            << "NameError: name 'x' is not defined"
            << "NameError: name 'tp' is not defined. Did you mean: 'tip'?" << false;
        QTest::newRow("call") << "TypeError: func() takes # positional arguments but # were given"
                              << "TypeError: area() takes 2 positional arguments but 3 were given"
                              << true;
        // The call placeholder stops at a blank: f(1, matches, but the rest of the arguments does
        // not.
        QTest::newRow("call with a blank") << "TypeError: func(a, b) failed"
                                           << "TypeError: f(1, 2) failed" << false;
        QTest::newRow("digits only") << "IndexError: index -# is out of range"
                                     << "IndexError: index 5 is out of range" << true;
        // The sign went with the placeholder, so nothing in the pattern can take the minus before
        // the 5.
        QTest::newRow("no minus sign") << "IndexError: index -# is out of range"
                                       << "IndexError: index -5 is out of range" << false;
        // Python's \d takes decimal digits of other scripts too, so our matcher must do the same.
        QTest::newRow("other digits") << "E: #" << QString::fromUtf8("E: ٣") << true;
        // One line break at the end is tolerated, as Python's $ does.
        QTest::newRow("final line break") << "IndexError: list index out of range"
                                          << "IndexError: list index out of range\n"
                                          << true;
    }
    void fits()
    {
        QFETCH(QString, english);
        QFETCH(QString, line);
        QFETCH(bool, fits);
        QCOMPARE(kelva::run::fits(makeRuntimeErrorText(english, "k", "t"), line), fits);
    }

    // Every shipped row: its sample is translated by the row itself (so no earlier row
    // shadows it), and Python's re agrees with our matcher on every pattern and sample.
    void shippedRowsAgreeWithPython()
    {
        QString error;
        const auto rows = loadRuntimeErrorTexts(kDb, &error);
        QVERIFY2(rows, qPrintable(error));
        // Without this floor a nearly empty table would pass, since the loops below would have
        // little to check.
        QVERIFY(rows->size() >= 80);
        // Index i must mean the same row in both lists: the pattern comes from the loaded table,
        // the sample and the key from this query.
        const auto stored = kelva::runtest::queryRows(kDb, "SELECT hash, sample FROM errorMessage");
        QCOMPARE(stored.size(), rows->size());

        QJsonArray patterns, samples;
        for (size_t i = 0; i < rows->size(); ++i) {
            patterns << (*rows)[i].pattern;
            samples << stored[i][1].toString();
        }
        // For each sample Python returns the ascending indices of the patterns that match it. A
        // pattern equal to the sample counts without any matching, and DOTALL lets a placeholder
        // run over line breaks.
        const QByteArray python = kelva::runtest::pythonOutput(
            "import json, re, sys\n"
            "d = json.load(sys.stdin)\n"
            "print(json.dumps([[j for j, p in enumerate(d['p'])"
            " if s == p or re.match('^' + p + '$', s, re.DOTALL)] for s in d['s']]))\n",
            QJsonDocument(QJsonObject{{"p", patterns}, {"s", samples}}).toJson());
        const QJsonArray theirs = QJsonDocument::fromJson(python).array();
        // If Python printed nothing usable the array is empty, and the test stops here before
        // indexing into it.
        QCOMPARE(theirs.size(), samples.size());

        for (int s = 0; s < samples.size(); ++s) {
            QJsonArray ours;
            for (int p = 0; p < patterns.size(); ++p)
                if (kelva::run::fits((*rows)[p], samples[s].toString()))
                    ours << p;
            const QString key = stored[s][0].toString();
            QVERIFY2(ours == theirs[s].toArray(), qPrintable("engines differ on " + key));
            // For sample 12 the list [12, 40] passes, because row 12 is met first, while [7, 12]
            // fails, because row 7 would shadow it.
            QVERIFY2(!ours.isEmpty() && ours.first().toInt() == s,
                     qPrintable("sample not translated by its own row: " + key));
        }
    }

    // The interpreter's own messages a school program meets, walked by calling the
    // built-ins, the operators and the methods beginners use with values of every kind
    // they write: each one is told by a row of its own, not by a general one.
    void interpreterMessagesAreTold()
    {
        // The 11 values give 1 + 11 + 121 calls for each built-in, with none, one and two
        // arguments. Messages are kept in a set, so repeats count once. Methods run on a fresh
        // copy of the value, so that pop or append cannot change what the next call sees.
        static const char walk[] = R"PY(
import itertools, math, operator, random, traceback
values = [None, "abc", "12", 3, -1, 2.5, [1, 2], (1,), {"a": 1}, 0, ""]
seen = set()
def attempt(f, count):
    for args in itertools.product(values, repeat=count):
        try:
            f(*args)
        except Exception as e:
            seen.add(traceback.format_exception_only(type(e), e)[-1].strip())
for f in [abs, chr, ord, int, float, str, len, round, sum, max, min, range, sorted, divmod, pow,
          list, tuple, dict, set, enumerate, zip, reversed, bin, hex, any, all]:
    for count in range(3):
        attempt(f, count)
for op in [operator.add, operator.sub, operator.mul, operator.truediv, operator.floordiv,
           operator.mod, operator.pow, operator.lt, operator.getitem, operator.contains]:
    attempt(op, 2)
attempt(operator.neg, 1)
for f in [math.sqrt, math.floor, math.ceil, math.log, random.randint, random.choice,
          random.randrange, random.shuffle]:
    for count in (1, 2):
        attempt(f, count)
for value in ["abc", [1, 2], {"a": 1}]:
    for name in ["index", "remove", "pop", "split", "join", "append", "insert", "count", "find",
                 "replace", "upper", "lower", "get", "sort", "extend"]:
        if hasattr(value, name):
            for count in range(3):
                attempt(lambda *a: getattr(type(value)(value), name)(*a), count)
print("\n".join(sorted(seen)))
)PY";
        QString error;
        const auto rows = loadRuntimeErrorTexts(kDb, &error);
        QVERIFY2(rows, qPrintable(error));
        const QStringList messages =
            QString::fromUtf8(kelva::runtest::pythonOutput(QString::fromLatin1(walk)))
                .split('\n', Qt::SkipEmptyParts);
        // Guards against a walk that broke off early and left little to check.
        QVERIFY(messages.size() > 300);
        // Beyond what a school program writes: a number base, an encoding, a dictionary
        // built from pairs, a dictionary looked for in a list, no start for index().
        static const QRegularExpression beyond(QStringLiteral(
            "^ValueError: int\\(\\) base|encoding|dictionary update sequence|^ValueError: \\{"
            "|^TypeError: slice indices must be integers or have"));
        QStringList untold;
        for (const QString &message : messages) {
            if (beyond.match(message).hasMatch())
                continue;
            // The first row that fits is taken, so a general row standing too early shows up as
            // well.
            const auto row =
                std::find_if(rows->begin(), rows->end(), [&](const RuntimeErrorText &r) {
                    return kelva::run::fits(r, message);
                });
            // A message caught by the row for general syntax errors counts as untold, as if no row
            // had fitted.
            if (row == rows->end() || row->hash == QLatin1String("invalid_syntax"))
                untold << message;
        }
        // All untold messages are gathered before the test fails, so one run lists every gap.
        QVERIFY2(untold.isEmpty(), qPrintable(untold.join('\n')));
    }

    // Each row's program, run by the learner's interpreter, ends in a traceback that the
    // row itself translates.
    void realTracebacks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("program");
        const QJsonArray rows = sourceRows();
        QVERIFY(rows.size() >= 80);
        for (const auto &value : rows) {
            const QJsonObject row = value.toObject();
            QStringList lines;
            // The source keeps a program as an array of lines; they are joined again and closed
            // with a line break.
            for (const auto &l : row["prog"].toArray())
                lines << l.toString();
            QTest::newRow(qPrintable(row["key"].toString()))
                << row["key"].toString() << lines.join('\n') + '\n';
        }
    }
    void realTracebacks()
    {
        QFETCH(QString, key);
        QFETCH(QString, program);
        // The slot runs once for each program, so the table is kept in statics and loaded a single
        // time.
        static QString error;
        static const auto rows = loadRuntimeErrorTexts(kDb, &error);
        QVERIFY2(rows, qPrintable(error));
        // A new directory for each program keeps files of one from reaching the next; it is
        // removed when the slot ends.
        QTemporaryDir dir;
        const QString traceback = kelva::runtest::runPython(dir.path(), program);
        const TracebackReport report = translateTraceback(
            traceback, *rows, [](const QString &hash) { return englishTemplateFor(kDb, hash); });
        QVERIFY2(report.kind == TracebackReport::Kind::Translated, qPrintable(traceback));
        // Being translated is not enough: the row must be the one the program was written for.
        QCOMPARE(report.hash, key);
        // Placeholders in the translated texts are quoted capitals, perhaps with a digit, such as
        // 'AD' or 'AD2'. One still present in the shown text was never filled with a value.
        QVERIFY2(!report.shownText.contains(QRegularExpression("'[A-ZÇĞİÖŞÜ]{2,}[0-9]?'")),
                 qPrintable(report.shownText));
    }
};

QTEST_GUILESS_MAIN(TestErrorTexts)
#include "tst_errortexts.moc"
