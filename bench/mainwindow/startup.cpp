// Start-up time: from starting the program to its start page being on screen, and the
// peak resident memory by then, with the shipped settings and with a settings file of
// 100,000 keys. Run under an X server (xvfb-run -a ./bench_mainwindow_startup [runs]); it
// prints every run, min/median/max and the largest peak of each, and the ratio of the
// medians. Uses xdotool to see the page's window.

#include "support/testenv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

bool startPageShown(qint64 pid)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {"search", "--onlyvisible", "--pid", QString::number(pid), "--name",
                  QStringLiteral("^Kelva Kod Editörü$")});
    search.waitForFinished(2000);
    return !search.readAllStandardOutput().trimmed().isEmpty();
}

long peakKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;

    kelva::test::ProgramFolder folder;
    QFile::copy(QStringLiteral(KELVA_PROGRAM_BINARY), folder.file("kelva"));
    QFile::setPermissions(folder.file("kelva"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::copy(QStringLiteral(KELVA_ERROR_TEXTS), folder.file("Config/error_texts.db"));
    // An interpreter that has every package, so that the start page asks nothing.
    QTemporaryDir bin;
    QFile python(bin.filePath("python3"));
    python.open(QIODevice::WriteOnly);
    python.write("#!/bin/sh\n[ \"$1\" = -V ] && echo 'Python 3.11.2'\nexit 0\n");
    python.close();
    python.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The same start with a settings file of 100,000 keys in one section, put back before
    // each of its runs; the runs of the two alternate, so that both meet the same load.
    QByteArray manyKeys = folder.read("Config/kelva.dist.ini");
    QByteArray extra;
    for (int i = 0; i < 100000; ++i)
        extra += "k" + QByteArray::number(i) + " = " + QByteArray::number(i) + "\n";
    manyKeys.replace("[Tab]\n", "[Tab]\n" + extra);
    const QByteArray normal = folder.read("Config/kelva.ini");

    std::vector<qint64> times[2];
    long peak[2] = {0, 0};
    for (int i = 0; i < 2 * runs; ++i) {
        const int hostile = i % 2;
        folder.write("Config/kelva.ini", hostile ? manyKeys : normal);
        // On the disk before the clock starts: a start that syncs a file of its own would
        // otherwise wait for this one's pages as well, which a file lying there for days
        // does not make it do.
        QFile written(folder.file("Config/kelva.ini"));
        if (written.open(QIODevice::ReadOnly))
            ::fsync(written.handle());
        written.close();
        QProcess kelva;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", folder.home());
        env.insert("PATH", bin.path() + ":" + env.value("PATH"));
        kelva.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        kelva.start(folder.file("kelva"), QStringList());
        kelva.waitForStarted();
        while (!startPageShown(kelva.processId()) && clock.elapsed() < 30000)
            QThread::msleep(10);
        const qint64 ms = clock.elapsed();
        const long kib = peakKiB(kelva.processId());
        kelva.kill();
        kelva.waitForFinished();
        times[hostile].push_back(ms);
        peak[hostile] = std::max(peak[hostile], kib);
        std::printf("run %d%s: %lld ms, peak %ld KiB\n", i / 2 + 1,
                    hostile ? " (100,000 keys)" : "", static_cast<long long>(ms), kib);
    }
    for (int hostile = 0; hostile < 2; ++hostile) {
        std::vector<qint64> &t = times[hostile];
        std::sort(t.begin(), t.end());
        std::printf("%s: min/median/max %lld/%lld/%lld ms over %d runs, largest peak %ld KiB\n",
                    hostile ? "100,000 keys" : "shipped settings",
                    static_cast<long long>(t.front()), static_cast<long long>(t[t.size() / 2]),
                    static_cast<long long>(t.back()), runs, peak[hostile]);
    }
    std::printf("ratio of the medians: %.2f\n",
                double(times[1][times[1].size() / 2]) / double(times[0][times[0].size() / 2]));
    return 0;
}
