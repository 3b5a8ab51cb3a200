// What the window costs while the learner does nothing: CPU milliseconds per second of
// this process with the main window and one file open, beside a bare QScintilla window
// holding the same file, and the timers that fire meanwhile, by the object they wake.
//
//   ./bench_mainwindow_idle [rounds] [seconds per round]     (default: 5 rounds of 3 s)
//
// Prints min/median/max CPU ms per second for each, and the timer events per second of
// every object class that got some in the window's rounds.

#include "editor/codeeditor.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/tabwidget.h"
#include "support/fixturesettings.h"
#include "support/namedchild.h"
#include "support/testenv.h"

#include "../learnerprogram.h"

#include <QAction>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

class TimerCounter : public QObject
{
public:
    bool on = false;
    std::map<std::string, int> fired;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (on && event->type() == QEvent::Timer) {
            std::string name = watched->metaObject()->className();
            if (!watched->objectName().isEmpty())
                name += "#" + watched->objectName().toStdString();
            // A QTimer by the object it belongs to, and its interval.
            if (auto *timer = qobject_cast<QTimer *>(watched)) {
                QObject *owner = timer->parent();
                name += std::string(" ") + std::to_string(timer->interval()) + " ms in "
                        + (owner ? owner->metaObject()->className() : "(none)");
            }
            ++fired[name];
        }
        return false;
    }
};

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// CPU per second of one idle spell of `ms`.
double idleSpell(int ms)
{
    QApplication::processEvents();
    const double before = cpuMs();
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return (cpuMs() - before) * 1000.0 / double(clock.elapsed());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void print(const char *name, std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    std::printf("%-8s idle CPU %7.2f %7.2f %7.2f ms/s\n", name, v.front(), median(v), v.back());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int ms = (argc > 2 ? std::max(1, atoi(argv[2])) : 3) * 1000;

    kelva::test::ProgramFolder folder;
    QFile::copy(QStringLiteral(KELVA_ERROR_TEXTS), folder.file("Config/error_texts.db"));
    TimerCounter counter;
    app.installEventFilter(&counter);
    const QString text = kelva::bench::learnerProgram(20'000);

    QsciScintilla bare;
    QsciLexerPython lexer;
    bare.setLexer(&lexer);
    bare.setText(text);
    bare.show();

    kelva::test::FixtureSettings settings;
    kelva::mainwindow::MainWindow window(settings);
    window.show();
    window.command("newAction")->trigger();
    kelva::editor::CodeEditor *tabEditor =
        kelva::test::namedChild<kelva::mainwindow::TabWidget>(window, "tabWidgetMainWindow")
            ->textPad;
    tabEditor->setText(text);
    idleSpell(1000); // the start-up's own work settles

    std::vector<double> bareFigures, windowFigures;
    for (int round = 0; round < rounds; ++round) {
        window.hide();
        bare.show();
        bare.setFocus();
        bareFigures.push_back(idleSpell(ms));
        bare.hide();
        window.show();
        tabEditor->setFocus();
        counter.on = true;
        windowFigures.push_back(idleSpell(ms));
        counter.on = false;
    }
    print("bare", bareFigures);
    print("window", windowFigures);
    const double seconds = double(rounds) * ms / 1000.0;
    for (const auto &[name, count] : counter.fired)
        std::printf("  timer events %-40s %8.1f /s\n", name.c_str(), count / seconds);
    bare.setLexer(nullptr);
    return 0;
}
