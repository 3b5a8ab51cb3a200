// Start-up time: from starting the program to its start page being on screen, and the
// peak resident memory by then. Run under an X server (xvfb-run -a ./bench_mainwindow_startup
// [runs]); it prints every run, the median and the largest peak. Uses xdotool to see the
// page's window.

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
    QFile::setPermissions(folder.file("kelva"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::copy(QStringLiteral(KELVA_ERROR_TEXTS), folder.file("Config/error_texts.db"));
    // An interpreter that has every package, so that the start page asks nothing.
    QTemporaryDir bin;
    QFile python(bin.filePath("python3"));
    python.open(QIODevice::WriteOnly);
    python.write("#!/bin/sh\n[ \"$1\" = -V ] && echo 'Python 3.11.2'\nexit 0\n");
    python.close();
    python.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    std::vector<qint64> times;
    long peak = 0;
    for (int i = 0; i < runs; ++i) {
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
        times.push_back(ms);
        peak = std::max(peak, kib);
        std::printf("run %d: %lld ms, peak %ld KiB\n", i + 1, static_cast<long long>(ms), kib);
    }
    std::sort(times.begin(), times.end());
    std::printf("median %lld ms over %d runs, largest peak %ld KiB\n",
                static_cast<long long>(times[times.size() / 2]), runs, peak);
    return 0;
}
