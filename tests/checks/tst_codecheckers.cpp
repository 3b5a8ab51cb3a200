/*
 * Checks the two code checkers below the dialogs: PyCodeChecker, which takes a file's path, and
 * DeadCodeChecker, which takes the program's text. The style path runs in two steps, getString for
 * pycodestyle's English report and getListFromString for the findings in Turkish, so the reading
 * can be tested on invented reports without a file. For dead code, findings gives the structured
 * results and getList the same dead code as text lines. The style tests share the files and the
 * user settings that initTestCase writes into m_folder.
 */
#include "checks/deadcodechecker.h"
#include "checks/pycodechecker.h"

#include "fixtures.h"
#include "support/testenv.h"

#include <QtTest>

using namespace kelva::checks;
using kelva::core::Finding;
using kelva::core::FindingSource;

namespace {

// What the style list shows of the findings: their lines and columns as the report wrote
// them, and their message fields.
struct StyleRows
{
    QStringList lines;
    QStringList columns;
    QStringList texts;
};

// A finding counts its columns from 0 and the report from 1, so 1 is added back; lineNumber
// already counts from 1. The three lists stay in step, one entry for each finding.
StyleRows rowsOf(const std::vector<Finding> &findings)
{
    StyleRows rows;
    for (const Finding &f : findings) {
        rows.lines << QString::number(f.lineNumber());
        rows.columns << QString::number(f.column() + 1);
        rows.texts << messageField(f);
    }
    return rows;
}

} // namespace

class CodeCheckersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readReport_data();
    void readReport();
    void styleFindings();
    void styleRowsInTurkish_data();
    void styleRowsInTurkish();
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

// XDG_CONFIG_HOME takes precedence over ~/.config, so it is removed; otherwise pycodestyle would
// not look at the settings written below and styleIgnoresUserSettings would prove nothing. This
// has to happen before the first check starts the interpreter.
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
        << QStringList{" E231 ':' işaretinden sonra boşluk olmalı",
                       " E901 Kod okunamadı, sözdizimi hatası: invalid syntax"};
    // The figures and names pycodestyle fills in stay where the Turkish text needs them,
    // and a figure or a name that looks like a placeholder is not read again.
    QTest::newRow("filled-in parts")
        << "/p/a:b.py:4:1: E305 expected 2 blank lines after class or function definition, found "
           "1\n"
           "/p/a:b.py:9:80: E501 line too long (84 > 79 characters)\n"
           "/p/a:b.py:3:1: E741 ambiguous variable name '%2'\n"
           "/p/a:b.py:5:9: E712 comparison to False should be 'if cond is False:' or 'if not "
           "cond:'\n"
        << QStringList{"4", "9", "3", "5"} << QStringList{"1", "80", "1", "9"}
        << QStringList{" E305 Sınıf ya da fonksiyon tanımından sonra 2 boş satır bekleniyordu, 1 "
                       "boş satır var",
                       " E501 Satır çok uzun (84 > 79 karakter)",
                       " E741 Başka harflerle karışabilecek değişken adı '%2'",
                       " E712 False ile karşılaştırma şöyle yazılmalı: 'if cond is False:' or "
                       "'if not cond:'"};
    // The ending "(comment)" is translated along with the message; in E114 the figure 4 moves to
    // its place in the Turkish sentence.
    QTest::newRow("comment lines")
        << "/p/a:b.py:3:5: E116 unexpected indentation (comment)\n"
           "/p/a:b.py:4:3: E114 indentation is not a multiple of 4 (comment)\n"
        << QStringList{"3", "4"} << QStringList{"5", "3"}
        << QStringList{" E116 Beklenmeyen girinti (yorum satırı)",
                       " E114 Girinti 4 boşluğun katı değil (yorum satırı)"};
    // A code or a wording Kelva does not know keeps pycodestyle's words.
    QTest::newRow("unknown wording kept")
        << "/p/a:b.py:1:1: E999 something new\n/p/a:b.py:2:1: W291 trailing tabs\n"
        << QStringList{"1", "2"} << QStringList{"1", "1"}
        << QStringList{" E999 something new", " W291 trailing tabs"};
    // The checker was made for /p/a:b.py, so a report line that starts with another path gives no
    // finding.
    QTest::newRow("other file passed over") << "/q/other.py:1:1: W391 blank line\n"
                                            << QStringList() << QStringList() << QStringList();
}

void CodeCheckersTest::readReport()
{
    QFETCH(QString, report);
    // This file need not exist: getListFromString reads the given text and uses the path to
    // recognise the lines that belong to it.
    const PyCodeChecker checker(QStringLiteral("/p/a:b.py"));
    const std::vector<Finding> findings = checker.getListFromString(report);
    const StyleRows rows = rowsOf(findings);
    QTEST(rows.lines, "lines");
    QTEST(rows.columns, "columns");
    QTEST(rows.texts, "texts");
    for (const Finding &f : findings) {
        QVERIFY(f.source == FindingSource::Style);
        QCOMPARE(f.file, QStringLiteral("/p/a:b.py"));
    }
}

