// The memory of the whole process tree (the window's process and everything below it: the
// type checker's runtime, the web engine's processes, the Run's terminal) through a
// learner's session in the real window with the pinned type checker and the real xterm:
//
//   file        one file open, 3 s after the window is on screen
//   1 run       after one Run of it (its terminal closed)
//   help        while the help book is open, and after it was closed
//   flowchart   while the file's flowchart is open, and after it was closed
//   10 runs     after ten more Runs
//
// The figure is the sum of the resident sizes (VmRSS) of the processes of the tree. Each
// round is a process of its own (the web engine is loaded once per process); the figures
// are printed as min/median/max over the rounds, with the tree's processes of the last
// round, and the ratio of each stage to "file" (the web views give their memory back when
// "flowchart closed" is within 1.3x of it). Run under an X server:
//
//   xvfb-run -a ./bench_mainwindow_sessionmemory [rounds]      (default 5)
//
// Each round is run twice, interleaved: with the pages shown by the page process, as the
// program shows them, and by the window's process itself (KELVA_PAGE_PROCESS=none). The
// time from the command to the loaded page is printed for the help book and the flowchart.
// KELVA_WEBVIEW_MODULE, when set, names the page engine's module to measure instead of the
// one built beside the program.

#include "mainwindow/hoverbutton.h"
#include "mainwindow/mainwindow.h"
#include "runbench.h"
#include "support/fixturesettings.h"
#include "support/namedchild.h"
#include "support/testenv.h"
#include "webview/webview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include <unistd.h>

namespace {

const char *const kStages[] = {
    "file", "1 run", "help open", "help closed", "flowchart open", "flowchart closed", "10 runs"};

// Turns the event loop until `done` holds or `ms` have passed, deleting what was closed.
void settle(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Outside a running event loop nothing closed with deleteLater() would go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
}

struct Process
{
    int pid;
    QByteArray name;
    long kib;
};

// This process and every process below it, with its resident size.
std::vector<Process> processTree()
{
    std::multimap<int, int> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number)
            continue;
        const QByteArray stat = kelva::runbench::readAll(QStringLiteral("/proc/%1/stat").arg(pid));
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.emplace(fields.at(1).toInt(), pid);
    }
    std::vector<Process> out;
    std::vector<int> todo{int(::getpid())};
    while (!todo.empty()) {
        const int pid = todo.back();
        todo.pop_back();
        Process p{pid, {}, 0};
        for (const QByteArray &line :
             kelva::runbench::readAll(QStringLiteral("/proc/%1/status").arg(pid)).split('\n')) {
            if (line.startsWith("Name:"))
                p.name = line.mid(5).trimmed();
            else if (line.startsWith("VmRSS:"))
                p.kib = line.mid(6).trimmed().split(' ').first().toLong();
        }
        out.push_back(p);
        for (auto [it, end] = children.equal_range(pid); it != end; ++it)
            todo.push_back(it->second);
    }
    return out;
}

double treeMiB(const std::vector<Process> &tree)
{
    long kib = 0;
    for (const Process &p : tree)
        kib += p.kib;
    return kib / 1024.0;
}

// The processes by name: "node 98.1, QtWebEngineProcess 2x 61.0" (MiB).
QByteArray describe(const std::vector<Process> &tree)
{
    QMap<QByteArray, std::pair<int, long>> byName;
    for (const Process &p : tree) {
        byName[p.name].first += 1;
        byName[p.name].second += p.kib;
    }
    QByteArray out;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        out += (out.isEmpty() ? "" : ", ") + it.key() + " "
               + (it->first > 1 ? QByteArray::number(it->first) + "x " : QByteArray())
               + QByteArray::number(it->second / 1024.0, 'f', 1);
    return out;
}

// One Run through the F12 key, its terminal closed once the program has started.
bool runOnce(kelva::mainwindow::MainWindow &window, const QString &mark)
{
    if (QApplication::activeWindow() == &window)
        QTest::keyClick(&window, Qt::Key_F12);
    else
        kelva::test::namedChild<kelva::mainwindow::HoverButton>(window, "btnRun")->click();
    settle([&] { return kelva::runbench::readAll(mark + ".pid").trimmed().toInt() > 1; }, 20000);
    const int pid = kelva::runbench::readAll(mark + ".pid").trimmed().toInt();
    kelva::runbench::closeTerminal(mark);
    if (pid <= 1)
        return false;
    settle([&] { return ::kill(pid, 0) != 0; }, 5000);
    return true;
}

