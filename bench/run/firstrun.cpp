// The first Runs of a new file as the learner feels them, in the real window with the real
// xterm and the pinned type checker. Run under an X server:
//   xvfb-run -a ./bench_run_firstrun [rounds] [lines]
//
// Each figure is the program's death to its Turkish explanation painted in the error list,
// min/median/max over the rounds (at least 7):
//
//   start       the first Run of a window just opened, with a new file (a new window each
//               round, its checker starting)
//   run 1/2/10  the first, second and tenth Run of a new file in a window that has been
//               open a while; before each Run but the first a line is typed into it, and
//               F12 follows at once
//   huge        a 100,000-line program that dies, its first Run in that window
//
// Then the window's own CPU while the learner does nothing, ms per second over 2 s: after
// a Run whose program died (its poll has ended) as the baseline, and after a Run whose
// program ended without an error, its terminal closed.
//
// Beside each: F12 to the type check's findings handled ("check"), and how many Runs
// showed the run's error before the findings had come ("late"). Every round is measured
// twice, interleaved: with the tabs' documents told to the checker ("told", as the window
// does) and without ("untold": the checker sees a file at its Run only), which is the
// baseline of the ratios. A failure box (which would stop a learner) is counted and closed.

#include "core/shellquote.h"
#include "mainwindow/hoverbutton.h"
#include "mainwindow/mainwindow.h"
#include "run/errorconsole.h"
#include "run/opendocuments.h"
#include "run/runcommands.h"
#include "runbench.h"
#include "support/fixturesettings.h"
#include "support/namedchild.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>

#include <map>
#include <memory>
#include <string>

#include <sys/resource.h>

using namespace kelva::runbench;

namespace {

// A learner's program of about `lines` lines that runs at once and dies dividing by zero,
// after writing its first-line clock and its death's.
QByteArray dyingProgram(const QString &mark, int lines, int round)
{
    QByteArray text = firstLines(mark);
    const QByteArray r = QByteArray::number(round);
    for (int i = 0, count = text.count('\n'); count + 7 < lines; ++i, count += 4) {
        const QByteArray n = QByteArray::number(i);
        text += "def hesapla_" + r + "_" + n
                + "(a, b):\n"
                  "    toplam = a + b * "
                + n
                + "\n"
                  "    return toplam\n"
                  "sonuc_"
                + n + " = hesapla_" + r + "_" + n + "(" + n + ", 2)\n";
    }
    text += "x = 1\nopen(r'" + mark.toUtf8()
            + ".death', 'w').write(str(time.monotonic_ns()))\n"
              "print(x / 0)\n";
    return text;
}

// Closes every failure box as it appears, counting them.
class BoxCloser : public QObject
{
public:
    BoxCloser()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                    ++boxes;
                    box->done(0);
                }
        });
        m_timer.start();
    }
    int boxes = 0;

private:
    QTimer m_timer;
};

struct Figure
{
    Series death{"death", {}};
    Series check{"check", {}};
    int late = 0;
};

class Bench
{
public:
    Bench(int rounds, int lines)
        : m_rounds(rounds),
          m_lines(lines)
    {
        QDir::setCurrent(m_work.path());
        m_mark = m_work.filePath("mark");
    }