void CodeCheckersTest::styleFindings()
{
    // The leading blank is part of the message field, as it follows the last colon of a report
    // line.
    const QStringList expected{" E231 ':' işaretinden sonra boşluk olmalı",
                               " E225 Operatörün iki yanında boşluk olmalı",
                               " E302 2 boş satır bekleniyordu, 0 boş satır var",
                               " E201 '(' işaretinden sonra fazladan boşluk",
                               " E202 ')' işaretinden önce fazladan boşluk",
                               " W291 Satırın sonunda boşluk var"};
    // The same findings whatever the folder or the colons in the file's path.
    for (const QString &name :
         {QStringLiteral("findings.py"), QStringLiteral("a:b/with:colon.py")}) {
        const PyCodeChecker checker(m_folder.file(name));
        const auto report = checker.getString();
        QVERIFY2(report.ok(), qPrintable(report.ok() ? QString() : report.failure().text));
        const StyleRows rows = rowsOf(checker.getListFromString(*report));
        QCOMPARE(rows.texts, expected);
        QCOMPARE(rows.lines, (QStringList{"2", "3", "4", "4", "4", "5"}));
        QCOMPARE(rows.columns, (QStringList{"7", "2", "1", "7", "9", "13"}));
    }
    const PyCodeChecker clean(m_folder.file(QStringLiteral("clean.py")));
    // A clean file gives an empty report, which is a success and not a failure.
    QCOMPARE(clean.getString().value(), QString());
}

// pycodestyle's own wording, as the installed pycodestyle prints it, over a beginner's
// program full of style faults and a few that cannot be read to the end.
void CodeCheckersTest::styleRowsInTurkish_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("program");
    QTest::newRow("beginner's faults") << "beginner.py" << fixture("style_beginner.py");
    // Python runs this program without complaint, but the missing line end is a style finding, so
    // the report is not empty.
    QTest::newRow("no last line end") << "noend.py" << QByteArray("print(1)");
    QTest::newRow("open bracket") << "bracket.py" << QByteArray("print(1,\n");
    QTest::newRow("open string") << "string.py" << QByteArray("s = \"\"\"abc\n");
    QTest::newRow("unindent") << "unindent.py"
                              << QByteArray("if True:\n        x = 1\n    y = 2\n");
}

void CodeCheckersTest::styleRowsInTurkish()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, program);
    m_folder.write(name, program);
    const PyCodeChecker checker(m_folder.file(name));
    const auto report = checker.getString();
    QVERIFY(report.ok());
    const StyleRows findings = rowsOf(checker.getListFromString(*report));
    const QStringList lines = report->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One row for each report line: a line that could not be read would be missing here. The check
    // for an empty report below matters too, since the loop would then compare nothing.
    QCOMPARE(findings.texts.size(), lines.size());
    QVERIFY(!lines.isEmpty());
    for (int i = 0; i < lines.size(); ++i) {
        // "path:line:column: CODE message"; the folder's path holds no colon.
        const QString english = lines.at(i).section(QLatin1Char(':'), 3);
        // The field starts with a blank followed by a code of one letter and three digits, so
        // characters 1 to 4 are the code.
        const QString code = english.mid(1, 4);
        // An unknown wording is passed on in English, so a row equal to the report's own text
        // means that a translation is lacking for what the installed pycodestyle prints.
        QVERIFY2(findings.texts.at(i) != english, qPrintable(english));
        QVERIFY2(findings.texts.at(i).startsWith(QLatin1Char(' ') + code + QLatin1Char(' ')),
                 qPrintable(findings.texts.at(i)));
        QCOMPARE(findings.lines.at(i), lines.at(i).section(QLatin1Char(':'), 1, 1));
        QCOMPARE(findings.columns.at(i), lines.at(i).section(QLatin1Char(':'), 2, 2));
    }
}

void CodeCheckersTest::styleIgnoresUserSettings()
{
    const PyCodeChecker checker(m_folder.file(QStringLiteral("findings.py")));
    // The settings in the home folder ask to ignore E225 and findings.py contains that fault, so
    // its presence in the report shows that the settings were not applied.
    QVERIFY(checker.getString()->contains(QLatin1String("E225")));
}

void CodeCheckersTest::styleOfMissingFile()
{
    const PyCodeChecker checker(m_folder.file(QStringLiteral("nowhere.py")));
    const StyleRows findings = rowsOf(checker.getListFromString(checker.getString().value()));
    QCOMPARE(findings.lines, QStringList{"1"});
    QVERIFY(findings.texts.value(0).startsWith(QLatin1String(" E902 ")));
}