// Every top-level window but the main one, once it is on screen.
QWidget *otherWindow(const QWidget *main)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible() && w->findChild<kelva::webview::WebView *>())
            return w;
    return nullptr;
}

// The resident size of this process by what is mapped: a file by its name, everything
// anonymous (heap, thread stacks, the allocators' own maps) as "anonymous"; KiB.
std::map<QByteArray, long> residentByMapping()
{
    std::map<QByteArray, long> out;
    QByteArray name;
    for (const QByteArray &line :
         kelva::runbench::readAll(QStringLiteral("/proc/self/smaps")).split('\n')) {
        if (line.startsWith("Rss:")) {
            out[name] += line.mid(4).trimmed().split(' ').first().toLong();
            continue;
        }
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A mapping's own line: "start-end perms offset device inode [path]".
        if (fields.size() < 5 || !fields.at(0).contains('-') || fields.at(0).endsWith(':'))
            continue;
        const QByteArray path = fields.size() > 5 ? fields.at(5) : QByteArray();
        name = path.startsWith('/') ? path.mid(path.lastIndexOf('/') + 1) : QByteArray("anonymous");
    }
    return out;
}

// The mappings that grew most from `before` to `after`: "libfoo.so 31.7, anonymous 9.3" (MiB).
QByteArray growth(const std::map<QByteArray, long> &before, const std::map<QByteArray, long> &after)
{
    std::vector<std::pair<long, QByteArray>> grown;
    long total = 0;
    for (const auto &[name, kib] : after) {
        const auto was = before.find(name);
        const long more = kib - (was == before.end() ? 0 : was->second);
        total += more;
        if (more > 0)
            grown.emplace_back(more, name);
    }
    for (const auto &[name, kib] : before)
        if (!after.count(name))
            total -= kib;
    std::sort(grown.rbegin(), grown.rend());
    QByteArray out = QByteArray::number(total / 1024.0, 'f', 1) + " in all";
    for (std::size_t i = 0; i < grown.size() && i < 8; ++i)
        out += ", " + grown[i].second + " " + QByteArray::number(grown[i].first / 1024.0, 'f', 1);
    return out;
}

// Opens a window with a web view through `open`, waits for its page, measures, closes it
// and measures again after `settleMs`.
void pageWindow(kelva::mainwindow::MainWindow &window, const std::function<void()> &open,
                std::vector<double> &figures, std::vector<double> &openMs, int settleMs)
{
    QElapsedTimer clock;
    clock.start();
    open();
    QWidget *page = nullptr;
    settle([&] { return (page = otherWindow(&window)) != nullptr; }, 20000);
    bool loaded = false;
    if (page)
        for (auto *view : page->findChildren<kelva::webview::WebView *>())
            QObject::connect(view, &kelva::webview::WebView::loadFinished, [&] { loaded = true; });
    settle([&] { return loaded; }, 10000);
    openMs.push_back(loaded ? double(clock.elapsed()) : 0.0);
    settle([] { return false; }, 1500);
    figures.push_back(treeMiB(processTree()));
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible())
            w->close();
    settle([] { return false; }, settleMs);
    figures.push_back(treeMiB(processTree()));
}