    void run()
    {
        for (int round = 0; round < m_rounds; ++round)
            for (const bool told : {false, true}) {
                startRound(round, told);
                laterRuns(round, told);
                huge(round, told);
                idle(round, told);
            }
        print();
    }

private:
    std::unique_ptr<kelva::mainwindow::MainWindow> openWindow(bool told)
    {
        auto window = std::make_unique<kelva::mainwindow::MainWindow>(*m_settings);
        window->resize(1000, 700);
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get(), 3000);
        // The warm checker is started from the shown window's event loop.
        spinUntil([] { return false; }, 50);
        if (!told)
            if (auto *docs = window->findChild<kelva::run::OpenDocuments *>())
                docs->setChecker(nullptr);
        return window;
    }

    QString newFile(const char *name, int round, bool told, int lines)
    {
        const QString file = m_work.filePath(QStringLiteral("%1_%2_%3.py")
                                                 .arg(QLatin1String(name))
                                                 .arg(round)
                                                 .arg(told ? "t" : "u"));
        writeFile(file, dyingProgram(m_mark, lines, round));
        return file;
    }

    // One Run: F12, then the death to the painted explanation. False when nothing came.
    bool runOnce(kelva::mainwindow::MainWindow &window, Figure &figure, int waitMs = 30000)
    {
        QTableWidget *table =
            kelva::test::namedChild<kelva::run::ErrorConsole>(window, "errorConsole")->tableWidget;
        auto *commands = window.findChild<kelva::run::RunCommands *>();
        PaintWatch watch(table);
        const qint64 f12 = nowNs();
        if (QApplication::activeWindow() == &window)
            QTest::keyClick(&window, Qt::Key_F12);
        else
            kelva::test::namedChild<kelva::mainwindow::HoverButton>(window, "btnRun")->click();
        if (!commands)
            commands = window.findChild<kelva::run::RunCommands *>();
        qint64 checked = 0;
        auto sample = [&] {
            if (!checked && commands && !commands->checking())
                checked = nowNs();
        };
        awaitMark(m_mark);
        const bool shown = spinUntil(
            [&] {
                sample();
                return watch.paintedAt != 0;
            },
            waitMs);
        const qint64 died = readAll(m_mark + ".death").trimmed().toLongLong();
        const bool lateFindings = commands && commands->checking();
        // The findings of a learner-sized program are waited for (the next Run would give
        // the check up); a huge program's check is left to run in the background.
        if (m_lines < 20000)
            spinUntil(
                [&] {
                    sample();
                    return checked != 0;
                },
                15000);
        closeTerminal(m_mark);
        if (!shown || !died) {
            std::printf("  a run showed no explanation (%d rows in the error list)\n",
                        table->rowCount());
            return false;
        }
        figure.death.ms.push_back((watch.paintedAt - died) / 1e6);
        if (checked)
            figure.check.ms.push_back((checked - f12) / 1e6);
        figure.late += lateFindings ? 1 : 0;
        return true;
    }

    void typeALine(kelva::mainwindow::MainWindow &window, int n)
    {
        QsciScintilla *editor = nullptr;
        for (QsciScintilla *e : window.findChildren<QsciScintilla *>())
            if (e->isVisible() && e->text().contains(QStringLiteral("hesapla_")))
                editor = e;
        if (!editor)
            return;
        editor->setFocus();
        // At the end of the first line's block: the program still dies the same way.
        editor->setCursorPosition(8, 0);
        QTest::keyClicks(editor, QStringLiteral("y%1 = %1").arg(n));
        QTest::keyClick(editor, Qt::Key_Return);
    }

    void startRound(int round, bool told)
    {
        auto window = openWindow(told);
        window->openFile(newFile("ilk", round, told, m_lines));
        // A learner reads the program a moment before pressing F12.
        spinUntil([] { return false; }, 500);
        runOnce(*window, figure("start", told));
    }

    void laterRuns(int round, bool told)
    {
        if (!m_window[told]) {
            m_window[told] = openWindow(told);
            // The window has been open a while: its checker is up.
            spinUntil([] { return false; }, 4000);
        }
        kelva::mainwindow::MainWindow &window = *m_window[told];
        window.openFile(newFile("yeni", round, told, m_lines));
        spinUntil([] { return false; }, 500);
        for (int run = 1; run <= 10; ++run) {
            if (run > 1)
                typeALine(window, run);
            Figure scratch;
            Figure &f = run == 1    ? figure("run 1", told)
                        : run == 2  ? figure("run 2", told)
                        : run == 10 ? figure("run 10", told)
                                    : scratch;
            runOnce(window, f);
        }
    }

    void huge(int round, bool told)
    {
        kelva::mainwindow::MainWindow &window = *m_window[told];
        const int saved = m_lines;
        m_lines = 100000;
        window.openFile(newFile("buyuk", round, told, m_lines));
        spinUntil([] { return false; }, 500);
        runOnce(window, figure("huge", told), 60000);
        m_lines = saved;
    }

    // The process's CPU in ms per second while the event loop runs for `ms`.
    static double cpuWhileIdle(int ms)
    {
        const auto used = [] {
            rusage r{};
            getrusage(RUSAGE_SELF, &r);
            return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3
                   + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
        };
        const double before = used();
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        return (used() - before) * 1000.0 / ms;
    }

    static void settle(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    void idle(int round, bool told)
    {
        kelva::mainwindow::MainWindow &window = *m_window[told];
        settle(1000);
        m_idle[told].first.ms.push_back(cpuWhileIdle(2000));
        const QString file =
            m_work.filePath(QStringLiteral("temiz_%1_%2.py").arg(round).arg(told ? "t" : "u"));
        writeFile(file, firstLines(m_mark) + "print('bitti')\n");
        window.openFile(file);
        settle(500);
        if (QApplication::activeWindow() == &window)
            QTest::keyClick(&window, Qt::Key_F12);
        else
            kelva::test::namedChild<kelva::mainwindow::HoverButton>(window, "btnRun")->click();
        awaitMark(m_mark);
        // The program ends at once; its check is over well within this.
        settle(3000);
        closeTerminal(m_mark);
        settle(500);
        m_idle[told].second.ms.push_back(cpuWhileIdle(2000));
    }

    Figure &figure(const std::string &name, bool told)
    {
        if (std::find(m_order.begin(), m_order.end(), name) == m_order.end())
            m_order.push_back(name);
        return m_figures[{name, told}];
    }

    void print()
    {
        std::printf("rounds: %d, program of %d lines (huge: 100000); failure boxes: %d\n", m_rounds,
                    m_lines, m_boxes.boxes);
        for (const std::string &name : m_order) {
            Figure &untold = m_figures[{name, false}];
            Figure &told = m_figures[{name, true}];
            const double base = untold.death.median();
            std::printf("%s (death to explanation; late findings: untold %d, told %d)\n",
                        name.c_str(), untold.late, told.late);
            untold.death.name = "untold";
            told.death.name = "told";
            untold.death.print(base, "untold");
            told.death.print(base, "untold");
            const double checkBase = untold.check.median();
            untold.check.name = "check-u";
            told.check.name = "check-t";
            untold.check.print(checkBase, "untold");
            told.check.print(checkBase, "untold");
        }
        std::printf("idle (CPU ms per second; baseline: after a Run whose program died)\n");
        for (const bool told : {false, true}) {
            auto &[died, clean] = m_idle[told];
            died.name = told ? "died-t" : "died-u";
            clean.name = told ? "clean-t" : "clean-u";
            died.print(died.median(), "died");
            clean.print(died.median(), "died");
        }
    }

    int m_rounds;
    int m_lines;
    QTemporaryDir m_work;
    QString m_mark;
    kelva::test::FixtureSettings m_settings; // every window's, as the program has one
    BoxCloser m_boxes;
    std::map<bool, std::unique_ptr<kelva::mainwindow::MainWindow>> m_window;
    std::map<std::pair<std::string, bool>, Figure> m_figures;
    std::map<bool, std::pair<Series, Series>> m_idle;
    std::vector<std::string> m_order;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "needs an X server: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const int lines = argc > 2 ? std::max(20, atoi(argv[2])) : 1000;
    kelva::test::ProgramFolder folder;
    layOutProgramFolder(folder, QStringLiteral(KELVA_BIN_DIR));
    Bench(rounds, lines).run();
    return 0;
}
