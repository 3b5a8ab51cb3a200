#include "checks/checkerror.h"
#include "checks/datafile.h"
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
        words += readDataText(folder.filePath(name)).value().split(QLatin1Char('\n'),
                                                                  Qt::SkipEmptyParts);
    return WordList(words);
}

} // namespace

// The shipped datasets decide how good the suggestions are; these checks keep edits to
// them within the rules the suggester relies on.
class DatasetsTest : public QObject
{
    Q_OBJECT

private slots:
    void codeDatasetFollowsTheRules();
    void wordList();
    void importDataset();
    void typicalFaults_data();
    void typicalFaults();
};

void DatasetsTest::codeDatasetFollowsTheRules()
{
    const QString text = readDataText(kData + QStringLiteral("CodeDataset/CodeDataset.txt")).value();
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
            QVERIFY2(!punctuation || words.contains(token), (line + " : " + token).toUtf8().constData());
        }
    }
}

void DatasetsTest::wordList()
{
    const WordList words = shippedWords();
    for (const char *word : {"\"", "-", "print", "input", "if", "for", "in", "range", "(", ")",
                             ":", "=", "==", "+=", "-=", "//", "**", "append", "math"})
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
        QVERIFY2(line.startsWith(QLatin1String("import ")) || line.startsWith(QLatin1String("from ")),
                 qPrintable(line));
        QVERIFY2(kelva::core::PyHost::compile(line.toStdString()).ok, qPrintable(line));
    }
}

void DatasetsTest::typicalFaults_data()
{
    QTest::addColumn<QString>("faulty");
    QTest::addColumn<QString>("expected");
    QTest::newRow("misspelt print") << "prnt(\"Merhaba\")" << "print(\"Merhaba\")";
    QTest::newRow("missing colon after if") << "if sayi > 10" << "if sayi > 10:";
    QTest::newRow("missing colon after for") << "for i in range(10)" << "for i in range(10):";
    QTest::newRow("misspelt import") << "imoprt math" << "import math";
    QTest::newRow("misspelt input") << "isim = inpt(\"Adın ne?\")" << "isim = input(\"Adın ne?\")";
    QTest::newRow("string joined with a name") << "print(\"Merhaba \" + isim"
                                               << "print(\"Merhaba \" + isim)";
    QTest::newRow("Turkish name") << "if yaş > 18" << "if yaş > 18:";
    QTest::newRow("misspelt while") << "whle x < 10:" << "while x < 10:";
    QTest::newRow("misspelt method") << "liste.apend(5)" << "liste.append(5)";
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
