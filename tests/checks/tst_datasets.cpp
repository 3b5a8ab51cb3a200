#include "checks/checkerror.h"
#include "checks/datafile.h"
#include "checks/fixgate.h"
#include "checks/hostedpython.h"
#include "checks/linetokens.h"
#include "core/pyhost.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace kelva::checks;

namespace {

const QString kData = QStringLiteral(KELVA_DATA_SOURCE "/Data/");

QStringList dataLines(const QString &relative)
{
    return readDataText(kData + relative).value().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

WordList shippedWords()
{
    QStringList words;
    const QDir folder(kData + QStringLiteral("Python_Words"));
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
        words += readDataText(folder.filePath(name))
                     .value()
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return WordList(words);
}

// A dataset line as a learner's program would hold it: its placeholders filled, the
// block it belongs in around it, a body under it, and the names it reads defined first.
struct InContext
{
    QStringList lines;
    int row = 0;
};

InContext inContext(QString entry)
{
    entry.replace(QLatin1String("_STR_:{}"), QLatin1String("{}"));
    entry.replace(QLatin1String("_STR_"), QLatin1String("metin"));
    const QString head = entry.section(QLatin1Char(' '), 0, 0).section(QLatin1Char(':'), 0, 0);
    QStringList lines;
    QString indent;
    if (head == QLatin1String("return") || head == QLatin1String("yield")
        || head == QLatin1String("global") || head == QLatin1String("nonlocal")) {
        lines << QStringLiteral("def f():");
        indent = QStringLiteral("    ");
    } else if (head == QLatin1String("break") || head == QLatin1String("continue")) {
        lines << QStringLiteral("while True:");
        indent = QStringLiteral("    ");
    } else if (head == QLatin1String("elif") || head == QLatin1String("else")) {
        lines << QStringLiteral("if True:") << QStringLiteral("    pass");
    } else if (head == QLatin1String("except") || head == QLatin1String("finally")) {
        lines << QStringLiteral("try:") << QStringLiteral("    pass");
    }
    InContext context{lines, int(lines.size())};
    context.lines << indent + entry;
    if (opensBlock(entry))
        context.lines << indent + QStringLiteral("    pass");
    if (head == QLatin1String("try"))
        context.lines << QStringLiteral("except Exception:") << QStringLiteral("    pass");
    const auto probe = hosted::probeLine(context.lines.join(QLatin1Char('\n')), context.row + 1);
    if (probe && !probe->syntax) {
        for (const QString &name : probe->undefined) {
            // Of a kind nothing can tell, as a value read from a file would be.
            context.lines.prepend(name + QStringLiteral(" = eval(\"0\")"));
            ++context.row;
        }
    }
    return context;
}

// The same line with the fault a learner most often makes in it: the colon of a block
// left out, the last bracket left open, or the leading keyword misspelt. None when the
// line has none of these.
std::optional<QString> withTypicalFault(const QString &line)
{
    const QString code = line.trimmed();
    if (opensBlock(code) || code.endsWith(QLatin1Char(')')) || code.endsWith(QLatin1Char(']')))
        return line.left(line.size() - 1);
    const QString head = code.section(QLatin1Char(' '), 0, 0);
    if (head.size() >= 3 && head.at(0).isLetter() && knownNames().keywords.contains(head)) {
        const QString misspelt = head.mid(1, 1) + head.left(1) + head.mid(2);
        return QString(line).replace(line.indexOf(head), head.size(), misspelt);
    }
    return std::nullopt;
}

} // namespace

// The shipped datasets decide how good the suggestions are; these checks keep edits to
// them within the rules the suggester relies on.
class DatasetsTest : public QObject
{
    Q_OBJECT

private slots:
    void codeDatasetFollowsTheRules();
    void everyEntryPassesTheGate();
    void wordList();
    void importDataset();
    void typicalFaults_data();
    void typicalFaults();
};

void DatasetsTest::codeDatasetFollowsTheRules()
{
    const QString text =
        readDataText(kData + QStringLiteral("CodeDataset/CodeDataset.txt")).value();
    QVERIFY(text.endsWith(QLatin1Char('\n')));
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() >= 2000, qPrintable(QString::number(lines.size())));
    QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), lines.size());
    QCOMPARE(text.count(QLatin1Char('\n')), lines.size()); // no blank lines

    const WordList words = shippedWords();
    const QRegularExpression string(QStringLiteral("\"([^\"]*)\""));
    const QRegularExpression target(QStringLiteral("^([A-Za-z_][A-Za-z_0-9]*) ="));
    for (const QString &line : lines) {
        const QByteArray where = line.toUtf8();
        QVERIFY2(line == line.trimmed(), where.constData());
        QVERIFY2(!line.contains(QLatin1String("_NUM_")), where.constData());
        QVERIFY2(!line.contains(QLatin1Char('\'')), where.constData());
        for (auto it = string.globalMatch(line); it.hasNext();) {
            const QString inside = it.next().captured(1);
            QVERIFY2(inside == QLatin1String("_STR_") || inside == QLatin1String("_STR_:{}"),
                     where.constData());
        }
        // A name the line assigns to is the learner's kind of name, never a Python word.
        const auto assigned = target.match(line);
        if (assigned.hasMatch())
            QVERIFY2(!words.contains(assigned.captured(1)), where.constData());

        const auto tokens = tokenizeLine(line);
        QVERIFY2(tokens.ok(), where.constData());
        for (const QString &token : *tokens) {
            const bool punctuation = std::none_of(token.begin(), token.end(), [](QChar c) {
                return c.isLetterOrNumber() || c == QLatin1Char('_');
            });
            QVERIFY2(!punctuation || words.contains(token),
                     (line + " : " + token).toUtf8().constData());
        }
    }
}

