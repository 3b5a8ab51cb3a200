#include "checks/deadcodechecker.h"
#include "checks/pycodechecker.h"

#include "fixtures.h"
#include "support/testenv.h"

#include <QtTest>

using namespace kelva::checks;

class CodeCheckersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readReport_data();
    void readReport();
    void styleFindings();
    void styleIgnoresUserSettings();
    void styleOfMissingFile();
    void deadCodeWording();
    void deadCodeConditionsInTurkish();
    void deadCodeOfBrokenProgram();
    void deadCodeOfCleanProgram();

private:
    // HOME is a temporary folder for the whole run; the embedded interpreter reads it
    // once, when it starts.
    kelva::test::ProgramFolder m_folder{false};
};

void CodeCheckersTest::initTestCase()
{
    qunsetenv("XDG_CONFIG_HOME");
    m_folder.write(QStringLiteral("findings.py"), fixture("style_findings.py"));
    m_folder.write(QStringLiteral("clean.py"), fixture("style_clean.py"));
    m_folder.write(QStringLiteral("a:b/with:colon.py"), fixture("style_findings.py"));
    // A learner's own settings that would hide E225; the check must not read them.
    QDir().mkpath(m_folder.home() + QStringLiteral("/.config"));
    QFile config(m_folder.home() + QStringLiteral("/.config/pycodestyle"));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[pycodestyle]\nignore = E225\n");
}

void CodeCheckersTest::readReport_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("empty") << "" << QStringList() << QStringList() << QStringList();
    QTest::newRow("colons in messages")
        << "/p/a:b.py:2:7: E231 missing whitespace after ':'\n"
           "/p/a:b.py:1:1: E901 SyntaxError: invalid syntax\n"
        << QStringList{"2", "1"} << QStringList{"7", "1"}
        << QStringList{" E231 missing whitespace after ':'", " E901 SyntaxError: invalid syntax"};
    QTest::newRow("other file passed over") << "/q/other.py:1:1: W391 blank line\n"
                                            << QStringList() << QStringList() << QStringList();
}

void CodeCheckersTest::readReport()
{
    QFETCH(QString, report);
    const PyCodeChecker checker(QStringLiteral("/p/a:b.py"));
    const PyCodeChecker::Findings findings = checker.getListFromString(report);
    QTEST(findings.lineList, "lines");
    QTEST(findings.cursorList, "columns");
    QTEST(findings.textList, "texts");
}

void CodeCheckersTest::styleFindings()
{
    const QStringList expected{
        " E231 missing whitespace after ':'", " E225 missing whitespace around operator",
        " E302 expected 2 blank lines, found 0", " E201 whitespace after '('",
        " E202 whitespace before ')'", " W291 trailing whitespace"};
    // The same findings whatever the folder or the colons in the file's path.
    for (const QString &name : {QStringLiteral("findings.py"), QStringLiteral("a:b/with:colon.py")}) {
        const PyCodeChecker checker(m_folder.file(name));
        const auto report = checker.getString();
        QVERIFY2(report.ok(), qPrintable(report.ok() ? QString() : report.failure().text));
        const auto findings = checker.getListFromString(*report);
        QCOMPARE(findings.textList, expected);
        QCOMPARE(findings.lineList, (QStringList{"2", "3", "4", "4", "4", "5"}));
        QCOMPARE(findings.cursorList, (QStringList{"7", "2", "1", "7", "9", "13"}));
    }
    const PyCodeChecker clean(m_folder.file(QStringLiteral("clean.py")));
    QCOMPARE(clean.getString().value(), QString());
}

void CodeCheckersTest::styleIgnoresUserSettings()
{
    const PyCodeChecker checker(m_folder.file(QStringLiteral("findings.py")));
    QVERIFY(checker.getString()->contains(QLatin1String("E225")));
}

void CodeCheckersTest::styleOfMissingFile()
{
    const PyCodeChecker checker(m_folder.file(QStringLiteral("nowhere.py")));
    const auto findings = checker.getListFromString(checker.getString().value());
    QCOMPARE(findings.lineList, QStringList{"1"});
    QVERIFY(findings.textList.value(0).startsWith(QLatin1String(" E902 ")));
}

void CodeCheckersTest::deadCodeWording()
{
    const DeadCodeChecker checker(QString::fromUtf8(fixture("dead_code.py")));
    QVERIFY(!checker.syntaxError());
    const QStringList expected{
        "1 Kullanılmayan içe aktarma 'os' (90% olasılıkla)",
        "2 Kullanılmayan içe aktarma 'system' (90% olasılıkla)",
        "5 Kullanılmayan sınıf 'Araba' (60% olasılıkla)",
        "6 Kullanılmayan değişken 'renk' (60% olasılıkla)",
        "8 Kullanılmayan metot 'sur' (60% olasılıkla)",
        "9 Kullanılmayan nitelik 'kapi' (60% olasılıkla)",
        "11 Kullanılmayan özellik 'hiz' (60% olasılıkla)",
        // The name keeps its English words: it is searched for in the code.
        "16 Kullanılmayan fonksiyon 'my_function' (60% olasılıkla)",
        "18 'return' satırından sonra gelen, hiç çalışmayacak kod (100% olasılıkla)",
        "21 Kullanılmayan fonksiyon 'kullan' (60% olasılıkla)",
        "22 Kullanılmayan değişken 'variable_x' (60% olasılıkla)",
        "23 Hiçbir zaman sağlanmayacak 'if' koşulu (100% olasılıkla)",
        "25 Hiçbir zaman sağlanmayacak 'while' koşulu (100% olasılıkla)",
        "30 Hiç çalışmayacak 'else' bloğu (100% olasılıkla)",
        "33 'continue' satırından sonra gelen, hiç çalışmayacak kod (100% olasılıkla)",
        ""};
    QCOMPARE(checker.getList().value(), expected);
    QVERIFY(checker.getString()->startsWith(QLatin1String(".1 unused import 'os' (90% confidence)\n")));
}

// vulture's remaining messages, the ones the fixture above does not raise.
void CodeCheckersTest::deadCodeConditionsInTurkish()
{
    const DeadCodeChecker checker(
        QStringLiteral("if True:\n    x = 1\nprint(x)\ny = 1 if True else 2\nprint(y)\n"));
    QCOMPARE(checker.getList().value(),
             (QStringList{"1 Gereksiz 'if' koşulu (her zaman doğru) (100% olasılıkla)",
                          "4 Hiç kullanılmayacak 'else' ifadesi (100% olasılıkla)", ""}));
}

void CodeCheckersTest::deadCodeOfBrokenProgram()
{
    const DeadCodeChecker checker(QStringLiteral("x = 1\nif x\n    print(x)\n"));
    const auto error = checker.syntaxError();
    QVERIFY(error.has_value());
    QCOMPARE(error->first, 2);
    QVERIFY(!error->second.isEmpty());
    QCOMPARE(checker.getList().value(), QStringList{QString()});
}

void CodeCheckersTest::deadCodeOfCleanProgram()
{
    const DeadCodeChecker checker(QStringLiteral("x = 1\nprint(x)\n"));
    QVERIFY(!checker.syntaxError());
    QCOMPARE(checker.getList().value(), QStringList{QString()});
}

QTEST_GUILESS_MAIN(CodeCheckersTest)
#include "tst_codecheckers.moc"
