// The fixes offered for faulty lines the way beginners write them, each inside a small
// program, against the fix a teacher would make (tests/checks/beginners/beginner_fixes.txt:
// "--- note", the program, the faulty line marked "! ", the teacher's line marked "= ").
// The offered line must compile in its program, leave no undefined name on the line,
// keep the learner's names, literals and operators, and follow the style check.
#include "beginners/beginnercases.h"
#include "checks/checkerror.h"
#include "checks/fixgate.h"
#include "checks/fixsuggestion.h"
#include "checks/hostedpython.h"
#include "checks/rulerepair.h"
#include "core/pyhost.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelva::checks;
using kelva::core::PyHost;

namespace {

std::optional<FixOffer> offered(const QStringList &lines, int row)
{
    auto suggester = checkError::create(QStringLiteral(KELVA_DATA_SOURCE));
    if (!suggester)
        return std::nullopt;
    return suggestFix(*suggester, lines, row).fix;
}

// The learner's own words of a line as Python's tokeniser reads them: names, strings,
// numbers and comparison or logical operators, in order.
QStringList ownWords(const QString &line)
{
    static bool defined = false;
    if (!defined) {
        PyHost::defineModule("_kelva_test_words", R"PY(
import io, keyword, tokenize
KEPT = {"<", ">", "<=", ">=", "==", "!=", "and", "or", "not"}
def words(line):
    out = []
    for t in tokenize.generate_tokens(io.StringIO(line.strip() + "\n").readline):
        if t.type == tokenize.STRING or t.type == tokenize.NUMBER or t.string in KEPT:
            out.append(t.string)
        elif t.type == tokenize.NAME and not keyword.iskeyword(t.string):
            out.append("name")
    return out
)PY");
        defined = true;
    }
    QStringList out;
    for (const auto &word : PyHost::call("_kelva_test_words", "words", {line.toStdString()}))
        out.append(QString::fromStdString(word.get<std::string>()));
    return out;
}

QString styleFindings(const QStringList &program, int row)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("program.py"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write((program.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    file.close();
    QStringList findings;
    const QString prefix = QStringLiteral("%1:%2:").arg(path).arg(row + 1);
    for (const QString &finding : hosted::styleReport(path).value().split(QLatin1Char('\n')))
        for (const char *code : {"E201", "E202", "E203", "E211", "E225", "E231", "W291", "W293"})
            if (finding.startsWith(prefix) && finding.contains(QLatin1String(code)))
                findings.append(finding.mid(path.size()));
    return findings.join(QLatin1Char('\n'));
}

} // namespace

class BeginnerFixesTest : public QObject
{
    Q_OBJECT

private slots:
    void offeredFixes_data();
    void offeredFixes();
    void mostFixesAreTheTeachers();

private:
    int m_exact = 0;
    int m_total = 0;
};

void BeginnerFixesTest::offeredFixes_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("teacher");
    QTest::addColumn<bool>("noOffer");
    const QVector<kelva::test::BeginnerCase> cases = kelva::test::readBeginnerCases(
        QStringLiteral(KELVA_CHECKS_TEST_DIR "/beginners/beginner_fixes.txt"));
    QVERIFY(!cases.isEmpty());
    for (const auto &c : cases) {
        QVERIFY2(c.row >= 0 && !c.teacher.isNull(), qPrintable(c.note));
        QTest::newRow(c.note.toUtf8().constData()) << c.lines << c.row << c.teacher << c.noOffer;
    }
}

void BeginnerFixesTest::offeredFixes()
{
    QFETCH(QStringList, lines);
    QFETCH(int, row);
    QFETCH(QString, teacher);
    QFETCH(bool, noOffer);
    // The teacher's program itself must be sound, or the case proves nothing.
    QStringList taught = lines;
    taught[row] = teacher;
    QVERIFY(PyHost::compile(taught.join(QLatin1Char('\n')).toStdString() + "\n").ok);

    ++m_total;
    const std::optional<FixOffer> offer = offered(lines, row);
    if (!offer) {
        // Only a case that says so may go without an offer.
        QVERIFY2(noOffer, "no fix offered");
        return;
    }
    QStringList fixed = lines;
    fixed[offer->line] = offer->text;
    const QByteArray shown = (QStringLiteral("offered: ") + offer->text).toUtf8();
    const auto compiled = PyHost::compile(fixed.join(QLatin1Char('\n')).toStdString() + "\n");
    QVERIFY2(compiled.ok,
             (shown + " / " + QByteArray::fromStdString(compiled.message)).constData());
    const auto probe = hosted::probeLine(fixed.join(QLatin1Char('\n')), offer->line + 1);
    QVERIFY(probe.ok());
    QVERIFY2(probe->undefined.isEmpty() || probe->starImport, shown.constData());
    if (offer->line == row)
        QCOMPARE(ownWords(offer->text), ownWords(teacher));
    else
        QCOMPARE(ownWords(offer->text), ownWords(lines.at(offer->line)));
    const QString style = styleFindings(fixed, offer->line);
    QVERIFY2(style.isEmpty(), qPrintable(shown + "\n" + style));
    if (offer->line == row && offer->text == teacher)
        ++m_exact;
    else
        qInfo("not the teacher's fix: %s", shown.constData());
}

void BeginnerFixesTest::mostFixesAreTheTeachers()
{
    QVERIFY(m_total >= 150);
    QVERIFY2(m_exact * 100 >= 85 * m_total,
             qPrintable(QStringLiteral("%1 of %2 exact").arg(m_exact).arg(m_total)));
}

QTEST_GUILESS_MAIN(BeginnerFixesTest)
#include "tst_beginnerfixes.moc"
