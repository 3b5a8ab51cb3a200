/*
 * Opens a small faulty program in the main window, clicks the run button and waits until the
 * console table and the error database show the result. init builds a new program folder, run
 * folder, configuration and window for each test; cleanup takes the window down first and then
 * looks for threads and processes it left behind. Terminal, interpreter, type checker and database
 * writing all work beside the test, so results are polled for with a time limit and not read at
 * once.
 */
#include "config/configuration.h"
#include "core/process.h"
#include "core/tempdir.h"
#include "mainwindow/hoverbutton.h"
#include "mainwindow/mainwindow.h"
#include "run/errorconsole.h"
#include "runtestkit.h"
#include "support/fixturesettings.h"
#include "support/namedchild.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <unistd.h>

using kelva::config::Configuration;
using kelva::runtest::queryRows;

// The whole Run road in the real window: the shipped xterm template starts a real xterm
// with python3, the pinned type checker looks at the file, and the console shows what
// went wrong.
class TestEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        if (!QFile::exists(QStringLiteral(KELVA_BIN_DIR) + "/pyright/package.json"))
            QSKIP("the type checker is not laid out in the build tree");
        if (QStandardPaths::findExecutable("xterm").isEmpty())
            QSKIP("no xterm");
        m_folder = std::make_unique<kelva::test::ProgramFolder>();
        QVERIFY(kelva::runtest::installErrorTexts(m_folder->path()));
        const QString bin = QStringLiteral(KELVA_BIN_DIR);
        // The two files are copied, but the folders below are linked, since QFile::copy does not
        // copy a folder.
        for (const char *name : {"pyright-linux", "pyrightconfig.json"})
            QVERIFY(QFile::copy(bin + "/" + name, m_folder->file(QString("Bin/") + name)));
        QVERIFY(QFile::link(bin + "/pyright", m_folder->file("Bin/pyright")));
        QVERIFY(QFile::link(bin + "/pyright/dist/typeshed-fallback",
                            m_folder->file("Bin/typeshed-fallback")));
        m_runDir = std::make_unique<QTemporaryDir>();
        // The variable holds for the whole process, which is why cleanup unsets it again.
        qputenv(kelva::core::kRunDirVariable, m_runDir->path().toUtf8());
        // Written before the window is built, so that the window starts with this terminal and
        // interpreter and with the chatbot off.
        Configuration c = Configuration::fromDisk();
        c.updateConfig("System", "system", "xterm");
        c.updateConfig("System", "selected_python_exe", "/usr/bin/python3");
        c.updateConfig("ChatbotStatus", "chatbotStatus", "False");
        m_work = std::make_unique<QTemporaryDir>();
        // The window is built on this object, so it has to outlive the window. It is replaced in
        // the next init, when cleanup has already destroyed the old window.
        m_settings = std::make_unique<kelva::test::FixtureSettings>();
        m_window = std::make_unique<kelva::mainwindow::MainWindow>(*m_settings);
        m_window->show();
    }
    // The order matters: the checks on threads and child processes make sense just after the
    // window is gone, and the folder goes last because the checker runs from it. pgrep is held to
    // direct children of this process, so a language server started by another program does not
    // count.
    void cleanup()
    {
        m_window.reset();
        // The error tone's player went with the window: a media player left on its
        // thread while Qt goes down may crash the program at its end.
        QCOMPARE(threadsNamed("kelva-tone"), 0);
        // The warm type checker ends with the window.
        QTRY_VERIFY_WITH_TIMEOUT(
            kelva::core::runProcess("pgrep", {"-P", QString::number(getpid()), "-f", "langserver"},
                                    5000)
                .stdOut.trimmed()
                .isEmpty(),
            5000);
        m_folder.reset();
        qunsetenv(kelva::core::kRunDirVariable);
    }

    void runtimeErrorInTheConsole()
    {
        // The name has a space in it, so the path must also survive the way through the terminal's
        // command line.
        const QString file = program("bolme hatasi.py", "x = 1\nprint(x / 0)\n");
        runButton()->click();
        // The long limit leaves room for a terminal and an interpreter to start on a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(consoleTable()->rowCount(), 1, 30000);
        QTableWidget *table = consoleTable();
        QVERIFY2(table->item(0, 1)->text().contains("sıfıra"),
                 qPrintable(table->item(0, 1)->text()));
        QCOMPARE(table->item(0, 2)->text(), QString("bolme hatasi.py"));
        QCOMPARE(table->item(0, 3)->text(), QString("2"));
        // A collapsed part of a splitter has size 0, so this shows that the second part was
        // opened.
        QVERIFY(kelva::test::namedChild<QSplitter>(*m_window, "splitterV")->sizes().at(1) > 0);
        // The run's error once, with its line and class; the log is written in the
        // background.
        const std::vector<QVariantList> expected{{file, "runtime error", 2, "ZeroDivisionError"}};
        // The whole result is compared, so a second row for the same error would not match. The
        // line is 2 here as in the table: both count from 1.
        QTRY_COMPARE_WITH_TIMEOUT(queryRows(m_folder->file("Config/errors.db"),
                                            "SELECT file, severity, startLine, rule FROM error"),
                                  expected, 5000);
    }

    void typeCheckerDiagnosticInTheConsole()
    {
        program("tanimsiz.py", "print(tanimsiz)\n");
        runButton()->click();
        QTableWidget *table = consoleTable();
        // The program's NameError may be shown before the finding comes; the finding
        // then joins it on the same line, which keeps the words it was shown with.
        const auto checkerRows = [this] {
            // The rule column holds the exception class for run-time errors and the checker's rule
            // name for findings. The pattern picks the findings, so a NameError logged earlier
            // does not end the wait.
            return queryRows(
                m_folder->file("Config/errors.db"),
                "SELECT rule, startLine FROM error WHERE rule LIKE 'report%' ORDER BY id");
        };
        QTRY_VERIFY_WITH_TIMEOUT(!checkerRows().empty(), 30000);
        // One row for two reports of the same mistake: the finding must not add a second.
        QCOMPARE(table->rowCount(), 1);
        QVERIFY2(
            table->item(0, 1)->text().contains("'tanimsiz' adında bir değişken ya da fonksiyon"),
            qPrintable(table->item(0, 1)->text()));
        const auto rows = checkerRows();
        QCOMPARE(rows.front().at(0).toString(), QString("reportUndefinedVariable"));
        QCOMPARE(rows.front().at(1).toInt(), 1);
    }

