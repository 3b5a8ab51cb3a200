#pragma once

// What the Run benches in the real window share: the clock the learner's program writes,
// the event loop turned until something holds, the first paint of a Turkish explanation,
// min/median/max series, and the program folder with the pinned type checker and the
// xterm Run template.

#include "config/configuration.h"
#include "core/tempdir.h"
#include "runtestkit.h"
#include "support/fixturesettings.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace kelva::runbench {

inline qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs the event loop until `done` holds or `ms` pass; false on time-out.
inline bool spinUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
    return true;
}

// Measures the longest gap between turns of the GUI event loop while it is armed.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }
    void arm()
    {
        m_longest = 0;
        m_last = nowNs();
        m_timer.start();
    }
    // The longest gap in ms, counting the one still open.
    double disarm()
    {
        tick();
        m_timer.stop();
        return m_longest / 1e6;
    }

private:
    void tick()
    {
        const qint64 t = nowNs();
        m_longest = std::max(m_longest, t - m_last);
        m_last = t;
    }
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Sees the first paint of the error list that shows a Turkish explanation.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QTableWidget *table)
        : m_table(table)
    {
        table->viewport()->installEventFilter(this);
    }
    qint64 paintedAt = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::Paint || paintedAt)
            return false;
        for (int row = 0; row < m_table->rowCount(); ++row)
            if (m_table->item(row, 1)
                && m_table->item(row, 1)->text().contains(QStringLiteral("sıfıra")))
                paintedAt = nowNs();
        return false;
    }

private:
    QTableWidget *m_table;
};

struct Series
{
    const char *name;
    std::vector<double> ms;
    void print(double baseline, const char *against = "direct") const
    {
        if (ms.empty()) {
            std::printf("%-7s no runs\n", name);
            return;
        }
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        const double med = s[s.size() / 2];
        std::printf("%-7s min %7.1f  median %7.1f  max %7.1f ms   ratio to %s: %.2f / %.2f / "
                    "%.2f   (n=%zu)\n",
                    name, s.front(), med, s.back(), against, s.front() / baseline, med / baseline,
                    s.back() / baseline, s.size());
    }
    double median() const
    {
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        return s.empty() ? 0 : s[s.size() / 2];
    }
};

// The program's first line: its clock reading, then the pid of the xterm it runs in (so
// the bench can close the window afterwards).
inline QByteArray firstLines(const QString &mark)
{
    const QByteArray m = mark.toUtf8();
    return "import time; open(r'" + m
           + "', 'w').write(str(time.monotonic_ns()))\n"
             "import os\n"
             "p = os.getpid()\n"
             "while p > 1:\n"
             "    f = open('/proc/%d/stat' % p).read()\n"
             "    if '(xterm)' in f: break\n"
             "    p = int(f.rsplit(')', 1)[1].split()[1])\n"
             "open(r'"
           + m + ".pid', 'w').write(str(p))\n";
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Waits for the program's mark; its clock reading, 0 on time-out. Closes its xterm.
inline qint64 awaitMark(const QString &mark)
{
    if (!spinUntil([&] { return QFile::exists(mark + ".pid"); }, 20000))
        return 0;
    const qint64 t = readAll(mark).trimmed().toLongLong();
    return t;
}

inline void closeTerminal(const QString &mark)
{
    const int pid = readAll(mark + ".pid").trimmed().toInt();
    if (pid > 1)
        ::kill(pid, SIGTERM);
    QFile::remove(mark);
    QFile::remove(mark + ".pid");
    QFile::remove(mark + ".death");
}

// A program folder with the error texts and the pinned type checker of the build tree,
// the run folder in the environment as the start-up sets it, and the xterm Run template
// with the chat assistant switched off. The Run template is returned.
inline QString layOutProgramFolder(kelva::test::ProgramFolder &folder, const QString &bin)
{
    kelva::runtest::installErrorTexts(folder.path());
    for (const char *name : {"pyright-linux", "pyrightconfig.json"}) {
        QFile::remove(folder.file(QString("Bin/") + name));
        QFile::copy(bin + "/" + name, folder.file(QString("Bin/") + name));
    }
    QFile::link(bin + "/pyright", folder.file("Bin/pyright"));
    QFile::link(bin + "/pyright/dist/typeshed-fallback", folder.file("Bin/typeshed-fallback"));
    ::setenv(kelva::core::kRunDirVariable, QFile::encodeName(kelva::core::userRunDir()), 1);
    {
        kelva::config::Configuration c = kelva::config::Configuration::fromDisk();
        c.updateConfig("System", "system", "xterm");
        c.updateConfig("System", "selected_python_exe", "/usr/bin/python3");
        c.updateConfig("ChatbotStatus", "chatbotStatus", "False");
    }
    return kelva::test::storedSetting(QStringLiteral("Run"), QStringLiteral("xterm"));
}

inline void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
}

} // namespace kelva::runbench
