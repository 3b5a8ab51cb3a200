/*
 * Checks which part of a finished run's error output finishedRunError() takes as the error. The
 * data function gives rows of output text, exit status and expected error, and the test function
 * runs once per row. Expected texts are cut from the same constants as the input, so a match is
 * exact to the last line break. An empty status stands for a run whose exit code is not known.
 */
#include "run/runerrorfile.h"

#include <QtTest>

#include <optional>

using namespace kelva::run;

// QTest::addColumn() and QFETCH carry values through QVariant, which needs this type declared.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

const QString kDivision = QStringLiteral("Traceback (most recent call last):\n"
                                         "  File \"/ev/soru.py\", line 3, in <module>\n"
                                         "    print(10 / int(sayi))\n"
                                         "ZeroDivisionError: division by zero\n");

const QString kFloat = QStringLiteral("Traceback (most recent call last):\n"
                                      "  File \"/ev/boy.py\", line 1, in <module>\n"
                                      "    boy = float(input(\"Boyun: \"))\n"
                                      "ValueError: could not convert string to float: '1,65'\n");

} // namespace

// What a finished run's error output holds as its error.
class TestRunErrorFile : public QObject
{
    Q_OBJECT
private slots:
    void theErrorOfAFinishedRun_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("status");
        QTest::addColumn<QString>("error"); // "-" for none
        const std::optional<int> unknown;
        QTest::newRow("a traceback alone") << kDivision << std::optional<int>(1) << kDivision;
        // The prompts end without a line break, so the traceback's heading starts in the middle of
        // a line and the cut must fall there.
        QTest::newRow("prompts before it, on its line")
            << "Adın ne? Kaç yaşındasın? " + kDivision << unknown << kDivision;
        QTest::newRow("a prompt with Error and colons before it")
            << "Error: bir sayı girin: " + kFloat << std::optional<int>(1) << kFloat;
        QTest::newRow("a warning before it")
            << "/ev/soru.py:1: UserWarning: dikkat\n  warnings.warn(\"dikkat\")\n" + kDivision
            << unknown << kDivision;
        QTest::newRow("a child's lines after it")
            << "çocuk: 0\n" + kDivision + "çocuk: 1\nçocuk: 2\n"
            << std::optional<int>(1) << kDivision;
        // The heading with its line break is 35 characters, so left(36) also takes the first of
        // the two blanks that indent the File line. The child's line follows that blank, and the
        // expected error keeps it where it stands.
        QTest::newRow("a child's line among the frames")
            << kDivision.left(36) + "çocuk: 1\n" + kDivision.mid(36) << unknown
            << kDivision.left(36) + "çocuk: 1\n" + kDivision.mid(36);
        const QString chained = kFloat
                                + "\nDuring handling of the above exception, another "
                                  "exception occurred:\n\n"
                                + kDivision;
        QTest::newRow("a chain of tracebacks") << "Boyun: " + chained << unknown << chained;
        // Python prints no traceback heading for a syntax error, so the error has to be found from
        // its File line on.
        const QString syntax = QStringLiteral("  File \"/ev/s.py\", line 2\n    if x\n        ^\n"
                                              "SyntaxError: expected ':'\n");
        QTest::newRow("a syntax error") << syntax << std::optional<int>(1) << syntax;
        QTest::newRow("an exception line alone") << QStringLiteral("x\ncsv.Error: bozuk\n")
                                                 << unknown << QStringLiteral("csv.Error: bozuk\n");
        QTest::newRow("prompts only") << QStringLiteral("Adın ne? Soyadın ne? ") << unknown << "-";
        QTest::newRow("prompts that end their lines, with Error and colons")
            << QStringLiteral("Error: sayı girin:\nHata: tekrar:\n") << unknown << "-";
        // A class name and a colon with nothing after them are still a prompt; compare the
        // csv.Error row, which has a message and a line break.
        QTest::newRow("a prompt naming an error, not yet answered")
            << QStringLiteral("ValueError: ") << unknown << "-";
        QTest::newRow("a warning alone")
            << QStringLiteral("/ev/a.py:1: UserWarning: dikkat\n  warnings.warn(\"dikkat\")\n")
            << unknown << "-";
        // Status 0 outweighs the text: the same traceback that counts with status 1 gives no error
        // here.
        QTest::newRow("a traceback of a program that ended well")
            << kDivision << std::optional<int>(0) << "-";
        QTest::newRow("a shell that could not start it")
            << QStringLiteral("sh: 1: /yok/python3: not found\n") << std::optional<int>(127)
            << QStringLiteral("sh: 1: /yok/python3: not found\n");
    }
    void theErrorOfAFinishedRun()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, status);
        QFETCH(QString, error);
        const std::optional<QString> found = finishedRunError(text, status);
        // An empty result becomes "-", the mark the rows use for no error.
        QCOMPARE(found.value_or("-"), error);
        // Without the status, whatever holds an error is a traceback's shape.
        if (!status && error != "-")
            QVERIFY(hasTracebackShape(text));
    }
};

QTEST_APPLESS_MAIN(TestRunErrorFile)
#include "tst_runerrorfile.moc"
