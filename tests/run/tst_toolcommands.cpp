/*
 * Runs the terminal, interpreter, debugger and flowchart commands against a fake host and looks at
 * what reaches the shell or the screen. init() stores a recorder as the terminal and interpreter
 * command lines, so a launch appends its words to the file named by $OUT instead of opening a
 * window. Tests then wait for that file, or look at the boxes and records the host has gathered.
 * program() gives the editor a named file to work on, and cleanup() takes the objects down before
 * the next test builds its own.
 */
#include "config/configuration.h"
#include "fakerunhost.h"
#include "flowchart/flowchartmaker.h"
#include "run/errorconsole.h"
#include "run/erroroutputstodb.h"
#include "run/pdbcommands.h"
#include "run/runcommands.h"
#include "run/toneplayer.h"
#include "run/writelog.h"
#include "runtestkit.h"
#include "support/fixturesettings.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSplitter>
#include <QtTest>

using namespace kelva::run;
using kelva::config::Configuration;
using kelva::runtest::FakeRunHost;

namespace {

// Stands in for the real player, so an error shown in the console makes no sound during the tests.
struct SilentTone : TonePlayer
{
    void play(const QString &) override {}
};

// Prints every word the shell hands on, one a line, into $OUT.
const char *const kRecorder = "printf '%s\\n' {} >> \"$OUT\"";

// Polls the recorder's file for up to five seconds, because the shell writes it in its own time.
// On a timeout it returns the lines read so far, so the caller's comparison shows what did arrive.
// Empty lines are dropped, so an empty word is not counted here.
QStringList waitForLines(const QString &path, int count)
{
    QStringList lines;
    (void)QTest::qWaitFor(
        [&] {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
            return lines.size() >= count;
        },
        5000);
    return lines;
}

} // namespace