// Every line the suggester can offer must get through the gate that stands before the
// learner: in a program around it, as the fix of its most typical fault, or, for a line
// without one, as a line that compiles and reads no undefined name.
void DatasetsTest::everyEntryPassesTheGate()
{
    QStringList failures;
    for (const QString &entry : dataLines(QStringLiteral("CodeDataset/CodeDataset.txt"))) {
        const InContext context = inContext(entry);
        const QString fixedLine = context.lines.at(context.row);
        if (const std::optional<QString> faulty = withTypicalFault(fixedLine)) {
            QStringList program = context.lines;
            program[context.row] = *faulty;
            const GateVerdict verdict = gateFix(program, context.row, fixedLine);
            if (!verdict.passed)
                failures << entry + QStringLiteral("  (") + verdict.reason + QLatin1Char(')');
        } else {
            const auto probe =
                hosted::probeLine(context.lines.join(QLatin1Char('\n')), context.row + 1);
            if (!probe || probe->syntax || !probe->undefined.isEmpty())
                failures << entry + QStringLiteral("  (does not compile in its program)");
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    for (const QString &entry : dataLines(QStringLiteral("CodeDataset/ImportDataset.txt"))) {
        const auto probe = hosted::probeLine(entry, 1);
        QVERIFY2(probe && !probe->syntax, qPrintable(entry));
    }
}

void DatasetsTest::wordList()
{
    const WordList words = shippedWords();
    for (const char *word : {"\"", "-", "print", "input", "if", "for", "in", "range", "(", ")", ":",
                             "=", "==", "+=", "-=", "//", "**", "append", "math"})
        QVERIFY2(words.contains(QString::fromUtf8(word)), word);
    // Learners' names must stay their own, so they can be carried into a suggestion.
    for (const char *name : {"x", "i", "sayi", "isim", "liste", "toplam", "_STR_", "_STR_:{}"})
        QVERIFY2(!words.contains(QString::fromUtf8(name)), name);
    QVERIFY(!words.contains(QString()));
}

void DatasetsTest::importDataset()
{
    const QStringList lines = dataLines(QStringLiteral("CodeDataset/ImportDataset.txt"));
    QVERIFY(lines.size() >= 20);
    QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), lines.size());
    for (const QString &line : lines) {
        QVERIFY2(line.startsWith(QLatin1String("import "))
                     || line.startsWith(QLatin1String("from ")),
                 qPrintable(line));
        QVERIFY2(kelva::core::PyHost::compile(line.toStdString()).ok, qPrintable(line));
    }
}

void DatasetsTest::typicalFaults_data()
{
    QTest::addColumn<QString>("faulty");
    QTest::addColumn<QString>("expected");
    QTest::newRow("misspelt print") << "prnt(\"Merhaba\")"
                                    << "print(\"Merhaba\")";
    QTest::newRow("missing colon after if") << "if sayi > 10"
                                            << "if sayi > 10:";
    QTest::newRow("missing colon after for") << "for i in range(10)"
                                             << "for i in range(10):";
    QTest::newRow("misspelt import") << "imoprt math"
                                     << "import math";
    QTest::newRow("misspelt input") << "isim = inpt(\"Adın ne?\")"
                                    << "isim = input(\"Adın ne?\")";
    QTest::newRow("string joined with a name") << "print(\"Merhaba \" + isim"
                                               << "print(\"Merhaba \" + isim)";
    QTest::newRow("Turkish name") << "if yaş > 18"
                                  << "if yaş > 18:";
    QTest::newRow("misspelt while") << "whle x < 10:"
                                    << "while x < 10:";
    QTest::newRow("misspelt method") << "liste.apend(5)"
                                     << "liste.append(5)";
}

// The shipped dataset end to end: the fixes compared token by token (blanks aside).
void DatasetsTest::typicalFaults()
{
    QFETCH(QString, faulty);
    QFETCH(QString, expected);
    auto suggester = checkError::create(QStringLiteral(KELVA_DATA_SOURCE));
    QVERIFY(suggester.ok());
    const auto result = suggester->run({faulty}, 0, {}, {}, 1);
    QVERIFY(result.ok() && result->has_value());
    const QString answer = (*result)->last();
    QVERIFY2(tokenizeLine(answer.trimmed()).value() == tokenizeLine(expected).value(),
             qPrintable(answer));
}

QTEST_GUILESS_MAIN(DatasetsTest)
#include "tst_datasets.moc"
