// Speed and quality of the error-fix suggester.
//   Quality (printed first): how many of the typical faulty lines of
//   checks_faulty_lines.txt get the fix a teacher would offer from the shipped dataset,
//   compared token by token so that blanks do not count.
//   Speed: one suggestion against datasets of 2,500 to 40,000 lines, grown from renamed
//   copies of the shipped lines.
#include "checks/checkerror.h"
#include "checks/linetokens.h"

#include "support/testenv.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTextStream>

#include <memory>

using namespace kelva::checks;

namespace {

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void printQuality()
{
    QTextStream out(stdout);
    int total = 0;
    int right = 0;
    for (const QString &row :
         readLines(QStringLiteral(KELVA_SOURCE_DIR "/bench/checks_faulty_lines.txt"))) {
        if (row.startsWith(QLatin1Char('#')))
            continue;
        const QString faulty = row.section(QLatin1Char('\t'), 0, 0);
        const QString expected = row.section(QLatin1Char('\t'), 1);
        auto suggester = checkError::create(QStringLiteral(KELVA_DATA_SOURCE));
        if (!suggester)
            return;
        const auto result = suggester->run({faulty}, 0, {}, {}, 1);
        const QString answer =
            result.ok() && result->has_value() ? (*result)->last() : QStringLiteral("<none>");
        const auto got = tokenizeLine(answer.trimmed());
        const auto want = tokenizeLine(expected);
        ++total;
        if (got.ok() && want.ok() && *got == *want)
            ++right;
        else
            out << "  miss: " << faulty << "  ->  " << answer << "\n";
    }
    out << "quality: " << right << " of " << total << " faulty lines get the expected fix\n";
}

// One suggestion for `faulty` against a dataset of state.range(0) lines.
void suggest(benchmark::State &state, const QString &faulty)
{
    const QStringList shipped =
        readLines(QStringLiteral(KELVA_DATA_SOURCE "/Data/CodeDataset/CodeDataset.txt"));
    QStringList dataset;
    for (int copy = 0; dataset.size() < state.range(0); ++copy) {
        for (const QString &line : shipped) {
            if (dataset.size() == state.range(0))
                break;
            QString renamed = line;
            if (copy > 0)
                renamed.replace(QLatin1String("sayi"), QStringLiteral("sayi%1").arg(copy))
                    .replace(QLatin1String("liste"), QStringLiteral("liste%1").arg(copy))
                    .replace(QLatin1String("isim"), QStringLiteral("isim%1").arg(copy))
                    .replace(QLatin1String("x"), QStringLiteral("x%1").arg(copy));
            dataset.append(renamed);
        }
    }
    kelva::test::ProgramFolder folder;
    folder.write(QStringLiteral("Data/CodeDataset/CodeDataset.txt"),
                 (dataset.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    auto suggester = checkError::create();
    if (!suggester) {
        state.SkipWithError("no program folder");
        return;
    }
    suggester->run({faulty}, 0, {}, {}, 1); // reads and keeps the dataset
    for (auto _ : state) {
        suggester->setReturnData({});
        benchmark::DoNotOptimize(suggester->run({faulty}, 0, {}, {}, 1));
    }
}

// A typical line with close neighbours in the dataset.
void typicalLine(benchmark::State &state)
{
    suggest(state, QStringLiteral("sayi = int(inpt(\"Bir sayı gir: \"))"));
}

// A long line unlike any dataset line: the length bound prunes little.
void unusualLine(benchmark::State &state)
{
    suggest(state, QStringLiteral("sonuc_listesi = [eleman * 3 for eleman in range(1, 50) "
                                  "if eleman % 7 and not eleman in yasakli_sayilar]"));
}

} // namespace

BENCHMARK(typicalLine)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(unusualLine)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    printQuality();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
