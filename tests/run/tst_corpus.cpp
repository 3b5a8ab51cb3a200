/*
 * Runs a corpus of failing Python programs once, through interpreter and type checker, and judges
 * the Turkish text shown for them. initTestCase must come first: it fills m_outcomes, which the
 * data function, the per-program test and the batch comparison then read without changing it. The
 * verdict on one program is made by fault(), which gives an empty text for a good explanation and
 * the reason otherwise. The last test turns the question round and feeds in valid programs, in a
 * folder of its own, to show that they get no row.
 */
#include "corpuskit.h"
#include "run/tracebacktranslator.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace kelva;

namespace {

const QString kCorpus = QStringLiteral(KELVA_CORPUS_DIR);
const QString kBin = QStringLiteral(KELVA_BIN_DIR);

// The Turkish texts of the table's rows marked as general fallbacks: they name no cause.
QStringList genericTexts()
{
    // The source is read line by line, and a "generic: yes" line flags the "tur: " text seen last
    // before it, so the result depends on that order within a row. A file that cannot be opened
    // gives an empty list.
    QStringList texts;
    QFile f(QStringLiteral(KELVA_ERROR_TEXTS_SOURCE));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return texts;
    QTextStream in(&f);
    // Without a set codec the stream decodes by the locale, and Turkish letters could then differ
    // from the texts they are compared with in fault().
    in.setCodec("UTF-8");
    QString turkish;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1String("tur: ")))
            turkish = line.mid(5);
        else if (line == QLatin1String("generic: yes"))
            texts << turkish;
    }
    return texts;
}

// Why the shown text is no specific Turkish explanation, or the empty text when it is one.
QString fault(const corpus::Outcome &o, const QStringList &generic)
{
    // The checks run from coarse to fine and the first that fails gives the reason. This one also
    // guards the indexing by o.row further down.
    if (o.row < 0)
        return QStringLiteral("no row on line %1").arg(o.program.line);
    if (o.row != 0)
        return QStringLiteral("the row on line %1 is not the first").arg(o.program.line);
    // One Turkish letter or one common word is enough here, as this runs over all rows shown. The
    // Unicode option makes \b and \w take letters such as ş as parts of a word.
    static const QRegularExpression turkishWord(
        QStringLiteral("[çğıöşüÇĞİÖŞÜ]|\\b(bir|ve|ile|bu|için|değil|satır|yok|olarak|beklen\\w*|"
                       "girinti\\w*)\\b"),
        QRegularExpression::UseUnicodePropertiesOption);
    // Just the text after the last line break of a message is looked at. Lines are held 0-based,
    // so the reason adds 1.
    for (const run::Diagnostic &d : o.shown.rows)
        if (!turkishWord.match(d.message.section(QLatin1Char('\n'), -1)).hasMatch())
            return QStringLiteral("a row without Turkish words on line %1")
                .arg(d.range.start.line + 1);
    // origins runs parallel to rows: the same index gives the text and where it came from.
    const run::TextOrigin origin = o.shown.origins[o.row];
    const QString text = o.shown.rows[o.row].message.section(QLatin1Char('\n'), -1);
    if (origin == run::TextOrigin::RunUntranslated || origin == run::TextOrigin::Checker)
        return QStringLiteral("untranslated");
    if (generic.contains(text))
        return QStringLiteral("general fallback");
    // A Python traceback ends with the class and the message, as in "NameError: name 'x' is not
    // defined", so the last line is enough to get both.
    const QString lastLine = o.runError.trimmed().section(QLatin1Char('\n'), -1);
    const QString name = run::exceptionClass(lastLine);
    if (text.trimmed() == name || text.trimmed().isEmpty())
        return QStringLiteral("class name alone");
    // Takes all that follows the first ": ", and is empty for an error without a message. The
    // length limit lets short pieces through: the 3 characters of 'a' from a KeyError may well
    // stand in a Turkish sentence, while "division by zero", with 16, counts as copied English.
    const QString english = lastLine.section(QLatin1String(": "), 1);
    // Stricter than turkishWord above: the explaining row needs a Turkish letter, and a plain word
    // such as "bir" does not do.
    static const QRegularExpression turkishLetter(QStringLiteral("[çğıöşüÇĞİÖŞÜ]"));
    if ((english.size() > 12 && text.contains(english)) || !turkishLetter.match(text).hasMatch()
        || text.contains(name + QLatin1Char(':')))
        return QStringLiteral("English");
    return QString();
}

} // namespace

