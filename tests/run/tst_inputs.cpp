#include "core/process.h"
#include "runroad.h"
#include "support/fixturesettings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

#include <csignal>
#include <memory>

using namespace kelva::run;
using kelva::runtest::FakeRunHost;
using kelva::runtest::queryRows;

namespace {

// One program of the folder: the answers the learner types (its first line,
// "# yanıtlar: a | b", "(boş)" for an empty answer) and the error it must end in (the line
// marked "# hata: ClassName"; none for a program that ends cleanly).
struct InputProgram
{
    QString path;
    QString source;
    QStringList answers;
    int errorLine = 0;
    QString errorClass;
    QStringList prompts; // the texts of its input() calls
};

InputProgram readProgram(const QString &path)
{
    InputProgram p;
    p.path = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return p;
    p.source = QString::fromUtf8(f.readAll());
    const QStringList lines = p.source.split('\n');
    const QString head = lines.value(0).mid(QStringLiteral("# yanıtlar:").size()).trimmed();
    if (!head.isEmpty())
        for (const QString &a : head.split(" | "))
            p.answers << (a.trimmed() == "(boş)" ? QString() : a.trimmed());
    static const QRegularExpression marked("# hata: (\\w+)");
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = marked.match(lines[i]);
        if (m.hasMatch()) {
            p.errorLine = i + 1;
            p.errorClass = m.captured(1);
        }
    }
    static const QRegularExpression prompt("input\\(f?\"([^\"{]+)");
    for (auto it = prompt.globalMatch(p.source); it.hasNext();)
        p.prompts << it.next().captured(1).replace("\\n", "\n").trimmed();
    return p;
}

QString xdotool(const QStringList &args, int timeoutMs = 10000)
{
    return QString::fromUtf8(kelva::core::runProcess("xdotool", args, timeoutMs).stdOut).trimmed();
}

// The terminal that runs `file`: the xterm whose command line names it; 0 when none.
int terminalOf(const QString &file)
{
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        if (!args.isEmpty() && args[0].endsWith("xterm") && args.contains(QFile::encodeName(file)))
            return pid.toInt();
    }
    return 0;
}

// Whether a process is gone (or only a zombie waiting for its parent).
bool gone(int pid)
{
    QFile stat("/proc/" + QString::number(pid) + "/stat");
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
}

} // namespace

// Programs that ask the learner something, run as the learner runs them: the shipped xterm
// Run template in a real terminal, the answers typed on the keyboard. A program that ends
// cleanly leaves the console empty and the error log untouched; any other shows its real
// error once, on its line, with no prompt in the row or the record. The folder is shared
// between parts (KELVA_INPUTS_PART "k/n": every n-th program from the k-th) that run side
// by side.
class TestInputs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("xterm").isEmpty()
            || QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("needs xterm and xdotool");
    }
    void init()
    {
        m_road.setUp();
        QVERIFY(kelva::test::storedSetting("Run", "xterm").contains("hata.bitti"));
    }
    void cleanup()
    {
        closeTerminal();
        m_road.tearDown();
    }

    void programWithQuestions_data()
    {
        QTest::addColumn<QString>("path");
        const QStringList part = qEnvironmentVariable("KELVA_INPUTS_PART", "0/1").split('/');
        const int k = part.value(0).toInt();
        const int n = qMax(1, part.value(1).toInt());
        const QStringList files =
            QDir(KELVA_INPUTS_DIR).entryList({"*.py"}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 40);
        for (int i = k; i < files.size(); i += n)
            QTest::newRow(qPrintable(files[i])) << QString(KELVA_INPUTS_DIR "/" + files[i]);
    }
    void programWithQuestions()
    {
        QFETCH(QString, path);
        const InputProgram p = readProgram(path);
        const QString file = m_road.work->filePath(QFileInfo(path).fileName());
        QVERIFY(QFile::copy(path, file));
        m_host.names[m_road.editor.get()] = file;
        m_road.editor->setText(p.source);

        m_commands->run();
        QVERIFY(m_commands->isRun);
        QTRY_VERIFY_WITH_TIMEOUT((m_pid = terminalOf(file)) != 0, 10000);
        const QString window =
            xdotool({"search", "--sync", "--onlyvisible", "--pid", QString::number(m_pid)})
                .section('\n', 0, 0);
        QVERIFY2(!window.isEmpty(), "no terminal window");
        // The first question stands in the terminal (and in the error file) before the
        // answers are typed, as a learner would.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_commands->runErrorFile).size() > 0, 10000);
        xdotool({"windowfocus", "--sync", window});
        for (const QString &answer : p.answers)
            xdotool({"type", "--delay", "15", "--", answer + "\n"});

        // Taken at the run's end: the error file and the marker are gone.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(m_commands->runErrorFile)
                                     && !QFile::exists(m_road.runDir->filePath("hata.bitti")),
                                 15000);
        QTableWidget *table = m_console->tableWidget;
        m_road.log->errorLog.waitForWrites();
        const auto rows = queryRows(m_road.folder->file("Config/errors.db"),
                                    "SELECT startLine, rule, message FROM error");
        if (p.errorLine == 0) {
            QCOMPARE(table->rowCount(), 0);
            QCOMPARE(int(rows.size()), 0);
            return;
        }
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 3)->text(), QString::number(p.errorLine));
        QCOMPARE(int(rows.size()), 1);
        const QString message = rows[0].at(2).toString();
        if (rows[0].at(1).isValid()) { // explained in Turkish
            QCOMPARE(rows[0].at(1).toString(), p.errorClass);
            QCOMPARE(rows[0].at(0).toInt(), p.errorLine);
        } else { // stored as the interpreter wrote it: the traceback alone
            QVERIFY2(message.startsWith("Traceback (most recent call last):\n"),
                     qPrintable(message));
            QVERIFY2(message.trimmed().section('\n', -1).startsWith(p.errorClass),
                     qPrintable(message));
        }
        // The row shows the failing line, then the explanation: no prompt before either.
        const QString shown = table->item(0, 1)->text();
        const QString explanation = shown.section('\n', 1);
        for (const QString &prompt : p.prompts) {
            QVERIFY2(!shown.startsWith(prompt), qPrintable(shown));
            QVERIFY2(!explanation.contains(prompt), qPrintable(shown));
            QVERIFY2(!message.startsWith(prompt), qPrintable(message));
        }
    }

private:
    void closeTerminal()
    {
        if (m_pid > 1) {
            ::kill(m_pid, SIGTERM);
            QTRY_VERIFY_WITH_TIMEOUT(gone(m_pid), 5000);
        }
        m_pid = 0;
    }

    kelva::runtest::RunRoad m_road;
    FakeRunHost &m_host = m_road.host;
    ErrorConsole *&m_console = m_road.console;
    std::unique_ptr<RunCommands> &m_commands = m_road.commands;
    int m_pid = 0; // the terminal's
};

QTEST_MAIN(TestInputs)
#include "tst_inputs.moc"
