// What the learner is offered for faulty beginner lines, before and after the fix gate.
//   Over tests/checks/beginners/beginner_fixes.txt (each faulty line inside a small
//   program, with the teacher's fix), and over every program of the explanation corpus
//   (tests/run/corpus, when present, at the line its cases.tsv gives):
//   - the share of offers that are exactly the teacher's line;
//   - the share of faults with no offer;
//   - how many programs with the offered line written in do not compile, checked apart
//     from the gate by the machine's own interpreter in a process of its own (must be 0:
//     the bench then ends with status 1), and how many of the suggester's own lines would
//     have failed the gate had they been offered unchecked;
//   - the time per suggestion, min/median/max, against the suggester alone as the
//     baseline of the same run.
// Then Google Benchmark times one gated suggestion and one suggester call. With
// --refused it lists the suggester's lines that the gate turned down, and why.
#include "checks/checkerror.h"
#include "checks/fixgate.h"
#include "checks/fixsuggestion.h"

#include "../tests/checks/beginners/beginnercases.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace kelva::checks;

namespace {

struct Fault
{
    QStringList lines;
    int row = -1;
    QString teacher; // empty when none is known
};

// The corpus programs, listed in the corpus's cases.tsv: file, 1-based line, cause.
std::vector<Fault> corpusFaults(const QString &folder)
{
    std::vector<Fault> faults;
    QFile list(folder + QStringLiteral("/cases.tsv"));
    if (!list.open(QIODevice::ReadOnly))
        return faults;
    for (const QString &entry : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
        const QStringList parts = entry.split(QLatin1Char('\t'));
        if (entry.startsWith(QLatin1Char('#')) || parts.size() != 3)
            continue;
        QFile file(folder + QLatin1Char('/') + parts.at(0));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        const int row = parts.at(1).toInt() - 1;
        if (row >= 0 && row < lines.size())
            faults.push_back({lines, row, {}});
    }
    return faults;
}

std::vector<Fault> tableFaults()
{
    std::vector<Fault> faults;
    for (const auto &c : kelva::test::readBeginnerCases(
             QStringLiteral(KELVA_SOURCE_DIR "/tests/checks/beginners/beginner_fixes.txt")))
        faults.push_back({c.lines, c.row, c.teacher});
    return faults;
}

QString spread(std::vector<double> ms)
{
    if (ms.empty())
        return QStringLiteral("-");
    std::sort(ms.begin(), ms.end());
    return QStringLiteral("%1 / %2 / %3 ms")
        .arg(ms.front(), 0, 'f', 2)
        .arg(ms[ms.size() / 2], 0, 'f', 2)
        .arg(ms.back(), 0, 'f', 2);
}

// The programs that the machine's interpreter cannot compile, by their index in
// `programs`; -1 alone when the interpreter could not be run at all.
std::vector<int> notCompiling(const std::vector<QString> &programs)
{
    QTemporaryDir dir;
    for (size_t i = 0; i < programs.size(); ++i) {
        QFile file(dir.filePath(QString::number(i) + QStringLiteral(".py")));
        if (!file.open(QIODevice::WriteOnly) || file.write(programs[i].toUtf8()) < 0)
            return {-1};
    }
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-I"), QStringLiteral("-c"),
                  QStringLiteral("import pathlib, sys\n"
                                 "for p in sorted(pathlib.Path(sys.argv[1]).glob('*.py')):\n"
                                 "    try:\n"
                                 "        compile(p.read_bytes(), str(p), 'exec')\n"
                                 "    except (SyntaxError, ValueError):\n"
                                 "        print(p.stem)\n"),
                  dir.path()});
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit
        || python.exitCode() != 0)
        return {-1};
    std::vector<int> failing;
    for (const QByteArray &line : python.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            failing.push_back(line.toInt());
    return failing;
}

