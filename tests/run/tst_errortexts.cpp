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
    static const QJsonArray rows = [] {
        const QString dir = QFileInfo(QStringLiteral(KELVA_ERROR_TEXTS_SOURCE)).absolutePath();
        const QByteArray out = kelva::runtest::pythonOutput(
            QStringLiteral("import sys, json; sys.path.insert(0, %1); import make_error_texts as m;"
                           "print(json.dumps(m.parse(%2)))")
                .arg(QString::fromLatin1(QJsonDocument(QJsonArray{dir}).toJson()).mid(1).chopped(2),
                     QString::fromLatin1(QJsonDocument(QJsonArray{QStringLiteral(KELVA_ERROR_TEXTS_SOURCE)})
                                             .toJson()).mid(1).chopped(2)));
        return QJsonDocument::fromJson(out).array();
    }();
    return rows;
}

} // namespace

class TestErrorTexts : public QObject
{
    Q_OBJECT
private slots:
    void templateToPattern_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("quoted name") << "NameError: name 'x' is not defined"
                                     << "NameError:\\ name\\ ('.*?')\\ is\\ not\\ defined";
        QTest::newRow("func and numbers")
            << "TypeError: func() takes # positional arguments but # were given"
            << "TypeError:\\ (\\S+)\\ takes\\ (\\d+)\\ positional\\ arguments\\ but\\ (\\d+)\\ were\\ given";
        QTest::newRow("no placeholder") << "IndexError: list index out of range"
                                        << "IndexError:\\ list\\ index\\ out\\ of\\ range";
        QTest::newRow("int() is no func()")
            << "ValueError: invalid literal for int() with base #: 'abc'"
            << "ValueError:\\ invalid\\ literal\\ for\\ int(\\(.*?\\))\\ with\\ base\\ (\\d+):\\ ('.*?')";
        QTest::newRow("type(s) reduced")
            << "TypeError: unsupported operand type(s) for +: 'int' and 'str'"
            << "TypeError:\\ unsupported\\ operand\\ type(\\(.*?\\))\\ for\\ \\+:\\ ('.*?')\\ and\\ ('.*?')";
        QTest::newRow("func with arguments") << "TypeError: func(a, b) failed" << "TypeError:\\ (\\S+)\\ failed";
        QTest::newRow("minus number") << "IndexError: index -# is out of range"
                                      << "IndexError:\\ index\\ (\\d+)\\ is\\ out\\ of\\ range";
        QTest::newRow("number forms") << "E: #-# and ## or #" << "E:\\ (\\d+)\\ and\\ (\\d+)\\ or\\ (\\d+)";
        QTest::newRow("word forms") << "E: ? of <TYPE>" << "E:\\ (\\S+)\\ of\\ (\\S+)";
        QTest::newRow("double quotes and brackets")
            << "E: \"x\" and [1, 2]" << "E:\\ (\".*?\")\\ and\\ (\\[.*?\\])";
        QTest::newRow("quote across a line break") << "E: 'a\nb'" << "E:\\ 'a\\\nb'";
    }
    void templateToPattern()
    {
        QFETCH(QString, english);
        QFETCH(QString, pattern);
        QCOMPARE(kelva::run::templateToPattern(english), pattern);
    }

    void fits_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("fits");
        QTest::newRow("name") << "NameError: name 'x' is not defined"
                              << "NameError: name 'total' is not defined" << true;
        QTest::newRow("name with suggestion") << "NameError: name 'x' is not defined"
                                              << "NameError: name 'tp' is not defined. Did you mean: 'tip'?" << false;
        QTest::newRow("call") << "TypeError: func() takes # positional arguments but # were given"
                              << "TypeError: area() takes 2 positional arguments but 3 were given" << true;
        QTest::newRow("call with a blank") << "TypeError: func(a, b) failed" << "TypeError: f(1, 2) failed"
                                           << false;
        QTest::newRow("digits only") << "IndexError: index -# is out of range"
                                     << "IndexError: index 5 is out of range" << true;
        QTest::newRow("no minus sign") << "IndexError: index -# is out of range"
                                       << "IndexError: index -5 is out of range" << false;
        QTest::newRow("other digits") << "E: #" << QString::fromUtf8("E: ٣") << true;
        QTest::newRow("final line break") << "IndexError: list index out of range"
                                          << "IndexError: list index out of range\n" << true;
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
        QVERIFY(rows->size() >= 80);
        const auto stored = kelva::runtest::queryRows(kDb, "SELECT hash, sample FROM errorMessage");
        QCOMPARE(stored.size(), rows->size());

        QJsonArray patterns, samples;
        for (size_t i = 0; i < rows->size(); ++i) {
            patterns << (*rows)[i].pattern;
            samples << stored[i][1].toString();
        }
        const QByteArray python = kelva::runtest::pythonOutput(
            "import json, re, sys\n"
            "d = json.load(sys.stdin)\n"
            "print(json.dumps([[j for j, p in enumerate(d['p'])"
            " if s == p or re.match('^' + p + '$', s, re.DOTALL)] for s in d['s']]))\n",
            QJsonDocument(QJsonObject{{"p", patterns}, {"s", samples}}).toJson());
        const QJsonArray theirs = QJsonDocument::fromJson(python).array();
        QCOMPARE(theirs.size(), samples.size());

        for (int s = 0; s < samples.size(); ++s) {
            QJsonArray ours;
            for (int p = 0; p < patterns.size(); ++p)
                if (kelva::run::fits((*rows)[p], samples[s].toString()))
                    ours << p;
            const QString key = stored[s][0].toString();
            QVERIFY2(ours == theirs[s].toArray(), qPrintable("engines differ on " + key));
            QVERIFY2(!ours.isEmpty() && ours.first().toInt() == s,
                     qPrintable("sample not translated by its own row: " + key));
        }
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
        static QString error;
        static const auto rows = loadRuntimeErrorTexts(kDb, &error);
        QVERIFY2(rows, qPrintable(error));
        QTemporaryDir dir;
        const QString traceback = kelva::runtest::runPython(dir.path(), program);
        const TracebackReport report = translateTraceback(
            traceback, *rows, [](const QString &hash) { return englishTemplateFor(kDb, hash); });
        QVERIFY2(report.kind == TracebackReport::Kind::Translated, qPrintable(traceback));
        QCOMPARE(report.hash, key);
        QVERIFY2(!report.shownText.contains(QRegularExpression("'[A-ZÇĞİÖŞÜ]{2,}[0-9]?'")),
                 qPrintable(report.shownText));
    }
};

QTEST_GUILESS_MAIN(TestErrorTexts)
#include "tst_errortexts.moc"
