/*
 * Checks what an error console shows when a checker's findings meet the error file of a program's
 * last run. For each data row init() builds a new folder, splitter, console and writeLog. The test
 * body then puts a traceback or hand-written bytes in the run error file, hands over a list of
 * findings and reads the result back from the console's table. The editor, tone, host and
 * temporary directories outlive the rows, so init() has to clear what an earlier row left in them.
 */
#include "core/tempdir.h"
#include "run/errorconsole.h"
#include "run/toneplayer.h"
#include "run/writelog.h"
#include "runtestkit.h"
#include "support/fixturesettings.h"
#include "support/testenv.h"

#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QSplitter>
#include <QTableWidget>
#include <QtTest>

using namespace kelva::run;

namespace {

// Counts the tones instead of sounding them, so that a test can demand exactly one per filling of
// the console, however many rows it has.
struct CountingTone : TonePlayer
{
    int count = 0;
    void play(const QString &) override { ++count; }
};

// Gives the same path for whichever editor is asked about. finding() and writeTraceback() use that
// path too, which lets a traceback line be matched with a finding.
struct NoFiles : DiagnosticsHost
{
    std::optional<QString> fileNameOf(QsciScintilla *) const override { return "/tmp/prog.py"; }
    kelva::config::Settings &settings() override { return *programSettings; }
    kelva::test::FixtureSettings programSettings;
};

// Builds an error one character wide. `line` counts from 0 while the table shows lines from 1, so
// finding("a", 0) appears as "1: a".
Diagnostic finding(const QString &message, int line)
{
    Diagnostic d;
    d.file = "/tmp/prog.py";
    d.severity = Severity::Error;
    d.message = message;
    d.range = {{line, 0}, {line, 1}};
    return d;
}

} // namespace