double median(std::vector<double> ms)
{
    if (ms.empty())
        return 0;
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// Prints the figures of one set of faults; false when an offered line does not compile.
bool report(const char *title, const std::vector<Fault> &faults, bool verbose)
{
    QTextStream out(stdout);
    out << title << ": " << faults.size() << " faults\n";
    if (faults.empty())
        return true;
    auto suggester = checkError::create(QStringLiteral(KELVA_DATA_SOURCE));
    if (!suggester) {
        out << "  no suggester: " << suggester.failure().text << "\n";
        return false;
    }
    // The interpreter and the data files are loaded once, before anything is timed.
    suggestFix(*suggester, faults.front().lines, faults.front().row);
    int offered = 0, exact = 0, withTeacher = 0, rawOffered = 0, rawFailing = 0;
    std::vector<QString> fixedPrograms, offeredLines;
    int rawExact = 0;
    std::vector<double> gated, alone;
    for (const Fault &fault : faults) {
        QElapsedTimer timer;
        timer.start();
        const SuggestedFix result = suggestFix(*suggester, fault.lines, fault.row);
        gated.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        suggester->setReturnData({});
        suggester->run(fault.lines, fault.row, {}, {}, 1);
        alone.push_back(double(timer.nsecsElapsed()) / 1e6);

        if (result.raw) {
            ++rawOffered;
            if (result.raw->line == fault.row && result.raw->text == fault.teacher)
                ++rawExact;
            const GateVerdict verdict = gateFix(fault.lines, result.raw->line, result.raw->text);
            if (!verdict.passed) {
                ++rawFailing;
                if (verbose)
                    out << "  refused: " << fault.lines.at(fault.row) << "  ->  "
                        << result.raw->text << "  (" << verdict.reason << ")\n";
            }
        }
        if (!fault.teacher.isEmpty())
            ++withTeacher;
        if (!result.fix)
            continue;
        ++offered;
        QStringList fixed = fault.lines;
        fixed[result.fix->line] = result.fix->text;
        fixedPrograms.push_back(fixed.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        offeredLines.push_back(result.fix->text);
        if (verbose && fault.teacher.isEmpty())
            out << "  offered: " << fault.lines.at(result.fix->line) << "  ->  " << result.fix->text
                << "\n";
        if (result.fix->line == fault.row && result.fix->text == fault.teacher)
            ++exact;
    }
    const std::vector<int> failing = notCompiling(fixedPrograms);
    const bool interpreterRan = failing.size() != 1 || failing.front() != -1;
    const double n = double(faults.size());
    out << "  before the gate: the suggester's own line for " << rawOffered << ", of which "
        << rawFailing << " fail the gate; exact teacher fixes " << rawExact;
    if (withTeacher > 0)
        out << " (" << QString::number(100.0 * rawExact / withTeacher, 'f', 1) << "%)";
    out << "\n";
    out << "  after:  offered " << offered << ", exact teacher fixes " << exact;
    if (withTeacher > 0)
        out << " (" << QString::number(100.0 * exact / withTeacher, 'f', 1) << "%)";
    out << ", no offer " << QString::number(100.0 * (n - offered) / n, 'f', 1)
        << "%, offered lines that do not compile ";
    if (interpreterRan)
        out << failing.size() << "\n";
    else
        out << "unknown (the interpreter could not be run)\n";
    if (interpreterRan)
        for (int i : failing)
            out << "  does not compile: " << offeredLines[size_t(i)] << "\n";
    out << "  time per suggestion (min / median / max): gated " << spread(gated)
        << ", suggester alone " << spread(alone) << ", median ratio "
        << QString::number(median(gated) / std::max(median(alone), 1e-9), 'f', 2) << "\n";
    out.flush();
    return interpreterRan && failing.empty();
}

const Fault &typicalFault()
{
    static const Fault fault{
        {QStringLiteral("sayi = int(inpt(\"Sayı: \")"), QStringLiteral("print(sayi)")}, 0, {}};
    return fault;
}

void gatedSuggestion(benchmark::State &state)
{
    auto suggester = checkError::create(QStringLiteral(KELVA_DATA_SOURCE));
    for (auto _ : state)
        benchmark::DoNotOptimize(suggestFix(*suggester, typicalFault().lines, typicalFault().row));
}

void suggesterAlone(benchmark::State &state)
{
    auto suggester = checkError::create(QStringLiteral(KELVA_DATA_SOURCE));
    for (auto _ : state) {
        suggester->setReturnData({});
        benchmark::DoNotOptimize(
            suggester->run(typicalFault().lines, typicalFault().row, {}, {}, 1));
    }
}

} // namespace

BENCHMARK(suggesterAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(gatedSuggestion)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // --refused lists the suggester's lines the gate turned down and the corpus's
    // offers; --corpus DIR reads
    // the explanation corpus from another folder.
    bool verbose = false;
    QString corpus = QStringLiteral(KELVA_SOURCE_DIR "/tests/run/corpus");
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--refused")
            verbose = true;
        else if (QByteArray(argv[i]) == "--corpus" && i + 1 < argc)
            corpus = QString::fromLocal8Bit(argv[++i]);
    }
    bool sound = report("beginner table", tableFaults(), verbose);
    sound = report("explanation corpus", corpusFaults(corpus), verbose) && sound;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return sound ? 0 : 1;
}
