// The type check a Run waits for: the pinned type checker on a learner's program, from the
// start of the check to the console filled (or closed), for programs of growing length
// with and without type errors.

#include "fakerunhost.h"
#include "run/errorconsole.h"
#include "run/toneplayer.h"
#include "run/typecheckjob.h"
#include "run/writelog.h"
#include "runtestkit.h"
#include "support/testenv.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Installed on the console below, so that a report with findings adds no sound to the measured
// time.
struct SilentTone : kelva::run::TonePlayer
{
    void play(const QString &) override {}
};

// About `lines` lines of a school program; every tenth block calls an unknown name
// when `withErrors` is set.
QByteArray program(int lines, bool withErrors)
{
    QByteArray out;
    int n = 0;
    // Only whole blocks are added, 8 lines each, so the text can overshoot: 10 lines asked for
    // give two blocks, 16 lines, or 17 with errors.
    while (out.count('\n') < lines) {
        out += "def hesapla_" + QByteArray::number(n)
               + "(sayi):\n"
                 "    toplam = 0\n"
                 "    for i in range(sayi):\n"
                 "        toplam += i * 2\n"
                 "    return toplam\n\n"
                 "liste = [hesapla_"
               + QByteArray::number(n)
               + "(k) for k in range(5)]\n"
                 "print(\"Sonuç:\", liste)\n";
        // Block 0 counts as a tenth block, so even the shortest program has an error; 300 lines
        // give 37 blocks and 4 errors.
        if (withErrors && n % 10 == 0)
            out += "print(bilinmeyen_" + QByteArray::number(n) + ")\n";
        ++n;
    }
    return out;
}

void BM_TypeCheck(benchmark::State &state)
{
    const QString bin = QStringLiteral(KELVA_BIN_DIR);
    if (!QFile::exists(bin + "/pyright/package.json")) {
        state.SkipWithError("the type checker is not laid out in the build tree");
        return;
    }
    kelva::test::ProgramFolder folder;
    kelva::runtest::installErrorTexts(folder.path());
    for (const char *name : {"pyright-linux", "pyrightconfig.json"})
        QFile::copy(bin + "/" + name, folder.file(QString("Bin/") + name));
    // This replaces the whole permission set rather than adding to it; the execute bit is what
    // lets the check start the launcher as a child process.
    QFile::setPermissions(folder.file("Bin/pyright-linux"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Linked rather than copied, so the setup does not duplicate the checker's package tree.
    QFile::link(bin + "/pyright", folder.file("Bin/pyright"));
    QFile::link(bin + "/pyright/dist/typeshed-fallback", folder.file("Bin/typeshed-fallback"));

    kelva::runtest::FakeRunHost host;
    SilentTone tone;
    QSplitter splitter(Qt::Vertical);
    // The splitter takes ownership of both widgets. It is declared after the tone, so the console
    // is destroyed first and its pointer to the tone stays valid.
    splitter.addWidget(new QWidget);
    auto *console = new kelva::run::ErrorConsole;
    console->setTonePlayer(&tone);
    splitter.addWidget(console);
    QString dir = folder.path();
    dir.chop(1);
    kelva::run::writeLog log(&host, console, &splitter, dir);

    QTemporaryDir work;
    const QString file = work.filePath("prog.py");
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    const QByteArray text = program(int(state.range(0)), state.range(1) != 0);
    f.write(text);
    f.close();
    QsciScintilla editor;
    editor.setText(QString::fromUtf8(text));
    // Ties the editor to the path on disk; both hold the same text, so positions in the report fit
    // the editor.
    host.names[&editor] = file;

    for (auto _ : state) {
        // The Run command's check: the job runs the checker as a child process and hands
        // its report to the controller.
        kelva::run::TypeCheckJob job(
            log.checkerSetup(), file, kelva::run::writeLog::kTypeCheckTimeoutMs,
            [&](const QByteArray &report) {
                return kelva::run::showTypeCheckReport(log, &editor, host, report);
            });
        QEventLoop wait;
        bool failed = false;
        QObject::connect(&job, &kelva::run::TypeCheckJob::finished, &wait, [&](bool f) {
            failed = f;
            wait.quit();
        });
        job.start();
        // A job that is already over after start() has no later signal to end the loop, so waiting
        // then would hang.
        if (job.running())
            wait.exec();
        if (failed) {
            state.SkipWithError("the type check failed");
            break;
        }
        benchmark::DoNotOptimize(log.cmdControl);
    }
    // Read after the loop, so it shows the rows left by the last check, not a sum.
    state.counters["rows"] = console->tableWidget->rowCount();
}

} // namespace

// Six combinations, each with exactly 5 checks instead of a count chosen by the library.
BENCHMARK(BM_TypeCheck)
    ->ArgsProduct({{10, 300, 3000}, {0, 1}})
    ->ArgNames({"lines", "errors"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char **argv)
{
    // Has to be set before QApplication is built, since the platform plugin is chosen there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