private:
    // Linux lists a thread per folder under /proc/self/task, with its name and a line break in
    // comm, hence the trimming. A thread that ends between the listing and the reading cannot be
    // opened and is not counted. The kernel cuts names at 15 characters, which "kelva-tone" stays
    // below.
    static int threadsNamed(const QByteArray &name)
    {
        int count = 0;
        for (const QString &task :
             QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm("/proc/self/task/" + task + "/comm");
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
                ++count;
        }
        return count;
    }

    QString program(const QString &name, const QByteArray &text)
    {
        const QString path = m_work->filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        // Closed before the window opens the file, so that the text is on disk by then.
        f.close();
        // QVERIFY contains a plain return, which does not compile in a function with a result; the
        // lambda gives it a void one. A failure is recorded, but the path is still returned.
        [&] { QVERIFY(m_window->openFile(path)); }();
        return path;
    }

    // Looked up anew at each call, because every test has another window.
    QAbstractButton *runButton() const
    {
        return kelva::test::namedChild<kelva::mainwindow::HoverButton>(*m_window, "btnRun");
    }
    QTableWidget *consoleTable() const
    {
        return kelva::test::namedChild<kelva::run::ErrorConsole>(*m_window, "errorConsole")
            ->tableWidget;
    }

    // Members are destroyed in reverse order, so even without cleanup the window goes before the
    // settings and folders it uses.
    std::unique_ptr<kelva::test::ProgramFolder> m_folder;
    std::unique_ptr<QTemporaryDir> m_runDir;
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<kelva::test::FixtureSettings> m_settings;
    std::unique_ptr<kelva::mainwindow::MainWindow> m_window;
};

// The window needs a QApplication, and with it a display.
QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend_display.moc"