void CodeCheckersTest::deadCodeWording()
{
    // The checker gets the source text itself, so a program can be checked without being saved.
    const DeadCodeChecker checker(QString::fromUtf8(fixture("dead_code.py")));
    const QStringList expected{
        "1 Kullanılmayan içe aktarma 'os' (%90 olasılıkla)",
        "2 Kullanılmayan içe aktarma 'system' (%90 olasılıkla)",
        "5 Kullanılmayan sınıf 'Araba' (%60 olasılıkla)",
        "6 Kullanılmayan değişken 'renk' (%60 olasılıkla)",
        "8 Kullanılmayan metot 'sur' (%60 olasılıkla)",
        "9 Kullanılmayan nitelik 'kapi' (%60 olasılıkla)",
        "11 Kullanılmayan özellik 'hiz' (%60 olasılıkla)",
        // The name keeps its English words: it is searched for in the code.
        "16 Kullanılmayan fonksiyon 'my_function' (%60 olasılıkla)",
        "18 'return' satırından sonra gelen, hiç çalışmayacak kod (%100 olasılıkla)",
        "21 Kullanılmayan fonksiyon 'kullan' (%60 olasılıkla)",
        "22 Kullanılmayan değişken 'variable_x' (%60 olasılıkla)",
        "23 Hiçbir zaman sağlanmayacak 'if' koşulu (%100 olasılıkla)",
        "25 Hiçbir zaman sağlanmayacak 'while' koşulu (%100 olasılıkla)",
        "30 Hiç çalışmayacak 'else' bloğu (%100 olasılıkla)",
        "33 'continue' satırından sonra gelen, hiç çalışmayacak kod (%100 olasılıkla)", ""};
    // The list ends with an empty entry, as when a text that ends in a line break is split. That
    // is why the number of findings below is one less than the size of this list.
    QCOMPARE(checker.getList().value(), expected);
    // The findings behind the lines: dead code only, vulture's kind as the rule.
    const std::vector<Finding> findings = checker.findings().value();
    QCOMPARE(int(findings.size()), expected.size() - 1);
    for (const Finding &f : findings)
        QVERIFY(f.source == FindingSource::DeadCode);
    QCOMPARE(findings.front().rule.value_or(QString()), QStringLiteral("import"));
    // line() counts from 0, while the text line for the same finding starts with 1.
    QCOMPARE(findings.front().line(), 0);
    // getString keeps vulture's own English report; the Turkish wording belongs to getList and the
    // findings.
    QVERIFY(
        checker.getString()->startsWith(QLatin1String(".1 unused import 'os' (90% confidence)\n")));
}

// vulture's remaining messages, the ones the fixture above does not raise.
void CodeCheckersTest::deadCodeConditionsInTurkish()
{
    // The first line has a condition that is always true, and the fourth has an else value that
    // can never be chosen. Both x and y are printed, so no unused variable joins the list.
    const DeadCodeChecker checker(
        QStringLiteral("if True:\n    x = 1\nprint(x)\ny = 1 if True else 2\nprint(y)\n"));
    QCOMPARE(checker.getList().value(),
             (QStringList{"1 Gereksiz 'if' koşulu (her zaman doğru) (%100 olasılıkla)",
                          "4 Hiç kullanılmayacak 'else' ifadesi (%100 olasılıkla)", ""}));
}

void CodeCheckersTest::deadCodeOfBrokenProgram()
{
    const DeadCodeChecker checker(QStringLiteral("x = 1\nif x\n    print(x)\n"));
    // The syntax error stands in place of the findings vulture could not make.
    const std::vector<Finding> findings = checker.findings().value();
    QCOMPARE(int(findings.size()), 1);
    QVERIFY(findings.front().source == FindingSource::Syntax);
    QCOMPARE(findings.front().lineNumber(), 2);
    QVERIFY(
        findings.front().message.startsWith(QStringLiteral("Kod okunamadı, sözdizimi hatası: ")));
    // The message must be longer than its fixed opening, so that the reason for the syntax error
    // is really appended.
    QVERIFY(findings.front().message.size()
            > QStringLiteral("Kod okunamadı, sözdizimi hatası: ").size());
    // getList holds dead code and no syntax error, so a broken program gives the same single empty
    // entry as a clean one. A caller has to ask findings to tell the two apart.
    QCOMPARE(checker.getList().value(), QStringList{QString()});
}

void CodeCheckersTest::deadCodeOfCleanProgram()
{
    const DeadCodeChecker checker(QStringLiteral("x = 1\nprint(x)\n"));
    // No findings at all here, where the broken program above has one with the source Syntax.
    QVERIFY(checker.findings().value().empty());
    QCOMPARE(checker.getList().value(), QStringList{QString()});
}

QTEST_GUILESS_MAIN(CodeCheckersTest)
#include "tst_codecheckers.moc"
