// Building a settings store reads and parses the whole file; the editor does it on every
// key press and every window on opening. A setter re-reads and rewrites the file.

#include "config/configuration.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

void BM_BuildFromShippedFile(benchmark::State &state)
{
    kelva::test::ProgramFolder folder;
    // A file changed within the last two seconds is always parsed again; the editor's
    // steady state is a file written long ago.
    QThread::sleep(2);
    for (auto _ : state) {
        kelva::config::Configuration c;
        benchmark::DoNotOptimize(c.getAutoCloseOnK());
    }
}
BENCHMARK(BM_BuildFromShippedFile);

void BM_SetOneKey(benchmark::State &state)
{
    kelva::test::ProgramFolder folder;
    kelva::config::Configuration c;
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
