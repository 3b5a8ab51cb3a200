/*
 * Runs a corpus of faulty learner programs through the interpreter and the type checker, and
 * records what the learner would be shown for each. runCorpus reads the cases, copies the programs
 * into a work folder, collects each one's error output and checker rows, and has run::explainRows
 * join the two. The lists it passes along share one order, so index i means the same case in all
 * of them. A failing step puts a message in *error and ends the whole run without a result.
 */
#include "corpuskit.h"

#include "run/typecheckreport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace kelva::corpus {

namespace {

// What a learner types at every input() of a corpus program.
const QByteArray kTypedInput = QByteArray("12\n").repeated(20);
// Upper limit of interpreters alive at the same time in runAll.
constexpr int kParallelRuns = 8;

// Returns an empty string on success, otherwise what went wrong. Programs start in order, up to
// kParallelRuns at once, and the oldest is waited for first: with ten programs, 0 to 7 start, and
// 8 starts once 0 has ended. An early return destroys the remaining QProcess objects, which kills
// their programs.
QString runAll(const QStringList &programs, const QString &folder, QStringList *errors)
{
    errors->clear();
    // One slot per program up front, so that each result can be stored by index.
    for (int i = 0; i < programs.size(); ++i)
        errors->append(QString());
    int next = 0;
    std::vector<std::pair<int, std::unique_ptr<QProcess>>> running;
    while (next < programs.size() || !running.empty()) {
        while (next < programs.size() && static_cast<int>(running.size()) < kParallelRuns) {
            auto p = std::make_unique<QProcess>();
            p->setWorkingDirectory(folder);
            p->start(QStringLiteral("/usr/bin/python3"), {programs[next]});
            if (!p->waitForStarted(10000))
                return QStringLiteral("cannot start the interpreter for ") + programs[next];
            p->write(kTypedInput);
            // Ends the input after the twenty typed lines; a program that asks for more gets an
            // end-of-file error instead of waiting for ever.
            p->closeWriteChannel();
            running.emplace_back(next++, std::move(p));
        }
        auto &[index, process] = running.front();
        // The 30 seconds count from the moment a program becomes the oldest, not from its start.
        if (!process->waitForFinished(30000))
            return QStringLiteral("no end of ") + programs[index];
        (*errors)[index] = QString::fromUtf8(process->readAllStandardError());
        // Must come last, because index and process refer into the element that is erased here.
        running.erase(running.begin());
    }
    return QString();
}

} // namespace

// An empty result always comes with *error set, so callers need to test only for emptiness. One
// malformed row rejects the whole list.
std::vector<Case> readCases(const QString &corpusDir, QString *error)
{
    std::vector<Case> cases;
    QFile f(corpusDir + QStringLiteral("/cases.tsv"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read ") + f.fileName();
        return {};
    }
    QTextStream in(&f);
    in.setCodec("UTF-8");
    // Comments and blank lines are counted too, so the number in the message is the real line in
    // the file.
    for (int number = 1; !in.atEnd(); ++number) {
        const QString line = in.readLine();
        if (line.startsWith(u'#') || line.trimmed().isEmpty())
            continue;
        // A row that does not read as file, line and cause is a fault of the corpus, not
        // a case to pass over.
        const QStringList parts = line.split(u'\t');
        bool isNumber = false;
        // With other than three columns isNumber stays false, and the row is rejected below.
        const int at = parts.size() == 3 ? parts[1].toInt(&isNumber) : 0;
        if (!isNumber || at < 1 || parts[0].trimmed().isEmpty() || parts[2].trimmed().isEmpty()) {
            *error = QStringLiteral("malformed row %1 of cases.tsv: %2").arg(number).arg(line);
            return {};
        }
        cases.push_back({parts[0], at, parts[2]});
    }
    if (cases.empty())
        *error = QStringLiteral("no cases in ") + corpusDir;
    return cases;
}

// Gives one list per entry of files, in the same order; a file without findings gets an empty
// list. The paths must already be in cleanPath form, since they are compared as text.
std::optional<std::vector<run::DiagnosticList>>
checkFiles(const QString &binDir, const QString &folder, const QStringList &files, QString *error)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setStandardInputFile(QProcess::nullDevice());
    QStringList args{QStringLiteral("--typeshed-path=") + binDir
                         + QStringLiteral("/typeshed-fallback"),
                     QStringLiteral("--outputjson")};
    args << files;
    p.start(binDir + QStringLiteral("/pyright-linux"), args);
    // Also false when the checker could not be started, so that case ends with the same message.
    if (!p.waitForFinished(240000)) {
        *error = QStringLiteral("the type checker did not finish");
        return std::nullopt;
    }
    run::DiagnosticsMap map;
    try {
        map = run::parseTypeCheckReport(QString::fromUtf8(p.readAllStandardOutput()));
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
    std::vector<run::DiagnosticList> byFile(files.size());
    for (const run::Diagnostic &d : *map.diagnostics) {
        // Findings about files that were not asked for give -1 and are dropped.
        const int i = files.indexOf(QDir::cleanPath(d.file));
        if (i >= 0)
            byFile[i].push_back(d);
    }
    return byFile;
}

std::optional<std::vector<Outcome>> runCorpus(const QString &corpusDir, const QString &workDir,
                                              const QString &binDir, const QString &errorTextsDb,
                                              QString *error)
{
    const std::vector<Case> cases = readCases(corpusDir, error);
    if (cases.empty())
        return std::nullopt;
    QStringList programs;
    for (const Case &c : cases) {
        const QString target = workDir + QLatin1Char('/') + c.file;
        // QFile::copy refuses to overwrite, so a copy left by an earlier run has to go first.
        QFile::remove(target);
        if (!QFile::copy(corpusDir + QLatin1Char('/') + c.file, target)) {
            *error = QStringLiteral("cannot copy ") + c.file;
            return std::nullopt;
        }
        // Cleaned here so that checkFiles can find the path again in the checker's report.
        programs << QDir::cleanPath(target);
    }
    QFile::remove(workDir + QStringLiteral("/pyrightconfig.json"));
    QFile::copy(binDir + QStringLiteral("/pyrightconfig.json"),
                workDir + QStringLiteral("/pyrightconfig.json"));

    QStringList runErrors;
    const QString failed = runAll(programs, workDir, &runErrors);
    if (!failed.isEmpty()) {
        *error = failed;
        return std::nullopt;
    }
    const std::optional<std::vector<run::DiagnosticList>> checked =
        checkFiles(binDir, workDir, programs, error);
    if (!checked)
        return std::nullopt;

    QString loadError;
    const auto texts = run::loadRuntimeErrorTexts(errorTextsDb, &loadError);
    if (!texts) {
        *error = loadError;
        return std::nullopt;
    }

    std::vector<Outcome> out;
    for (size_t i = 0; i < cases.size(); ++i) {
        Outcome o;
        o.program = cases[i];
        o.runError = runErrors[static_cast<int>(i)];
        o.checkerRows = (*checked)[i];
        QFile f(programs[static_cast<int>(i)]);
        f.open(QIODevice::ReadOnly);
        const QString source = QString::fromUtf8(f.readAll());
        o.shown = run::explainRows(o.checkerRows, o.runError, programs[static_cast<int>(i)], source,
                                   *texts);
        for (size_t r = 0; r < o.shown.rows.size(); ++r)
            if (o.shown.rows[r].range.start.line == cases[i].line - 1) {
                o.row = static_cast<int>(r);
                break;
            }
        out.push_back(std::move(o));
    }
    return out;
}

} // namespace kelva::corpus
