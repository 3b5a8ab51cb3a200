#include "config/configuration.h"
#include "core/process.h"
#include "run/checkerconfig.h"
#include "run/warmchecker.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <csignal>
#include <memory>
#include <optional>
#include <unistd.h>

using namespace kelva::run;
using nlohmann::json;

namespace {

// The findings of a report, as the diagnostics read them.
json findings(const QByteArray &report)
{
    json out = json::array();
    // Kept in a variable: a range over a member of the parse's temporary would outlive it.
    const json parsed = json::parse(report.toStdString());
    for (const json &d : parsed.at("generalDiagnostics")) {
        json r = {{"file", d.at("file")},
                  {"severity", d.at("severity")},
                  {"message", d.at("message")},
                  {"range", d.at("range")}};
        if (d.contains("rule"))
            r["rule"] = d.at("rule");
        out.push_back(r);
    }
    return out;
}

// The checker's answer to one check; false when none came in time.
bool checkNow(WarmChecker &warm, const QString &file, const QByteArray &text,
              std::optional<QByteArray> *report)
{
    bool answered = false;
    warm.check(file, text, 30000, [&](std::optional<QByteArray> r) {
        *report = r;
        answered = true;
    });
    return QTest::qWaitFor([&] { return answered; }, 30000);
}

} // namespace

