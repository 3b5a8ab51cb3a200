// Many Runs of a dying program in the real window, each ending in the error tone, then the
// window and the application taken down: the process must end by itself with status 0.
// Run under an X server: xvfb-run -a ./bench_run_tonesoak [runs]   (200 by default)
//
// Prints how many Runs showed their error, and the time from F12 to the error row
// (min/median/max), against the first Run's time as the baseline.

#include "config/configuration.h"
#include "core/tempdir.h"
#include "mainwindow/hoverbutton.h"
#include "mainwindow/mainwindow.h"
#include "run/errorconsole.h"
#include "runtestkit.h"
#include "support/fixturesettings.h"
#include "support/namedchild.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using kelva::config::Configuration;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "needs an X server: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    kelva::test::ProgramFolder folder;
    kelva::runtest::installErrorTexts(folder.path());
    // A stand-in type checker with a clean report: the soak is about the tone, not the check.
    kelva::runtest::installFakeChecker(folder.path());
    ::setenv(kelva::core::kRunDirVariable, QFile::encodeName(kelva::core::userRunDir()), 1);
    {
        Configuration c = Configuration::fromDisk();
        c.updateConfig("System", "system", "xterm");
        c.updateConfig("System", "selected_python_exe", "/usr/bin/python3");
        c.updateConfig("ChatbotStatus", "chatbotStatus", "False");
        // The program's error output as the shipped templates take it, without a terminal.
        c.updateConfig(
            "Run", "xterm",
            "{{ {1} {0} 2>\"$KELVA_RUN_DIR/hata.txt\"; }}; : > \"$KELVA_RUN_DIR/hata.bitti\"");
    }

    QTemporaryDir work;
    const QString dying = work.filePath("bolme.py");
    {
        QFile f(dying);
        f.open(QIODevice::WriteOnly);
        f.write("x = 1\nprint(x / 0)\n");
    }

    std::vector<double> ms;
    int shown = 0;
    {
        kelva::test::FixtureSettings settings;
        auto window = std::make_unique<kelva::mainwindow::MainWindow>(settings);
        window->show();
        window->openFile(dying);
        QTableWidget *table =
            kelva::test::namedChild<kelva::run::ErrorConsole>(*window, "errorConsole")->tableWidget;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer clock;
            clock.start();
            kelva::test::namedChild<kelva::mainwindow::HoverButton>(*window, "btnRun")->click();
            if (QTest::qWaitFor([&] { return table->rowCount() == 1; }, 20000)) {
                ++shown;
                ms.push_back(clock.nsecsElapsed() / 1e6);
            }
        }
        // Tones of the last Runs may still be playing when the window goes.
    }

    std::sort(ms.begin(), ms.end());
    const double base = ms.empty() ? 1 : ms.front();
    std::printf("runs %d, error shown %d\n", runs, shown);
    if (!ms.empty())
        std::printf("F12 to row: min %.1f  median %.1f  max %.1f ms (ratio to min %.2f / %.2f)\n",
                    ms.front(), ms[ms.size() / 2], ms.back(), ms[ms.size() / 2] / base,
                    ms.back() / base);
    return shown == runs ? 0 : 1;
}
