// Turning a program into its chart text, from 1000 to 100,000 lines: the whole
// conversion beside the interpreter's parse of the same program alone, the part it
// cannot do without. The time per line (items_per_second: lines) should not grow with
// the program.

#include "core/pyhost.h"
#include "flowchart/codeflow.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace {

// A learner's program of about `lines` lines: assignments, output, an if with an else,
// loops over a range and a list, nested.
QString program(int lines)
{
    static const QString block = QStringLiteral("sayı = int(input('Bir sayı girin: '))\n"
                                                "toplam = 0\n"
                                                "for i in range(sayı):\n"
                                                "    if i % 2 == 0:\n"
                                                "        toplam += i\n"
                                                "    else:\n"
                                                "        print('tek', i)\n"
                                                "while toplam > 100:\n"
                                                "    toplam = toplam // 2\n"
                                                "for harf in 'çğıöşü':\n"
                                                "    pass\n"
                                                "print('Toplam:', toplam)\n");
    const int perBlock = 12;
    QString text;
    for (int i = 0; i < lines; i += perBlock)
        text += block;
    return text;
}

void BM_Conversion(benchmark::State &state)
{
    const QString source = program(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(kelva::flowchart::displayFlowchart(source));
    state.SetItemsProcessed(state.iterations() * state.range(0)); // lines per second
}

// The baseline: the interpreter's parser alone, over the same program.
void BM_ParseOnly(benchmark::State &state)
{
    const std::string source = program(int(state.range(0))).toStdString();
    kelva::core::PyHost::defineModule(
        "kelva_bench_parse", "import ast\ndef parse(s):\n    ast.parse(s)\n    return 0\n");
    for (auto _ : state)
        benchmark::DoNotOptimize(kelva::core::PyHost::call("kelva_bench_parse", "parse", {source}));
    state.SetItemsProcessed(state.iterations() * state.range(0)); // lines per second
}

} // namespace

BENCHMARK(BM_Conversion)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10'000)->Arg(100'000);
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10'000)->Arg(100'000);

BENCHMARK_MAIN();