// One round in this process; prints "round <figures>" and the last tree.
int oneRound()
{
    kelva::test::ProgramFolder folder;
    kelva::runbench::layOutProgramFolder(folder, QStringLiteral(KELVA_BIN_DIR));
    const QString chartScript = QStringLiteral("Data/HtmlHelpFiles/FlowchartFiles/flowchart.js");
    QFile::copy(QStringLiteral(KELVA_PROGRAM_DIR "/") + chartScript, folder.file(chartScript));
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    const QString mark = work.filePath("mark");
    const QString file = work.filePath("merhaba.py");
    kelva::runbench::writeFile(file, kelva::runbench::firstLines(mark) + "print('Merhaba')\n");

    std::vector<double> figures;
    std::vector<double> openMs;
    kelva::test::FixtureSettings settings;
    kelva::mainwindow::MainWindow window(settings);
    window.resize(1000, 700);
    window.openFile(file);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.activateWindow();
    settle([] { return false; }, 3000);
    figures.push_back(treeMiB(processTree()));
    const std::map<QByteArray, long> atFile = residentByMapping();

    bool ran = runOnce(window, mark);
    settle([] { return false; }, 2000);
    figures.push_back(treeMiB(processTree()));
    for (const char *command : {"help", "flowchartAction"})
        pageWindow(
            window, [&] { window.command(QString::fromLatin1(command))->trigger(); }, figures,
            openMs, 5000);
    const QByteArray grew = growth(atFile, residentByMapping());
    for (int i = 0; i < 10; ++i)
        ran = runOnce(window, mark) && ran;
    settle([] { return false; }, 2000);
    const std::vector<Process> last = processTree();
    figures.push_back(treeMiB(last));
    if (!ran)
        std::printf("note: a Run's program did not start\n");
    std::printf("round");
    for (const double f : figures)
        std::printf(" %.1f", f);
    std::printf("\nopened %.0f %.0f\ntree %s\ngrew %s\n", openMs.at(0), openMs.at(1),
                describe(last).constData(), grew.constData());
    window.close();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--one") {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // As the program starts its window: no GL visual for the X windows (it would load the
        // GL driver at start, some 50 MiB under Xvfb, and make "file" look larger than the
        // learner's), and Qt Quick drawn in software.
        const std::pair<const char *, const char *> asTheProgram[] = {
            {"QT_XCB_GL_INTEGRATION", "none"}, {"QT_QUICK_BACKEND", "software"}};
        for (const auto &[name, value] : asTheProgram)
            if (qEnvironmentVariableIsEmpty(name))
                qputenv(name, value);
        if (qEnvironmentVariableIsEmpty("KELVA_WEBVIEW_MODULE"))
            qputenv("KELVA_WEBVIEW_MODULE", KELVA_WEBVIEW_MODULE_FILE);
        QApplication app(argc, argv);
        return oneRound();
    }
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "needs an X server: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    const int stages = int(std::size(kStages));
    // The pages shown by the page process (as the program does), and, interleaved, by the
    // window's process itself (as before the page process).
    const char *const placements[] = {"page process", "window's process"};
    std::vector<std::vector<double>> figures[2] = {std::vector<std::vector<double>>(stages + 2),
                                                   std::vector<std::vector<double>>(stages + 2)};
    QByteArray lastTree[2];
    QByteArray lastGrowth[2];
    for (int r = 0; r < rounds; ++r) {
        for (int p = 0; p < 2; ++p) {
            QProcess round;
            round.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            if (p == 1)
                environment.insert(QStringLiteral("KELVA_PAGE_PROCESS"), QStringLiteral("none"));
            round.setProcessEnvironment(environment);
            round.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one")});
            round.waitForFinished(300000);
            for (const QByteArray &line : round.readAllStandardOutput().split('\n')) {
                if (line.startsWith("tree "))
                    lastTree[p] = line.mid(5);
                if (line.startsWith("grew "))
                    lastGrowth[p] = line.mid(5);
                if (line.startsWith("note: "))
                    std::printf("round %d, %s: %s\n", r + 1, placements[p],
                                line.mid(6).constData());
                const bool opened = line.startsWith("opened ");
                if (!line.startsWith("round ") && !opened)
                    continue;
                const QList<QByteArray> values = line.mid(line.indexOf(' ') + 1).split(' ');
                std::printf("round %d, %s: %s %s\n", r + 1, placements[p],
                            line.mid(line.indexOf(' ') + 1).constData(), opened ? "ms" : "MiB");
                const int first = opened ? stages : 0;
                for (int s = 0; s < values.size() && first + s < stages + 2; ++s)
                    figures[p][first + s].push_back(values.at(s).toDouble());
            }
            std::fflush(stdout);
        }
    }
    for (int p = 0; p < 2; ++p) {
        std::printf("\npages shown by the %s; whole tree, sum of VmRSS, %d rounds: min / median "
                    "/ max MiB, median / \"file\"\n",
                    placements[p], rounds);
        double base = 0;
        for (int s = 0; s < stages + 2; ++s) {
            std::vector<double> v = figures[p][s];
            if (v.empty())
                continue;
            std::sort(v.begin(), v.end());
            const double median = v[v.size() / 2];
            if (s == 0)
                base = median;
            if (s < stages)
                std::printf("  %-17s %7.1f %7.1f %7.1f   %.2f\n", kStages[s], v.front(), median,
                            v.back(), base > 0 ? median / base : 0.0);
            else
                std::printf("  %-17s %7.0f %7.0f %7.0f   ms from the command to the loaded page\n",
                            s == stages ? "help opens" : "flowchart opens", v.front(), median,
                            v.back());
        }
        std::printf("  last round's tree after the 10 runs (MiB): %s\n", lastTree[p].constData());
        std::printf("  last round's window process, \"file\" to \"flowchart closed\" (MiB): %s\n",
                    lastGrowth[p].constData());
    }
    return 0;
}
