// A failure is reported one way: through core::reportFailure (or the guard that calls it),
// which prints the line and keeps it in the failure log a teacher can send. Nothing else in
// src/ prints on standard output or error, nor through Qt's message functions, whose lines
// would reach no log. The places that must print on their own are listed with the reason.

#include "support/sourcescan.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

namespace {

struct Allowed
{
    const char *file; // below src/
    const char *reason;
};

const Allowed allowed[] = {
    {"core/report.cpp", "the report helper itself"},
    {"app/main.cpp",
     "a start that cannot go on is told on standard error, before the program folder's "
     "settings could be read"},
};

const QRegularExpression &printing()
{
    static const QRegularExpression expression(
        QStringLiteral("\\bstd::(cout|cerr|clog)\\b|(^|[^\\w])(f?printf|f?puts|perror)\\s*\\(|"
                       "\\bq(Debug|Info|Warning|Critical)\\s*\\("));
    return expression;
}

bool isAllowed(const QString &file)
{
    for (const Allowed &a : allowed)
        if (file == QLatin1String(a.file))
            return true;
    return false;
}

} // namespace

class TestOneReport : public QObject
{
    Q_OBJECT

private slots:
    void patternFindsPrinting_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("found");
        QTest::newRow("cout") << "std::cout << \"error: \" << e.what() << std::endl;" << true;
        QTest::newRow("cerr") << "std::cerr << x;" << true;
        QTest::newRow("printf") << "std::printf(\"error %s\\n\", what);" << true;
        QTest::newRow("fprintf") << "fprintf(stderr, \"x\");" << true;
        QTest::newRow("puts") << "::puts(text);" << true;
        QTest::newRow("qWarning") << "qWarning(\"error tone %s\", p);" << true;
        QTest::newRow("qDebug stream") << "qDebug() << x;" << true;
        QTest::newRow("snprintf formats") << "std::snprintf(buf, sizeof buf, \"%d\", n);" << false;
        QTest::newRow("the helper") << "core::reportFailure(lcRun, line);" << false;
        QTest::newRow("a name that ends so") << "void printflow();" << false;
        QTest::newRow("comment") << "x(); // printf(\"no\")" << false;
    }

    void patternFindsPrinting()
    {
        QFETCH(QString, line);
        QFETCH(bool, found);
        QCOMPARE(printing().match(kelva::test::codeOf(line)).hasMatch(), found);
    }

    void nothingPrintsOutsideTheHelper()
    {
        const QString root = kelva::test::sourceDir();
        QVERIFY2(QFileInfo(root + QStringLiteral("/core/report.h")).isFile(), qPrintable(root));
        QStringList unlisted;
        const bool read = kelva::test::forEachSourceLine(root, [&](const QString &file, int number,
                                                                   const QString &line) {
            if (!isAllowed(file) && printing().match(line).hasMatch())
                unlisted << QStringLiteral("%1:%2: %3").arg(file).arg(number).arg(line.trimmed());
        });
        QVERIFY(read);
        QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("\n") + unlisted.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestOneReport)
#include "tst_onereport.moc"
