// The settings part of a start (the file mended, then read by the settings service)
// with hostile files, against the same work on the shipped file measured in the same
// run: many keys in one section, and a large file of junk. Each is timed for the first
// start, which finds the file, and for the start after it, which finds what the first
// one left. Prints min/median/max over the runs and the ratio of the medians to the
// shipped file's.
//
//     ./bench_config_hostilesettings [runs]
//
// The whole program's start with such a file: bench_mainwindow_startup.

#include "config/configuration.h"
#include "config/settings.h"
#include "config/startup.h"
#include "support/testenv.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Figures
{
    double min, median, max;
};

Figures figures(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2], ms.back()};
}

// The shipped settings with `keys` more keys in [Tab].
QByteArray manyKeys(const QByteArray &shipped, int keys)
{
    QByteArray extra;
    for (int i = 0; i < keys; ++i)
        extra += "k" + QByteArray::number(i) + " = " + QByteArray::number(i) + "\n";
    QByteArray out = shipped;
    out.replace("[Tab]\n", "[Tab]\n" + extra);
    return out;
}

// `bytes` of junk lines, many of them sections or keys.
QByteArray junk(int bytes)
{
    QRandomGenerator random(7);
    QByteArray out;
    out.reserve(bytes + 64);
    while (out.size() < bytes) {
        const quint32 n = random.generate();
        switch (n % 4) {
        case 0: out += "[s" + QByteArray::number(n) + "]\n"; break;
        case 1:
            out +=
                "k" + QByteArray::number(n) + " = " + QByteArray::number(random.generate()) + "\n";
            break;
        case 2: out += QByteArray::number(n, 36).repeated(3) + "\n"; break;
        default: out += "\t" + QByteArray::number(n) + "\n"; break;
        }
    }
    return out;
}

// One start's settings work: mend, then the service's first read and a few lookups.
double startMs()
{
    QElapsedTimer clock;
    clock.start();
    kelva::config::mendSettingsFile();
    const kelva::config::Settings settings;
    volatile bool on = settings.flag(kelva::config::keys::logging);
    (void)on;
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    kelva::test::ProgramFolder folder;
    const QByteArray shipped = folder.read("Config/kelva.dist.ini");
    struct Case
    {
        const char *name;
        QByteArray file;
    };
    const Case cases[] = {
        {"shipped file", shipped},
        {"20,000 keys in one section", manyKeys(shipped, 20000)},
        {"100,000 keys in one section", manyKeys(shipped, 100000)},
        {"50 MB of junk", junk(50 * 1024 * 1024)},
    };
    std::printf("%-30s %30s %30s %8s %8s\n", "file", "first start ms min/med/max",
                "next start ms min/med/max", "ratio", "next");
    double baseFirst = 0;
    double baseNext = 0;
    for (const Case &c : cases) {
        std::vector<double> first;
        std::vector<double> next;
        for (int i = 0; i < runs; ++i) {
            folder.write("Config/kelva.ini", c.file);
            first.push_back(startMs());
            next.push_back(startMs());
        }
        const Figures f = figures(first);
        const Figures n = figures(next);
        if (baseFirst == 0) {
            baseFirst = f.median;
            baseNext = n.median;
        }
        std::printf("%-30s %9.2f/%9.2f/%9.2f %9.2f/%9.2f/%9.2f %8.2f %8.2f\n", c.name, f.min,
                    f.median, f.max, n.min, n.median, n.max, f.median / baseFirst,
                    n.median / baseNext);
    }
    return 0;
}