// Every program of the corpus, run by the real interpreter and checked by the real type
// checker, is explained in specific Turkish on the line the learner must look at, in the
// first row, and no row it shows is without Turkish words.
class TestCorpus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A skip in initTestCase makes QtTest skip the tests of the whole class.
        if (!QFile::exists(kBin + QStringLiteral("/pyright/package.json")))
            QSKIP("node_modules is missing (scripts/bootstrap installs it): the build laid no type "
                  "checker");
        QVERIFY(m_work.isValid());
        QString error;
        auto outcomes = corpus::runCorpus(kCorpus, m_work.path(), kBin,
                                          QStringLiteral(KELVA_ERROR_TEXTS_DB), &error);
        QVERIFY2(outcomes, qPrintable(error));
        m_outcomes = std::move(*outcomes);
        // A lower bound, because a corpus folder found nearly empty would otherwise pass with
        // hardly a program tested.
        QVERIFY(m_outcomes.size() >= 300);
    }

    void everyProgramIsExplained_data()
    {
        // The rows carry an index into m_outcomes, and the file name as the tag, so that a failure
        // names its program. QtTest calls this after initTestCase, when the outcomes are there.
        QTest::addColumn<int>("index");
        for (int i = 0; i < static_cast<int>(m_outcomes.size()); ++i)
            QTest::newRow(qPrintable(m_outcomes[i].program.file)) << i;
    }
    void everyProgramIsExplained()
    {
        QFETCH(int, index);
        // Static, as this function runs once per program and the source needs reading just once.
        static const QStringList generic = genericTexts();
        const corpus::Outcome &o = m_outcomes[index];
        // Checked before fault(), since a program that ran through leaves no error to explain.
        QVERIFY2(!o.runError.trimmed().isEmpty(), "the program stopped without an error");
        const QString why = fault(o, generic);
        QString shown;
        for (const run::Diagnostic &d : o.shown.rows)
            shown += QStringLiteral("\n  %1: %2").arg(d.range.start.line + 1).arg(d.message);
        QVERIFY2(why.isEmpty(),
                 qPrintable(QStringLiteral("%1 (%2)\n%3\nshown:%4")
                                .arg(why, o.program.cause, o.runError.trimmed().section('\n', -1),
                                     shown)));
    }

    // One run of the type checker over the whole folder finds, per program, what a run
    // on that program alone finds.
    void batchedCheckMatchesSingleRuns()
    {
        // Looked up by name, so a program that leaves the corpus fails here with its name.
        for (const char *name :
             {"c001_iki_nokta_if.py", "c171_metin_arti_len.py", "c250_tur_join_sayi.py"}) {
            const auto it = std::find_if(
                m_outcomes.begin(), m_outcomes.end(),
                [name](const corpus::Outcome &o) { return o.program.file == QLatin1String(name); });
            QVERIFY2(it != m_outcomes.end(), name);
            QString error;
            // m_work is the folder that was handed to runCorpus, so the single run sees the same
            // file in the same place as the batch did.
            const QString path = QDir::cleanPath(m_work.filePath(QString::fromLatin1(name)));
            const auto alone = corpus::checkFiles(kBin, m_work.path(), {path}, &error);
            QVERIFY2(alone, qPrintable(error));
            // The sizes are compared first: QCOMPARE leaves the function on a difference, which
            // keeps the loop below within both lists.
            QCOMPARE((*alone)[0].size(), it->checkerRows.size());
            for (size_t i = 0; i < it->checkerRows.size(); ++i) {
                QCOMPARE((*alone)[0][i].message, it->checkerRows[i].message);
                QCOMPARE((*alone)[0][i].range.start.line, it->checkerRows[i].range.start.line);
            }
        }
    }

    // Programs that run as written get no row: the star imports beginners write every day
    // and every program of the snippet menu (those of a library the machine may lack aside).
    void validProgramsGiveNoRow()
    {
        // These programs are checked but not run, so the turtle and tkinter ones need no display.
        QStringList programs = {"from math import *\nprint(sqrt(16), pi)\n",
                                "from turtle import *\nspeed(0)\n",
                                "from random import *\nprint(randint(1, 6), choice([1, 2]))\n",
                                "from tkinter import *\npencere = Tk\n"};
        for (const QFileInfo &menu :
             QDir(QStringLiteral(KELVA_DATA_SOURCE) + QStringLiteral("/Data/TreeMenuFiles"))
                 .entryInfoList({QStringLiteral("*.json")})) {
            QFile f(menu.filePath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QJsonObject pieces = QJsonDocument::fromJson(f.readAll()).object();
            for (const QJsonValue &code : pieces)
                if (code.isString() && !code.toString().contains(QLatin1String("appJar")))
                    programs << code.toString() + QLatin1Char('\n');
        }
        // Four programs are written out above, so at least seven must have come from the menu
        // files; an empty menu folder fails here.
        QVERIFY(programs.size() > 10);
        QTemporaryDir dir;
        // The checker's settings are laid beside the programs, in the folder passed to checkFiles.
        QFile::copy(kBin + QStringLiteral("/pyrightconfig.json"),
                    dir.filePath(QStringLiteral("pyrightconfig.json")));
        QStringList files;
        for (int i = 0; i < programs.size(); ++i) {
            // The index makes the names unique and ties files[i], programs[i] and the checker's
            // list i together.
            files << QDir::cleanPath(dir.filePath(QStringLiteral("gecerli_%1.py").arg(i)));
            // Closed at the end of each turn, which writes the text out before the checker reads
            // it.
            QFile f(files.back());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(programs[i].toUtf8());
        }
        QString error;
        const auto checked = corpus::checkFiles(kBin, dir.path(), files, &error);
        QVERIFY2(checked, qPrintable(error));
        for (int i = 0; i < programs.size(); ++i) {
            // The empty run error means that a row shown here can come from nothing but the
            // checker's findings.
            const run::ExplainedRows shown =
                run::explainRows((*checked)[i], QString(), files[i], programs[i], {});
            if (!shown.rows.empty())
                QFAIL(
                    qPrintable(programs[i] + QStringLiteral(" -> ") + shown.rows.front().message));
        }
    }

private:
    // Kept for the life of the test object, because batchedCheckMatchesSingleRuns reads the
    // programs again after the corpus run.
    QTemporaryDir m_work;
    std::vector<corpus::Outcome> m_outcomes;
};

QTEST_GUILESS_MAIN(TestCorpus)
#include "tst_corpus.moc"
