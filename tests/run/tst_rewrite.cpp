#include "core/tempdir.h"
#include "run/errorconsole.h"
#include "run/toneplayer.h"
#include "run/writelog.h"
#include "runtestkit.h"
#include "support/testenv.h"

#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QSplitter>
#include <QTableWidget>
#include <QtTest>

using namespace kelva::run;

namespace {

struct CountingTone : TonePlayer
{
    int count = 0;
    void play(const QString &) override { ++count; }
};

struct NoFiles : DiagnosticsHost
{
    std::optional<QString> fileNameOf(QsciScintilla *) const override { return "/tmp/prog.py"; }
};

Diagnostic finding(const QString &message, int line)
{
    Diagnostic d;
    d.file = "/tmp/prog.py";
    d.severity = "error";
    d.message = message;
    d.range = {{line, 0}, {line, 1}};
    return d;
}

} // namespace

// The type checker's unclosed-parenthesis record takes its words from the last run's own
// traceback while the console fills its rows.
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
        m_tone.count = 0;
        m_console->setTonePlayer(&m_tone);
        m_splitter->addWidget(m_console);
        QString dir = m_folder->path();
        dir.chop(1);
        m_log = std::make_unique<writeLog>(&m_host, m_console, m_splitter.get(), dir);
        m_log->runErrorPath = m_runDir.filePath("hata.txt");
        QFile::remove(m_log->runErrorPath);
    }
    void cleanup()
    {
        m_log.reset();
        m_splitter.reset();
        m_folder.reset();
    }

    void recordTakesTheTracebacksWords_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("count");
        QTest::newRow("first of one") << 0 << 1;
        QTest::newRow("third of three") << 2 << 3;
    }
    void recordTakesTheTracebacksWords()
    {
        QFETCH(int, position);
        QFETCH(int, count);
        writeTraceback();
        DiagnosticList records;
        for (int i = 0; i < count; ++i)
            records.push_back(finding(i == position ? writeLog::unclosedParenthesisMessage()
                                                    : QStringLiteral("başka %1").arg(i),
                                      i));
        const DiagnosticListPtr list = makeDiagnosticList(records);
        m_log->setDiagnostics(&m_editor, list);
        m_log->addErrorConsole(&m_editor);

        const QString expected = QStringLiteral(
            "Açtığınız '(' hiç kapatılmamış. Her açılan parantezin bir kapanışı olmalı.");
        QCOMPARE(m_console->tableWidget->rowCount(), count);
        QCOMPARE(m_console->tableWidget->item(position, 1)->text(), expected);
        QCOMPARE((*list)[position].message, expected);
        if (position > 0)
            QCOMPARE(m_console->tableWidget->item(0, 1)->text(), QString("başka 0"));
        QCOMPARE(m_console->message(), list);
        QCOMPARE(m_tone.count, 1);
        QVERIFY(!QFile::exists(m_folder->file("Config/errors.db")));
        QVERIFY(QFile::exists(m_log->runErrorPath)); // only read

        // The record keeps its words: coming back to the tab needs no traceback.
        QFile::remove(m_log->runErrorPath);
        m_log->newErrorConsole(&m_editor);
        QCOMPARE(m_console->tableWidget->item(position, 1)->text(), expected);
    }

    void messageStaysWithoutAUsableTraceback_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file") << QByteArray() << writeLog::unclosedParenthesisMessage();
        QTest::newRow("blank file") << QByteArray("\n  \n") << writeLog::unclosedParenthesisMessage();
        QTest::newRow("longer message")
            << QByteArray("SyntaxError: '(' was never closed\n")
            << writeLog::unclosedParenthesisMessage() + "!";
    }
    void messageStaysWithoutAUsableTraceback()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        if (!file.isNull()) {
            QFile f(m_log->runErrorPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        const DiagnosticListPtr list = makeDiagnosticList({finding(message, 0), finding("x", 1)});
        m_console->add(list, &m_editor);
        QCOMPARE(m_console->tableWidget->rowCount(), 2);
        QCOMPARE(m_console->tableWidget->item(0, 1)->text(), message);
        QCOMPARE(m_console->tableWidget->item(1, 1)->text(), QString("x"));
    }

private:
    void writeTraceback()
    {
        const QString text = kelva::runtest::runPython(m_work.path(), "print(\"Merhaba\"\n");
        QVERIFY(text.contains("was never closed"));
        QFile f(m_log->runErrorPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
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

QTEST_MAIN(TestRewrite)
#include "tst_rewrite.moc"