// While the console fills a type checker's list for the first time, the row for the
// failing line of the last run takes Kelva's explanation of its traceback and the other
// findings are told in the learner's words.
class TestRewrite : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_folder = std::make_unique<kelva::test::ProgramFolder>(false);
        QVERIFY(kelva::runtest::installErrorTexts(m_folder->path()));
        m_splitter = std::make_unique<QSplitter>(Qt::Vertical);
        m_splitter->addWidget(new QWidget);
        m_console = new ErrorConsole;
        // The tone object is shared by all rows, so its count would otherwise carry over from the
        // row before.
        m_tone.count = 0;
        m_console->setTonePlayer(&m_tone);
        // The splitter becomes the console's parent and deletes it; m_console only points to it.
        m_splitter->addWidget(m_console);
        QString dir = m_folder->path();
        dir.chop(1);
        m_log = std::make_unique<writeLog>(&m_host, m_console, m_splitter.get(), dir);
        m_log->runErrorPath = m_runDir.filePath("hata.txt");
        // m_runDir lasts as long as the test object. A file left by the previous row would explain
        // this row's findings, and the "no file" case needs it absent.
        QFile::remove(m_log->runErrorPath);
    }
    void cleanup()
    {
        // The log was given plain pointers to the console and the splitter, so it goes before the
        // splitter, which takes the console with it.
        m_log.reset();
        m_splitter.reset();
        m_folder.reset();
    }

    void rowsTakeTheRunsExplanation_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("messages"); // the checker's rows, on lines 0, 1, 2...
        QTest::addColumn<QStringList>("lines");    // -1: no row on that line
        QTest::addColumn<QStringList>("shown");    // "line: text" of every shown row

        const QString paren = QStringLiteral(
            "Açtığınız '(' hiç kapatılmamış. Her açılan parantezin bir kapanışı olmalı.");
        QTest::newRow("unclosed parenthesis, first of one")
            << "print(\"Merhaba\"\n"
            << QStringList{writeLog::unclosedParenthesisMessage()} << QStringList{"0"}
            << QStringList{"1: " + paren};
        // What the checker found after a bracket never closed only follows from it.
        QTest::newRow("the rows after a bracket never closed go")
            << "print(\"Merhaba\"\n"
            << QStringList{writeLog::unclosedParenthesisMessage(), "İfade bekleniyor", "zzz"}
            << QStringList{"0", "2", "4"} << QStringList{"1: " + paren};
        QTest::newRow("a run-time error without a finding comes first")
            << "x = 1\nsayi = int(\"3,5\")\nprint(sayi)\n"
            << QStringList{"a", "b"} << QStringList{"0", "3"}
            << QStringList{"2: sayi = int(\"3,5\")\n'3,5' bir tam sayı değil, ondalıklı bir sayı. "
                           "int() ondalıklı "
                           "sayıları çeviremez: float() kullanın ve ondalık ayırıcı olarak virgül "
                           "değil nokta "
                           "yazın (3.5).",
                           "1: a", "4: b"};
        QTest::newRow("a run-time error replaces the finding on its line")
            << "yas = 12\nprint(\"Yaş: \" + yas)\n"
            << QStringList{"İşleç \"+\", \"Literal['Yaş: ']\" ve \"Literal[12]\" türleri için "
                           "desteklenmiyor"}
            << QStringList{"1"}
            << QStringList{
                   "2: Bir metne yalnızca başka bir metin eklenebilir (eklemek istediğiniz değerin "
                   "türü: \"int\"). Sayıyı eklemek için önce str() ile metne çevirin."};
    }
    void rowsTakeTheRunsExplanation()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, shown);
        writeTraceback(program);
        m_editor.setText(program);
        DiagnosticList records;
        for (int i = 0; i < messages.size(); ++i)
            records.push_back(finding(messages[i], lines[i].toInt()));
        const DiagnosticListPtr list = makeDiagnosticList(records);
        // addErrorConsole() is given only the editor, so the findings must be registered for that
        // editor first.
        m_log->setDiagnostics(&m_editor, list);
        m_log->addErrorConsole(&m_editor);

        QStringList rows;
        for (int r = 0; r < m_console->tableWidget->rowCount(); ++r)
            rows << m_console->tableWidget->item(r, 3)->text() + ": "
                        + m_console->tableWidget->item(r, 1)->text();
        QCOMPARE(rows, shown);
        QCOMPARE(m_console->message(), list);
        // The list handed in is itself rewritten, not just the table: in the data above three
        // findings shrink to one and two grow to three.
        QCOMPARE(static_cast<int>(list->size()), shown.size());
        QCOMPARE(m_tone.count, 1);
        // Filling the console must not create the error database.
        QVERIFY(!QFile::exists(m_folder->file("Config/errors.db")));
        QVERIFY(QFile::exists(m_log->runErrorPath)); // only read

        // The list keeps its words: coming back to the tab needs no traceback, and a later
        // run's error file does not explain it again.
        QFile::remove(m_log->runErrorPath);
        // A different error from any in the data, so explaining the list again would change the
        // rows compared below.
        writeTraceback("print(1 / 0)\n");
        m_log->newErrorConsole(&m_editor);
        QStringList again;
        for (int r = 0; r < m_console->tableWidget->rowCount(); ++r)
            again << m_console->tableWidget->item(r, 3)->text() + ": "
                         + m_console->tableWidget->item(r, 1)->text();
        QCOMPARE(again, shown);
    }

    void findingsStayWithoutAUsableTraceback_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        const QString paren = QStringLiteral(
            "Açtığınız '(' hiç kapatılmamış. Her açılan parantezin bir kapanışı olmalı.");
        // A null QByteArray means that no file is written at all. The parenthesis message is still
        // put in the learner's words, from the finding alone.
        QTest::newRow("no file") << QByteArray() << writeLog::unclosedParenthesisMessage() << paren;
        QTest::newRow("blank file")
            << QByteArray("\n  \n") << writeLog::unclosedParenthesisMessage() << paren;
        QTest::newRow("interrupted run")
            << QByteArray("Traceback...\n^C") << writeLog::unclosedParenthesisMessage() << paren;
        // The added "!" makes the message differ from the known one, so it stays as it is although
        // the file speaks of the same error.
        QTest::newRow("unknown message") << QByteArray("SyntaxError: '(' was never closed\n")
                                         << writeLog::unclosedParenthesisMessage() + "!"
                                         << writeLog::unclosedParenthesisMessage() + "!";
    }
    void findingsStayWithoutAUsableTraceback()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        if (!file.isNull()) {
            QFile f(m_log->runErrorPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        // The second finding must survive in each case: without a usable traceback, the rows after
        // an unclosed parenthesis are not dropped.
        const DiagnosticListPtr list = makeDiagnosticList({finding(message, 0), finding("x", 1)});
        m_console->add(list, &m_editor);
        QCOMPARE(m_console->tableWidget->rowCount(), 2);
        QCOMPARE(m_console->tableWidget->item(0, 1)->text(), shown);
        QCOMPARE(m_console->tableWidget->item(1, 1)->text(), QString("x"));
    }

private:
    void writeTraceback(const QString &program)
    {
        const QString text = kelva::runtest::runPython(m_work.path(), program);
        // A program that ends without an error would leave nothing to explain, and the test would
        // prove nothing.
        QVERIFY(text.contains("Error"));
        // The traceback names the file the editor's host names.
        QString named = text;
        named.replace(m_work.path() + "/prog.py", "/tmp/prog.py");
        QFile f(m_log->runErrorPath);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(named.toUtf8());
    }

    std::unique_ptr<kelva::test::ProgramFolder> m_folder;
    std::unique_ptr<QSplitter> m_splitter;
    ErrorConsole *m_console = nullptr;
    CountingTone m_tone;
    NoFiles m_host;
    std::unique_ptr<writeLog> m_log;
    QsciScintilla m_editor;
    QTemporaryDir m_runDir;
    QTemporaryDir m_work;
};

// QTEST_MAIN creates the application before the test object, which the widget member m_editor
// depends on.
QTEST_MAIN(TestRewrite)
#include "tst_rewrite.moc"