class TestToolCommands : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Assigning a fresh host empties the boxes, records, marks and names of the test before,
        // while the object keeps its address. Hooks and the editor have to be set again after it.
        m_host = FakeRunHost();
        m_host.openChart = [this](const QString &source) {
            return kelva::flowchart::openFlowchartWindow(m_host.settings(), source);
        };
        m_folder = std::make_unique<kelva::test::ProgramFolder>();
        kelva::runtest::installFakeChecker(m_folder->path());
        // The flowchart window's page script, and a web view that draws without OpenGL offscreen.
        QFile::copy(KELVA_BINARY_DIR "/kelva/Data/HtmlHelpFiles/FlowchartFiles/flowchart.js",
                    m_folder->file("Data/HtmlHelpFiles/FlowchartFiles/flowchart.js"));
        qputenv("QT_QUICK_BACKEND", "software");
        m_work = std::make_unique<QTemporaryDir>();
        m_out = m_work->filePath("out");
        qputenv("OUT", m_out.toUtf8());
        Configuration c = Configuration::fromDisk();
        c.updateConfig("System", "system", "xterm");
        // The shell's true does nothing and writes nothing to $OUT, so a program started through
        // this line leaves no trace in the recorder's file.
        c.updateConfig("Run", "xterm", "true");
        // The recorder holds a '%s', and a bare percent sign has a meaning of its own in the
        // configuration's values, hence the escape.
        c.updateConfig("Terminal", "xterm", Configuration::escapePercent(kRecorder));
        c.updateConfig("Interpreter", "xterm", Configuration::escapePercent(kRecorder));
        c.updateConfig("System", "selected_python_exe", "/usr/bin/python3");
        m_splitter = std::make_unique<QSplitter>(Qt::Vertical);
        m_splitter->addWidget(new QWidget);
        auto *console = new ErrorConsole;
        console->setTonePlayer(&m_tone);
        // The splitter becomes the console's parent and deletes it, so the console has no owner of
        // its own here.
        m_splitter->addWidget(console);
        QString dir = m_folder->path();
        dir.chop(1);
        m_log = std::make_unique<writeLog>(&m_host, console, m_splitter.get(), dir);
        m_db = std::make_unique<error_outputs_to_db>(dir);
        // Built last, since it is handed the log and the database objects made just above.
        m_commands = std::make_unique<RunCommands>(m_host, *m_log, *m_db);
        m_editor = std::make_unique<QsciScintilla>();
        m_host.editor = m_editor.get();
    }
    // Goes from user to used: the commands were given the log, and the log was given the console
    // and the splitter. Dropping the splitter first would leave the log with pointers to deleted
    // widgets.
    void cleanup()
    {
        m_commands.reset();
        m_log.reset();
        m_splitter.reset();
        m_editor.reset();
        m_folder.reset();
        qunsetenv("OUT");
    }

    void terminalLineReachesTheShellAsStored()
    {
        m_commands->terminal();
        // The terminal line has nothing to fill in, so the braces arrive as a word of their own.
        QCOMPARE(waitForLines(m_out, 1), QStringList({"{}"}));
    }

    void interpreterTakesTheSelectedOne()
    {
        m_commands->interpreter();
        // The same RunCommands object is used again, so the second call has to pick up the changed
        // setting.
        Configuration::fromDisk().updateConfig("System", "selected_python_exe", "");
        m_commands->interpreter();
        // Two launches: the interpreter, then an empty word for none selected. The two
        // shells run side by side, so their order is not fixed.
        auto content = [this] {
            QFile f(m_out);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // The path and its line break are 17 bytes and the empty word's line break is 1, which
        // makes 18. waitForLines() would not do, because it drops the empty line this test is
        // about.
        QTRY_COMPARE_WITH_TIMEOUT(content().size(), 18, 5000);
        QVERIFY(content() == "/usr/bin/python3\n\n" || content() == "\n/usr/bin/python3\n");
    }

    void pdbCommandsForTheMarkedLine_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QStringList>("commands");
        // The expected list up to the point where the two cases part. The first five entries build
        // the notice in the Python variable m; %1 stands for the number of lines already run and
        // %2 for the marked line. The doubled backslashes leave a \n that Python itself turns into
        // a line break.
        const QStringList frame = {
            "m=  \"-------------------------------------------------\\n\"",
            "m=m+\"|    iLK %1 SATIR CALISTI...                     |\\n\"",
            "m=m+\"|    DEVAM iCiN c ve enter TUSUNA ...           |\\n\"",
            "m=m+\"|    CIKIS iCiN q TUSUNA BASINIZ.               |\\n\"",
            "m=m+\"-------------------------------------------------\\n\"",
            "!(lambda: exec('import gc, pdb; next(o for o in gc.get_objects() if isinstance(o, "
            "pdb.Pdb)).prompt = \">> \"',{}))()",
            "b %2",
            "!print('=================PROGRAM CIKTISI=================')"};
        auto fill = [&frame](int line) {
            QStringList out;
            for (const QString &f : frame)
                out << QString(f)
                           .replace("%1", QString::number(line - 1))
                           .replace("%2", QString::number(line));
            return out;
        };
        QTest::newRow("line 1") << 1 << (fill(1) << "!print(m)");
        QTest::newRow("line 12") << 12
                                 << (fill(12) << "c"
                                              << "!print(m)");
    }
    void pdbCommandsForTheMarkedLine()
    {
        QFETCH(int, line);
        QFETCH(QStringList, commands);
        QCOMPARE(pdbCommands(line), commands);
    }

    // The commands as the real debugger runs them: it stops at the marked line and shows
    // the heading and the notice there.
    void realDebuggerStopsAtTheMark()
    {
        QFile prog(m_work->filePath("prog.py"));
        QVERIFY(prog.open(QIODevice::WriteOnly));
        prog.write("print('bir')\nprint('iki')\nprint('uc')\n");
        prog.close();
        QStringList args = {"-m", "pdb"};
        for (const QString &c : pdbCommands(3))
            args << "-c" << c;
        args << prog.fileName();
        QProcess pdb;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // pdb reads a .pdbrc from the home and the working folder. Pointing both at the temporary
        // folder keeps the user's own file out of the test and lets the last check see whether one
        // was left behind.
        env.insert("HOME", m_work->path());
        pdb.setProcessEnvironment(env);
        pdb.setWorkingDirectory(m_work->path());
        pdb.start("/usr/bin/python3", args);
        QVERIFY(pdb.waitForStarted());
        // The debugger reads its input once the -c commands are used up. The "q" ends it at the
        // mark, and the closed channel keeps it from waiting for more.
        pdb.write("q\n");
        pdb.closeWriteChannel();
        QVERIFY(pdb.waitForFinished(30000));
        const QString out = QString::fromUtf8(pdb.readAllStandardOutput());
        const int heading = out.indexOf("=================PROGRAM CIKTISI=================");
        QVERIFY2(heading >= 0, qPrintable(out));
        const int two = out.indexOf("iki", heading);
        const int notice = out.indexOf("|    iLK 2 SATIR CALISTI...", heading);
        QVERIFY2(two > heading && notice > two, qPrintable(out));
        QVERIFY(!out.mid(heading).contains("uc\n"));
        QVERIFY(out.contains(">> "));
        QVERIFY(!QFile::exists(m_work->filePath(".pdbrc")));
    }

    void debuggerLaunchLine()
    {
        // The blank and the semicolon in the name would split the command if it were not quoted;
        // the file must arrive as one word.
        const QString file = program("my prog;.py", "# tkinter\nprint(1)\n");
        m_host.marks[m_editor.get()] = 2;
        m_commands->debugger();
        QCOMPARE(int(m_host.boxes.size()), 1);
        QCOMPARE(m_host.boxes[0].icon, QString("information"));
        QStringList expected = {"/usr/bin/python3", "-m", "pdb"};
        for (const QString &c : pdbCommands(2))
            expected << "-c" << c;
        expected << file;
        // The recorder prints through %s, which leaves backslashes alone, so a command holding \n
        // still takes one line of the file.
        QCOMPARE(waitForLines(m_out, expected.size()), expected);
        QVERIFY(!QFile::exists(m_folder->home() + "/.pdbrc"));
    }

    void debuggerRefusals_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("boxStart");
        QTest::addColumn<bool>("runs");
        QTest::newRow("no mark") << "print(1)\n"
                                 << "Hata ayıklayıcıyı çalıştırmak" << false;
        QTest::newRow("no mark, syntax error") << "print(\n"
                                               << "Debug etmek" << true;
    }
    void debuggerRefusals()
    {
        QFETCH(QString, source);
        QFETCH(QString, boxStart);
        QFETCH(bool, runs);
        program("prog.py", source);
        m_commands->debugger();
        QCOMPARE(int(m_host.boxes.size()), 1);
        QVERIFY(m_host.boxes[0].message.startsWith(boxStart));
        QCOMPARE(m_host.boxes[0].icon, QString("critical"));
        // The syntax error goes on to the Run command, which logs its action.
        QCOMPARE(!m_host.records.empty(), runs);
        QTest::qWait(200); // a pause: no debugger is started
        QVERIFY(!QFile::exists(m_out));
    }

    void flowchartWindows()
    {
        if (!QFile::exists(KELVA_BINARY_DIR
                           "/kelva/Data/HtmlHelpFiles/FlowchartFiles/flowchart.js"))
            QSKIP("node_modules is missing (scripts/bootstrap installs it): the build made no "
                  "flowchart script");
        m_commands->flowchart(); // unnamed, save-as cancelled
        QVERIFY(m_host.boxes.empty());
        QVERIFY(charts().isEmpty());

        program("bad.py", "def (:\n");
        m_commands->flowchart();
        QCOMPARE(int(m_host.boxes.size()), 1);
        QVERIFY(m_host.boxes[0].message.startsWith("Akış Şeması Oluşturulamadı."));
        QVERIFY(charts().isEmpty());

        program("good.py", "x = 1\n");
        m_commands->flowchart();
        // Still the one box from bad.py: the good program adds none.
        QCOMPARE(int(m_host.boxes.size()), 1);
        QCOMPARE(charts().size(), 1);
        QVERIFY(charts().front()->isVisible());
        charts().front()->close();
    }

