// The work done on every keystroke in a big program: the live bracket, quote and
// help-keyword checks, and the key switches read from the settings.

#include "benchhost.h"
#include "config/configuration.h"
#include "editor/codeeditor.h"
#include "editor/editorhost.h"
#include "editor/helpkeywords.h"
#include "editor/livecheck.h"
#include "editor/pythonlexer.h"
#include "learnerprogram.h"
#include "support/fixturesettings.h"
#include "support/testenv.h"

#include <QApplication>
#include <QFile>
#include <QStatusBar>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using kelva::bench::BenchHost;
using kelva::bench::programOfLines;

QString program(int bytes)
{
    return kelva::bench::learnerProgram(bytes);
}

// Ordinary Python of the size asked for, from the interpreter's own library: the keyword,
// bracket and quote density of real programs rather than of a learner's exercise.
QString libraryCode(int bytes)
{
    QString text;
    for (const char *name :
         {"argparse.py", "typing.py", "inspect.py", "pathlib.py", "subprocess.py"}) {
        QFile file(QStringLiteral("/usr/lib/python3.11/") + QLatin1String(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
        if (text.toUtf8().size() >= bytes)
            break;
    }
    return QString::fromUtf8(text.toUtf8().left(bytes));
}

struct Fixture
{
    kelva::test::ProgramFolder folder;
    BenchHost host;
    std::unique_ptr<kelva::editor::CodeEditor> editor;

    explicit Fixture(int bytes, bool library = false)
    {
        kelva::config::Configuration::writeFile(kelva::config::Configuration::setStandard());
        editor = std::make_unique<kelva::editor::CodeEditor>(&host);
        host.tabs.addTab(editor.get(), QStringLiteral("buyuk.py*"));
        editor->setText(library ? libraryCode(bytes) : program(bytes));
    }
    ~Fixture() { host.tabs.removeTab(0); }
};

// One typed character in the middle of the program: Scintilla's insertion, the restyling
// of the text after it, and the whole live check.
void BM_KeystrokeLiveCheck(benchmark::State &state)
{
    Fixture f(int(state.range(0)), state.range(1) != 0);
    auto &e = *f.editor;
    const long middle = e.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) / 2;
    bool insert = true;
    for (auto _ : state) {
        if (insert)
            e.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(middle),
                            "x");
        else
            e.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(middle),
                            1L);
        insert = !insert;
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// For comparison: Scintilla's own share of a keystroke with the same lexer and no live
// check (the insertion and the restyling of the text after it).
void BM_KeystrokeRestyleOnly(benchmark::State &state)
{
    kelva::test::ProgramFolder folder;
    QsciScintilla e;
    e.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
    kelva::editor::PythonLexer lexer;
    lexer.setFoldComments(true);
    e.setLexer(&lexer);
    e.setFolding(QsciScintilla::CircledTreeFoldStyle);
    e.setText(program(int(state.range(0))));
    const long middle = e.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) / 2;
    bool insert = true;
    for (auto _ : state) {
        if (insert)
            e.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(middle),
                            "x");
        else
            e.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(middle),
                            1L);
        insert = !insert;
        e.SendScintilla(
            QsciScintillaBase::SCI_COLOURISE,
            static_cast<unsigned long>(e.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED)), -1L);
    }
    e.setLexer(nullptr);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The live check on unchanged text (styles already current): our own scanning and
// marking without any restyling.
void BM_IndicatorFill(benchmark::State &state)
{
    Fixture f(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        f.editor->indicatorFill();
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The scans alone on plain bytes: all brackets and quotes in one pass, all keywords in one.
void BM_ScansOnly(benchmark::State &state)
{
    kelva::test::ProgramFolder folder;
    const QByteArray text = program(int(state.range(0))).toUtf8();
    const auto keywords = kelva::editor::HelpKeywords::load(
        folder.file(QStringLiteral("Data/HtmlHelpFiles/HelpKeyValueList.json")));
    const std::string_view view(text.constData(), std::size_t(text.size()));
    for (auto _ : state) {
        auto scan = kelva::editor::scanBrackets(view);
        auto hits = keywords.find(view);
        benchmark::DoNotOptimize(scan);
        benchmark::DoNotOptimize(hits);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

// The [OnK] switches as every key reads them: a stat of the settings file.
void BM_KeySwitches(benchmark::State &state)
{
    kelva::test::ProgramFolder folder;
    kelva::config::Configuration::writeFile(kelva::config::Configuration::setStandard());
    const kelva::test::FixtureSettings settings;
    for (auto _ : state)
        benchmark::DoNotOptimize(kelva::editor::KeySwitches::current(settings));
}

// A program of `lines` lines opened in an editor: the text set and, in the code editor,
// the live check's first pass over it. Against a bare QsciScintilla with the same lexer.
void BM_OpenBare(benchmark::State &state)
{
    kelva::test::ProgramFolder folder;
    const QString text = programOfLines(int(state.range(0)));
    QsciScintilla e;
    e.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
    kelva::editor::PythonLexer lexer;
    e.setLexer(&lexer);
    for (auto _ : state) {
        e.setText(text);
        state.PauseTiming();
        e.clear();
        state.ResumeTiming();
    }
    e.setLexer(nullptr);
}

void BM_OpenCodeEditor(benchmark::State &state)
{
    Fixture f(1);
    const QString text = programOfLines(int(state.range(0)));
    for (auto _ : state) {
        f.editor->setText(text);
        state.PauseTiming();
        f.editor->clear();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_OpenBare)->Unit(benchmark::kMillisecond)->Arg(10'000);
BENCHMARK(BM_OpenCodeEditor)->Unit(benchmark::kMillisecond)->Arg(10'000);

// Second argument: 0 a learner's program (dense in keywords), 1 the interpreter's library.
BENCHMARK(BM_KeystrokeLiveCheck)
    ->Unit(benchmark::kMicrosecond)
    ->ArgsProduct({{50'000, 100'000, 200'000, 300'000}, {0, 1}});
BENCHMARK(BM_KeystrokeRestyleOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Arg(300'000);
BENCHMARK(BM_IndicatorFill)
    ->Unit(benchmark::kMicrosecond)
    ->ArgsProduct({{50'000, 100'000, 200'000, 300'000}, {0, 1}});
BENCHMARK(BM_ScansOnly)->Unit(benchmark::kMicrosecond)->Arg(100'000)->Arg(300'000);
BENCHMARK(BM_KeySwitches)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
