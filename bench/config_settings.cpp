// Building a settings store reads and parses the whole file; the editor does it on every
// key press and every window on opening. A setter re-reads and rewrites the file.

#include "config/configuration.h"
#include "config/settings.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

namespace {

void BM_BuildFromShippedFile(benchmark::State &state)
{
    kelva::test::ProgramFolder folder;
    // A file changed within the last two seconds is always parsed again; the editor's
    // steady state is a file written long ago.
    QThread::sleep(2);
    for (auto _ : state) {
        kelva::config::Configuration c = kelva::config::Configuration::fromDisk();
        benchmark::DoNotOptimize(c.config.get("OnK", "autoclose"));
    }
}
BENCHMARK(BM_BuildFromShippedFile);

// The usage log asks for its two switches on every key press. Baseline: one stat() of the
// settings file, the least any lookup that notices a change on disk must pay.
void BM_UsageLogBaselineStat(benchmark::State &state)
{
    kelva::test::ProgramFolder folder;
    QThread::sleep(2);
    const QByteArray path = QFile::encodeName(kelva::config::Configuration::getDir());
    for (auto _ : state) {
        struct stat st;
        benchmark::DoNotOptimize(::stat(path.constData(), &st));
    }
}
BENCHMARK(BM_UsageLogBaselineStat);

// The switches read through a store of the usage log's own, as it read them before.
void BM_UsageLogOwnStore(benchmark::State &state)
{
    kelva::test::ProgramFolder folder;
    QThread::sleep(2);
    for (auto _ : state) {
        const kelva::config::Configuration c = kelva::config::Configuration::fromDisk();
        const QString logging = c.config.get("Logging", "logging");
        const QString examLogging = c.config.get("ExamLogging", "examLogging");
        const bool off = logging == QLatin1String("False") && examLogging == QLatin1String("False");
        const bool usage = logging == QLatin1String("True");
        const bool exam = examLogging == QLatin1String("True");
        benchmark::DoNotOptimize(off || usage || exam);
    }
}
BENCHMARK(BM_UsageLogOwnStore);

// The same switches through the program's one settings service.
void BM_UsageLogService(benchmark::State &state)
{
    kelva::test::ProgramFolder folder;
    QThread::sleep(2);
    const kelva::config::Settings settings;
    for (auto _ : state) {
        const bool usage = settings.flag(kelva::config::keys::logging);
        const bool exam = settings.flag(kelva::config::keys::examLogging);
        benchmark::DoNotOptimize(usage || exam);
    }
}
BENCHMARK(BM_UsageLogService);

void BM_SetOneKey(benchmark::State &state)
{
    kelva::test::ProgramFolder folder;
    kelva::config::Configuration c = kelva::config::Configuration::fromDisk();
    int n = 0;
    for (auto _ : state)
        c.updateConfig("PreferenceRecent", "prefrecent", (++n % 2) ? "first" : "second");
}
BENCHMARK(BM_SetOneKey);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