private:
    static QList<kelva::flowchart::FlowchartMaker *> charts()
    {
        // A closed window may be waiting for its deferred deletion. Carrying that out first keeps
        // it out of the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<kelva::flowchart::FlowchartMaker *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *chart = qobject_cast<kelva::flowchart::FlowchartMaker *>(w))
                out << chart;
        return out;
    }
    // Puts the same text into the editor and on disk under a path the host knows for this editor,
    // so both agree. The file is flushed and closed when f goes out of scope on return.
    QString program(const QString &name, const QString &text)
    {
        const QString path = m_work->filePath(name);
        m_host.names[m_editor.get()] = path;
        m_editor->setText(text);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text.toUtf8());
        return path;
    }

    std::unique_ptr<kelva::test::ProgramFolder> m_folder;
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_out;
    std::unique_ptr<QSplitter> m_splitter;
    SilentTone m_tone;
    // The log and the commands hold on to this object, so it is a plain member that init() refills
    // in place.
    FakeRunHost m_host;
    std::unique_ptr<writeLog> m_log;
    std::unique_ptr<error_outputs_to_db> m_db;
    std::unique_ptr<RunCommands> m_commands;
    std::unique_ptr<QsciScintilla> m_editor;
};

// Widgets and windows are created, so this needs a full QApplication.
QTEST_MAIN(TestToolCommands)
#include "tst_toolcommands.moc"
