// The warm type checker's memory and speed: the resident memory of its runtime once it
// has checked a learner's file and again once it has been idle for 15 s, and how long the
// file's first check and a warm check take. Variants, started in turn in each round: the
// runtime's own defaults; the runtime options the program gives it, then also its
// environment variables; the options it was given before (code compiled for size); all
// of the program's with the checker package as npm ships it in place of the one the
// build lays out; all of them but one; all of them with one more runtime option each.
// Needs node, the pinned checker laid out in the build tree and node_modules.
//
//   ./bench_run_checkermemory [rounds] [lines]     (default: 5 rounds, 300 lines)
//   KELVA_BENCH_VARIANTS=1,3,7 ./bench_run_checkermemory ...   (only those, counted from 1)
//
// Prints min/median/max of the time from the server's start to its first check of a scrap
// text done (ms), of the resident memory (MiB), of the file's first check and of a warm
// check (ms).

#include "run/checkerconfig.h"
#include "run/warmchecker.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

using kelva::run::CheckerConfigSwap;
using kelva::run::WarmChecker;

namespace {

QByteArray program(int lines)
{
    QByteArray out;
    for (int n = 0; out.count('\n') < lines; ++n)
        out += "def hesapla_" + QByteArray::number(n)
               + "(sayi):\n"
                 "    toplam = 0\n"
                 "    for i in range(sayi):\n"
                 "        toplam += i * 2\n"
                 "    return toplam\n\n"
                 "print(\"Sonuç:\", [hesapla_"
               + QByteArray::number(n) + "(k) for k in range(5)])\n";
    return out + "print(bilinmeyen)\n";
}

// The process ids of this process's children.
QSet<QByteArray> children()
{
    QFile list(QStringLiteral("/proc/%1/task/%1/children").arg(getpid()));
    if (!list.open(QIODevice::ReadOnly))
        return {};
    QSet<QByteArray> out;
    for (const QByteArray &pid : list.readAll().split(' '))
        if (!pid.trimmed().isEmpty())
            out.insert(pid.trimmed());
    return out;
}

// Resident memory of one process, in MiB.
double residentMiB(const QByteArray &pid)
{
    QFile status("/proc/" + pid + "/status");
    if (pid.isEmpty() || !status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// One check; its time in ms, or nothing when the server did not answer.
std::optional<double> check(WarmChecker &warm, const QString &file, const QByteArray &text)
{
    bool answered = false;
    bool ok = false;
    QElapsedTimer clock;
    clock.start();
    warm.check(file, text, 60000, [&](std::optional<QByteArray> report) {
        ok = report.has_value();
        answered = true;
    });
    if (!QTest::qWaitFor([&] { return answered; }, 70000) || !ok)
        return std::nullopt;
    return double(clock.nsecsElapsed()) / 1e6;
}

void print(const char *name, const char *unit, std::vector<double> v)
{
    if (v.empty()) {
        std::printf("  %-22s (no figures)\n", name);
        return;
    }
    std::sort(v.begin(), v.end());
    std::printf("  %-22s %9.1f %9.1f %9.1f %s\n", name, v.front(), v[v.size() / 2], v.back(), unit);
}

// How long a server is left idle before its settled memory is read: the runtime gives
// back what it no longer holds some 8 s after its last full collection.
constexpr qint64 kSettledMs = 15000;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int lines = argc > 2 ? std::max(1, atoi(argv[2])) : 300;
    const QString bin = QStringLiteral(KELVA_BIN_DIR);
    if (!QFile::exists(bin + "/pyright/package.json")) {
        std::fprintf(stderr, "the type checker is not laid out in the build tree\n");
        return 1;
    }
    const QString shipped = QStringLiteral(KELVA_SOURCE_DIR "/node_modules/pyright");
    if (!QFile::exists(shipped + "/package.json")) {
        std::fprintf(stderr, "no node_modules/pyright (run scripts/bootstrap)\n");
        return 1;
    }
    // A program folder with the given checker package in its Bin.
    std::vector<std::unique_ptr<kelva::test::ProgramFolder>> folders;
    const auto folderWith = [&](const QString &package) {
        folders.push_back(std::make_unique<kelva::test::ProgramFolder>(false));
        kelva::test::ProgramFolder &folder = *folders.back();
        for (const char *name : {"pyright-linux", "pyrightconfig.json"})
            QFile::copy(bin + "/" + name, folder.file(QString("Bin/") + name));
        QFile::link(package, folder.file("Bin/pyright"));
        QFile::link(package + "/dist/typeshed-fallback", folder.file("Bin/typeshed-fallback"));
        QString dir = folder.path();
        dir.chop(1);
        return dir;
    };
    const QString laidOut = folderWith(bin + "/pyright");
    const QString asShipped = folderWith(shipped);
    QTemporaryDir work;
    const QString file = work.filePath("program.py");
    const QByteArray text = program(lines);
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    f.close();
    const CheckerConfigSwap swap(work.path(), folders.front()->file("Bin/pyrightconfig.json"));

    const QStringList options = WarmChecker::defaultNodeOptions();
    const QStringList variables = WarmChecker::defaultNodeVariables();
    const auto split = [](const char *more) {
        return QString::fromLatin1(more).split(QLatin1Char(' '));
    };
    // The runtime options the server was given before: code compiled for size, which
    // keeps it about as small and makes a warm check take a third longer.
    const QStringList forSize = split("--max-semi-space-size=1 --optimize-for-size "
                                      "--max-old-space-size=1024");

    struct Variant
    {
        Variant(QString name, QString dir, QStringList options, QStringList variables)
            : name(std::move(name)),
              dir(std::move(dir)),
              options(std::move(options)),
              variables(std::move(variables))
        {
        }
        QString name;
        QString dir;
        QStringList options;
        QStringList variables;
        std::vector<double> readyMs, mib, settledMib, firstMs, warmMs;
    };
    std::vector<Variant> variants = {
        {"runtime defaults", laidOut, {}, {}},
        {"the program's options", laidOut, options, {}},
        {"options and variables", laidOut, options, variables},
        {"compiled for size, as before", laidOut, forSize, variables},
        {"all, package as shipped", asShipped, options, variables},
    };
    // What each of the program's options brings: all of them but that one.
    for (const QString &option : options) {
        QStringList others = options;
        others.removeAll(option);
        variants.emplace_back(QStringLiteral("all but ") + option, laidOut, others, variables);
    }
    // Runtime options not in the program's, each added to all of the program's: the
    // interpreter and compilers traded for memory, how soon unused bytecode is dropped,
    // the runtime's worker threads, the garbage collector's, the stack, how far the heap
    // grows between collections.
    for (const char *more :
         {"--lite-mode", "--jitless", "--max-lazy", "--max-opt=1", "--max-opt=2",
          "--maglev --max-opt=2", "--no-flush-bytecode", "--bytecode-old-age=1",
          "--v8-pool-size=1", "--v8-pool-size=2", "--single-threaded-gc", "--stack-size=500",
          "--heap-growing-percent=5", "--heap-growing-percent=20",
          "--initial-old-space-size=16"})
        variants.emplace_back(more, laidOut, options + split(more), variables);
    // Compiled for size, with options that could save more there.
    for (const char *more : {"--max-lazy", "--bytecode-old-age=1", "--v8-pool-size=1"})
        variants.emplace_back(QStringLiteral("compiled for size, ") + more, laidOut,
                              forSize + split(more), variables);
    if (const char *only = std::getenv("KELVA_BENCH_VARIANTS")) {
        // A comma-separated list of variant numbers, counted from 1.
        std::vector<Variant> chosen;
        for (const QByteArray &n : QByteArray(only).split(','))
            if (n.toInt() >= 1 && n.toInt() <= int(variants.size()))
                chosen.push_back(variants[n.toInt() - 1]);
        variants = chosen;
    }
    for (int round = 0; round < rounds; ++round) {
        // Each server is kept once its checks are done, and measured again once it has
        // been idle long enough for the runtime to give back what it no longer holds.
        std::vector<std::pair<std::unique_ptr<WarmChecker>, QByteArray>> idle;
        QElapsedTimer sinceLast;
        for (Variant &v : variants) {
            const QSet<QByteArray> before = children();
            auto warm = std::make_unique<WarmChecker>(v.dir);
            warm->nodeOptions = v.options;
            warm->nodeVariables = v.variables;
            QElapsedTimer clock;
            clock.start();
            warm->start();
            const QSet<QByteArray> started = children() - before;
            const QByteArray pid = started.isEmpty() ? QByteArray() : *started.begin();
            if (!QTest::qWaitFor([&] { return warm->ready(); }, 60000))
                continue;
            v.readyMs.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (const std::optional<double> ms = check(*warm, file, text))
                v.firstMs.push_back(*ms);
            std::vector<double> times;
            for (int i = 0; i < 5; ++i)
                if (const std::optional<double> ms = check(*warm, file, text))
                    times.push_back(*ms);
            QTest::qWait(500);
            v.mib.push_back(residentMiB(pid));
            std::sort(times.begin(), times.end());
            if (!times.empty())
                v.warmMs.push_back(times[times.size() / 2]);
            idle.emplace_back(std::move(warm), pid);
            sinceLast.start();
        }
        QTest::qWait(std::max<qint64>(0, kSettledMs - sinceLast.elapsed()));
        for (std::size_t i = 0, k = 0; i < variants.size() && k < idle.size(); ++i)
            if (int(variants[i].mib.size()) == round + 1)
                variants[i].settledMib.push_back(residentMiB(idle[k++].second));
    }
    std::printf("%d lines, %d rounds: min/median/max\n", lines, rounds);
    for (const Variant &v : variants) {
        std::printf("%s\n", qPrintable(v.name));
        print("started and warmed up", "ms", v.readyMs);
        print("resident after checks", "MiB", v.mib);
        print("resident, settled", "MiB", v.settledMib);
        print("first check", "ms", v.firstMs);
        print("warm check", "ms", v.warmMs);
    }
    return 0;
}