// The warm checker (the pinned checker's language server) finds what the one-shot checker
// finds, file by file, in the same order.
class TestWarmChecker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString bin = QStringLiteral(KELVA_BIN_DIR);
        if (!QFile::exists(bin + "/pyright/package.json"))
            QSKIP("the type checker is not laid out in the build tree");
        if (QStandardPaths::findExecutable("node").isEmpty())
            QSKIP("no node");
        m_folder = std::make_unique<kelva::test::ProgramFolder>(false);
        for (const char *name : {"pyright-linux", "pyrightconfig.json"})
            QVERIFY(QFile::copy(bin + "/" + name, m_folder->file(QString("Bin/") + name)));
        QVERIFY(QFile::link(bin + "/pyright", m_folder->file("Bin/pyright")));
        QVERIFY(QFile::link(bin + "/pyright/dist/typeshed-fallback",
                            m_folder->file("Bin/typeshed-fallback")));
        QString dir = m_folder->path();
        dir.chop(1);
        m_warm = std::make_unique<WarmChecker>(dir);
        QVERIFY(m_warm->start());
        QTRY_VERIFY_WITH_TIMEOUT(m_warm->ready(), 60000);
        QFile helper(m_work.filePath("yardimci.py"));
        QVERIFY(helper.open(QIODevice::WriteOnly));
        helper.write("def topla(a, b):\n    return a + b\n");
        // The learner's own settings, which the program's set aside for a check.
        QFile own(m_work.filePath("pyrightconfig.json"));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("{\"typeCheckingMode\": \"strict\", \"reportMissingImports\": \"none\"}\n");
    }
    void cleanupTestCase()
    {
        m_warm.reset();
        m_folder.reset();
    }

    void sameFindingsAsTheOneShotChecker_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::newRow("clean") << QByteArray("print(\"merhaba\")\n");
        QTest::newRow("undefined name") << QByteArray("print(tanimsiz)\n");
        QTest::newRow("unclosed parenthesis") << QByteArray("print(\"a\"\nx = 1\n");
        QTest::newRow("missing block") << QByteArray("if True:\nprint(1)\n");
        QTest::newRow("stray indent") << QByteArray("x = 1\n    y = 2\nz = 3\n");
        QTest::newRow("imports") << QByteArray("import yardimci\nfrom yardimci import cikar\n"
                                               "print(yardimci.topla(1, 2))\n"
                                               "import olmayan_modul\nimport json\n");
        QTest::newRow("types") << QByteArray("x: int = \"a\"\nlen(5)\n\"a\" + 1\n");
        QTest::newRow("attribute") << QByteArray("import os\nos.pathh\n");
        QTest::newRow("possibly unbound")
            << QByteArray("import random\nif random.random() > 0.5:\n    y = 1\nprint(y)\n");
        QTest::newRow("Turkish text")
            << QByteArray("isim = \"Ayşe Öğretmen\"\nprint(isim.upperr())\n"
                          "def fonksiyon(sayı):\n    return sayı * 2\n"
                          "fonksiyon()\n");
    }
    void sameFindingsAsTheOneShotChecker()
    {
        QFETCH(QByteArray, source);
        const QString file = m_work.filePath(QString("prog_%1.py").arg(++m_count));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(source);
        f.close();

        // The warm checker needs nothing beside the file: the learner's own settings stay.
        std::optional<QByteArray> warm;
        QVERIFY(checkNow(*m_warm, file, source, &warm));
        QVERIFY(warm);
        QVERIFY(!m_warm->hasDocument(file)); // opened for the check only

        const CheckerConfigSwap swap(m_work.path(), m_folder->file("Bin/pyrightconfig.json"));
        QVERIFY(swap.placed());

        QDir::setCurrent(m_work.path());
        const auto oneShot =
            kelva::core::runProcess(m_folder->file("Bin/pyright-linux"),
                                    {"--typeshed-path=" + kelva::config::Configuration::getHomeDir()
                                         + "Bin/typeshed-fallback",
                                     "--outputjson", file},
                                    120000);
        QVERIFY2(oneShot.started && !oneShot.timedOut, oneShot.stdErr.constData());
        const json expected = findings(oneShot.stdOut);
        const json got = findings(*warm);
        QVERIFY2(got == expected, (got.dump(1) + "\n-- one-shot --\n" + expected.dump(1)).c_str());
        QCOMPARE(json::parse(warm->toStdString())["summary"]["errorCount"],
                 json::parse(oneShot.stdOut.toStdString())["summary"]["errorCount"]);
    }

    // An open document is told as it changes; a check answers for the text it is given
    // (the saved one), whatever was told last.
    void theCheckedTextIsTheSavedOne_data()
    {
        QTest::addColumn<QByteArrayList>("told");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("changed, then saved")
            << QByteArrayList{"print(once)\n", "print(sonra)\n"} << QByteArray("print(sonra)\n");
        QByteArrayList many;
        for (int i = 0; i < 20; ++i)
            many << "print(ad" + QByteArray::number(i) + ")\n";
        QTest::newRow("many changes in a row") << many << QByteArray("print(ad19)\n");
        QTest::newRow("saved before the last change was told")
            << QByteArrayList{"print(once)\n"} << QByteArray("print(kaydedilen)\n");
        QTest::newRow("a line that is not UTF-8")
            << QByteArrayList{"s = '\xff'\nprint(once)\n"} << QByteArray("s = 1\nprint(son)\n");
    }
    void theCheckedTextIsTheSavedOne()
    {
        QFETCH(QByteArrayList, told);
        QFETCH(QByteArray, saved);
        const QString file = m_work.filePath(QString("acik_%1.py").arg(++m_count));
        for (const QByteArray &text : told)
            m_warm->openDocument(file, text);
        std::optional<QByteArray> report;
        QVERIFY(checkNow(*m_warm, file, saved, &report));
        QVERIFY(report);
        const json got = findings(*report);
        QCOMPARE(int(got.size()), 1);
        const QByteArray name = saved.mid(saved.indexOf("print(") + 6).split(')').front();
        QVERIFY2(QString::fromStdString(got[0]["message"]).contains(name), report->constData());
        QVERIFY(m_warm->hasDocument(file));
        m_warm->closeDocument(file);
        QVERIFY(!m_warm->hasDocument(file));
    }

    // A huge document is not kept: the server would check it for every change, and be
    // held up by it for every other file.
    void aHugeDocumentIsToldAtItsCheckOnly()
    {
        const QString file = m_work.filePath("buyuk.py");
        m_warm->openDocument(file, "x = 1\n");
        QVERIFY(m_warm->hasDocument(file));
        const QByteArray huge = QByteArray("x = 1\n").repeated(WarmChecker::kLargestTold / 6 + 1);
        m_warm->openDocument(file, huge);
        QVERIFY(!m_warm->hasDocument(file));
        // Nor is the server asked to check it: the one-shot checker's process takes it.
        std::optional<QByteArray> report = QByteArray("unset");
        QElapsedTimer clock;
        clock.start();
        QVERIFY(checkNow(*m_warm, file, huge, &report));
        QVERIFY(!report);
        QVERIFY(clock.elapsed() < 10000); // not the check's own 30 s
        QVERIFY(m_warm->ready());
    }

    // A tab opened before the server is up is told to it once it is ready, with its
    // folder as the root of its imports from the start.
    void aDocumentOpenedBeforeTheServerStarts()
    {
        QTemporaryDir folder;
        QFile helper(folder.filePath("yardimci.py"));
        QVERIFY(helper.open(QIODevice::WriteOnly));
        helper.write("def topla(a, b):\n    return a + b\n");
        helper.close();
        const QString file = folder.filePath("erken.py");
        const QByteArray text = "import yardimci\nprint(yardimci.cikar(1, 2))\n";
        QString dir = m_folder->path();
        dir.chop(1);
        WarmChecker warm(dir);
        warm.openDocument(file, text);
        QVERIFY(warm.start());
        QTRY_VERIFY_WITH_TIMEOUT(warm.ready(), 60000);
        std::optional<QByteArray> report;
        QVERIFY(checkNow(warm, file, text, &report));
        QVERIFY(report);
        const json got = findings(*report);
        QCOMPARE(int(got.size()), 1);
        QVERIFY2(QString::fromStdString(got[0]["message"]).contains("cikar"), report->constData());
    }

    // A server that dies answers nothing, so the one-shot checker takes over; a check
    // after the first back-off starts it again.
    void aDeadServerAnswersNothing()
    {
        QString dir = m_folder->path();
        dir.chop(1);
        WarmChecker warm(dir);
        QVERIFY(warm.start());
        QTRY_VERIFY_WITH_TIMEOUT(warm.ready(), 60000);
        const QString file = m_work.filePath("olu.py");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("print(1)\n");
        f.close();
        bool answered = false;
        std::optional<QByteArray> report = QByteArray("unset");
        warm.check(file, "print(1)\n", 30000, [&](std::optional<QByteArray> r) {
            report = r;
            answered = true;
        });
        const QByteArray pids =
            kelva::core::runProcess("pgrep", {"-P", QString::number(getpid()), "-f", "langserver"},
                                    5000)
                .stdOut;
        for (const QByteArray &pid : pids.split('\n'))
            if (!pid.isEmpty() && pid.toInt() != 0)
                kill(pid.toInt(), SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
        QVERIFY(!report);
        QVERIFY(!warm.ready());
        QTest::qWait(WarmChecker::kFirstRestartMs);
        answered = false;
        warm.check(file, "print(1)\n", 30000, [&](std::optional<QByteArray> r) {
            report = r;
            answered = true;
        });
        QTRY_VERIFY(answered);
        QVERIFY(!report); // not ready yet: the one-shot checker answers this one
        QTRY_VERIFY_WITH_TIMEOUT(warm.ready(), 60000);
    }

private:
    std::unique_ptr<kelva::test::ProgramFolder> m_folder;
    std::unique_ptr<WarmChecker> m_warm;
    QTemporaryDir m_work;
    int m_count = 0;
};

QTEST_MAIN(TestWarmChecker)
#include "tst_warmchecker.moc"
