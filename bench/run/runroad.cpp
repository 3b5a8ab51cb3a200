// The Run road as the learner feels it, in the real window with the real xterm and the
// pinned type checker. Run under an X server: xvfb-run -a ./bench_run_runroad [runs]
//
//   direct      the shipped xterm Run line started straight from a shell: start to the
//               program's first line (the baseline every ratio is taken against)
//   f12         F12 in the window to the program's first line
//   death       the program's death to its Turkish explanation painted in the error list
//   stall       the longest stretch the window's event loop did not turn during a Run
//   check       F12 to the type check's findings handled (the warm checker once it is up)
//   key         the F12 key's own handling, the part of a Run the window waits for
//   stall†      the stalls of the Runs whose program dies (its error handled) alone
//
// Each is printed as min/median/max over the runs, and as a ratio to the direct median.
// The program writes CLOCK_MONOTONIC (Python's time.monotonic_ns) at its first line, the
// clock std::chrono::steady_clock reads here.

#include "config/configuration.h"
#include "core/shellquote.h"
#include "core/strformat.h"
#include "core/tempdir.h"
#include "mainwindow/hoverbutton.h"
#include "mainwindow/mainwindow.h"
#include "run/errorconsole.h"
#include "run/runcommands.h"
#include "runbench.h"
#include "support/fixturesettings.h"
#include "support/namedchild.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kelva::runbench;

int main(int argc, char **argv)
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "needs an X server: xvfb-run -a %s\n", argv[0]);
        return 2;
    }

    kelva::test::ProgramFolder folder;
    const QString templ = layOutProgramFolder(folder, QStringLiteral(KELVA_BIN_DIR));

    QTemporaryDir work;
    QDir::setCurrent(work.path());
    const QString mark = work.filePath("mark");
    const QString okFile = work.filePath("selam.py");
    const QString dyingFile = work.filePath("bolme.py");
    // A learner-sized program that ends well, and one that dies at once.
    QByteArray body;
    for (int i = 0; i < 12; ++i)
        body += "sayi_" + QByteArray::number(i) + " = " + QByteArray::number(i)
                + " * 2\n"
                  "print(\"Sonuç:\", sayi_"
                + QByteArray::number(i) + ")\n";
    writeFile(okFile, firstLines(mark) + body);
    writeFile(dyingFile, firstLines(mark) + "x = 1\nopen(r'" + mark.toUtf8()
                             + ".death', 'w').write(str(time.monotonic_ns()))\nprint(x / 0)\n");

    Series direct{"direct", {}}, f12{"f12", {}}, death{"death", {}}, stall{"stall", {}},
        check{"check", {}}, key{"key", {}}, stallDeath{"stall†", {}};

    // The terminal line started by hand.
    for (int i = 0; i < runs + 1; ++i) {
        const QString line =
            kelva::core::shellFill(templ, {okFile, QStringLiteral("/usr/bin/python3")});
        const qint64 t0 = nowNs();
        QProcess::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
        const qint64 t1 = awaitMark(mark);
        closeTerminal(mark);
        if (t1 && i > 0)
            direct.ms.push_back((t1 - t0) / 1e6);
    }

    kelva::test::FixtureSettings settings;
    kelva::mainwindow::MainWindow window(settings);
    window.resize(1000, 700);
    window.show();
    QTest::qWaitForWindowExposed(&window);
    window.activateWindow();
    QTest::qWaitForWindowActive(&window, 3000);
    // A learner reads the window before the first Run: what starts in the background may.
    spinUntil([] { return false; }, 4000);
    QTableWidget *table =
        kelva::test::namedChild<kelva::run::ErrorConsole>(window, "errorConsole")->tableWidget;
    StallMeter meter;

    auto pressF12 = [&] {
        if (QApplication::activeWindow() == &window)
            QTest::keyClick(&window, Qt::Key_F12);
        else
            kelva::test::namedChild<kelva::mainwindow::HoverButton>(window, "btnRun")->click();
    };

    window.openFile(okFile);
    for (int i = 0; i < runs + 1; ++i) {
        meter.arm();
        const qint64 t0 = nowNs();
        qint64 checked = 0;
        QTimer sampler;
        sampler.setTimerType(Qt::PreciseTimer);
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            auto *commands = window.findChild<kelva::run::RunCommands *>();
            if (!checked && commands && !commands->checking())
                checked = nowNs();
        });
        pressF12();
        const qint64 handled = nowNs();
        sampler.start(1);
        const qint64 t1 = awaitMark(mark);
        spinUntil([] { return false; }, 1500);
        const double longest = meter.disarm();
        closeTerminal(mark);
        if (t1 && i > 0) {
            f12.ms.push_back((t1 - t0) / 1e6);
            key.ms.push_back((handled - t0) / 1e6);
            stall.ms.push_back(longest);
            if (checked)
                check.ms.push_back((checked - t0) / 1e6);
        }
    }

    window.openFile(dyingFile);
    for (int i = 0; i < runs + 1; ++i) {
        PaintWatch watch(table);
        meter.arm();
        pressF12();
        awaitMark(mark);
        const qint64 t1 = readAll(mark + ".death").trimmed().toLongLong();
        const bool shown = spinUntil([&] { return watch.paintedAt != 0; }, 20000);
        spinUntil([] { return false; }, 300);
        const double longest = meter.disarm();
        closeTerminal(mark);
        if (t1 && shown && i > 0) {
            death.ms.push_back((watch.paintedAt - t1) / 1e6);
            stall.ms.push_back(longest);
            stallDeath.ms.push_back(longest);
        }
        if (!shown)
            std::printf("run %d: no explanation shown\n", i);
    }

    const double base = direct.median();
    std::printf("runs: %d (after one warm-up each)\n", runs);
    direct.print(base);
    f12.print(base);
    death.print(base);
    stall.print(base);
    check.print(base);
    key.print(base);
    stallDeath.print(base);
    window.close();
    return 0;
}
