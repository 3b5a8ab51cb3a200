// The warm type checker's memory and speed: the resident memory of its runtime once it
// has checked a learner's file, and how long a check of that file takes once warm, with
// the runtime's options (and then also the environment variables) the program gives it
// beside the runtime's own defaults, with all of them but --optimize-for-size, and with
// all of them but the checker package as npm ships it in place of the one the build lays
// out, started in turn in the same run. Needs node, the pinned checker laid out in the
// build tree and node_modules.
//
//   ./bench_run_checkermemory [rounds] [lines]     (default: 5 rounds, 300 lines)
//
// Prints min/median/max of the resident memory (MiB), of the file's first check and of a
// warm check (ms).

#include "run/checkerconfig.h"
#include "run/warmchecker.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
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

// Resident memory of this process's children, in MiB.
double childrenMiB()
{
    double kib = 0;
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(getpid()));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &pid : children.readAll().split(' ')) {
        QFile status("/proc/" + pid.trimmed() + "/status");
        if (pid.trimmed().isEmpty() || !status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                kib += line.mid(6).trimmed().split(' ').first().toDouble();
    }
    return kib / 1024.0;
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

    // What compiling the server's code for size costs a check that does real work.
    QStringList withoutSizeOption = WarmChecker::defaultNodeOptions();
    withoutSizeOption.removeAll(QStringLiteral("--optimize-for-size"));

    struct Variant
    {
        const char *name;
        QString dir;
        QStringList options;
        QStringList variables;
        std::vector<double> mib, firstMs, warmMs;
    } variants[] = {
        {"runtime defaults", laidOut, {}, {}, {}, {}, {}},
        {"the program's options", laidOut, WarmChecker::defaultNodeOptions(), {}, {}, {}, {}},
        {"options and variables",
         laidOut,
         WarmChecker::defaultNodeOptions(),
         WarmChecker::defaultNodeVariables(),
         {},
         {},
         {}},
        {"all but optimize-for-size",
         laidOut,
         withoutSizeOption,
         WarmChecker::defaultNodeVariables(),
         {},
         {},
         {}},
        {"all, package as shipped",
         asShipped,
         WarmChecker::defaultNodeOptions(),
         WarmChecker::defaultNodeVariables(),
         {},
         {},
         {}}};
    for (int round = 0; round < rounds; ++round) {
        for (Variant &v : variants) {
            WarmChecker warm(v.dir);
            warm.nodeOptions = v.options;
            warm.nodeVariables = v.variables;
            warm.start();
            if (!QTest::qWaitFor([&] { return warm.ready(); }, 60000))
                continue;
            if (const std::optional<double> ms = check(warm, file, text))
                v.firstMs.push_back(*ms);
            std::vector<double> times;
            for (int i = 0; i < 5; ++i)
                if (const std::optional<double> ms = check(warm, file, text))
                    times.push_back(*ms);
            QTest::qWait(500);
            v.mib.push_back(childrenMiB());
            std::sort(times.begin(), times.end());
            if (!times.empty())
                v.warmMs.push_back(times[times.size() / 2]);
        }
    }
    std::printf("%d lines, %d rounds: min/median/max\n", lines, rounds);
    for (const Variant &v : variants) {
        std::printf("%s\n", v.name);
        print("resident memory", "MiB", v.mib);
        print("first check", "ms", v.firstMs);
        print("warm check", "ms", v.warmMs);
    }
    return 0;
}
