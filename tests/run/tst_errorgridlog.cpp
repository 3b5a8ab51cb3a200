/*
 * Follows a list of diagnostics on its way into the usage log: gridEntries turns findings into
 * entries, errorGrid makes a JSON object with numbered keys from them, and errorgridlog hands that
 * to a UsageLog as one record. The two logs below stand in for the real one, one keeping what it
 * is given and one throwing. Key order and exact bytes are tested, since the object is stored as
 * text.
 */
#include "core/jsonwriter.h"
#include "core/report.h"
#include "run/errorgridlog.h"

#include "support/capturedstdout.h"
#include "support/testenv.h"

#include <QtTest>

using namespace kelva::run;

namespace {

// Throws from the call itself, as a log on a full disk might.
struct FailingLog : UsageLog
{
    void logfunc(const QString &, const QString &, const std::optional<nlohmann::ordered_json> &,
                 bool) override
    {
        throw std::runtime_error("disk full");
    }
};

// Keeps the arguments of the last call; the counter shows whether there was more than one.
struct RecordingLog : UsageLog
{
    int calls = 0;
    QString action, filestr;
    std::optional<nlohmann::ordered_json> grid;
    bool fromMainWindow = false;
    void logfunc(const QString &a, const QString &f, const std::optional<nlohmann::ordered_json> &g,
                 bool m) override
    {
        ++calls;
        action = a;
        filestr = f;
        grid = g;
        fromMainWindow = m;
    }
};

Diagnostic finding(const QString &message, int line)
{
    Diagnostic d;
    d.file = "/home/ogrenci/prog.py";
    d.severity = Severity::Error;
    d.message = message;
    d.range = {{line, 0}, {line, 1}};
    return d;
}

} // namespace

class TestErrorGridLog : public QObject
{
    Q_OBJECT
private slots:
    // The bytes that end up nested in the usage record, indented as the usage log writes them.
    void gridBytes_data()
    {
        // Straight quotes are taken out of the message, double and single, while the curly ones
        // stay: KeyError: 'a' becomes KeyError: a. The line is written as it is held, so a finding
        // on the first line gives the number 0, and a run-time error, whose line is text, gives
        // "1" in quotes.
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("runtime");
        QTest::newRow("empty") << QByteArray("{}") << false;
        QTest::newRow("type checker finding on the first line") << QByteArray(
            "{\n    \"hata_1\": {\n        \"mesaj\": \"x tanımlı değil “tamam”\",\n"
            "        \"dosya\": \"/home/ogrenci/prog.py\",\n        \"satir\": 0\n    }\n}")
                                                                << false;
        QTest::newRow("run-time error line as text")
            << QByteArray("{\n    \"hata_1\": {\n        \"mesaj\": \"KeyError: a\",\n"
                          "        \"dosya\": \"prog.py\",\n        \"satir\": \"1\"\n    }\n}")
            << true;
    }
    void gridBytes()
    {
        QFETCH(QByteArray, expected);
        QFETCH(bool, runtime);
        std::vector<ErrorGridEntry> entries;
        // A run-time entry is built by hand, because gridEntries makes entries from findings.
        if (runtime)
            entries.push_back({"KeyError: 'a'", "prog.py", QStringLiteral("1")});
        else if (QByteArray(QTest::currentDataTag()) != "empty")
            entries = gridEntries({finding("\"x\" tanımlı değil “tamam”", 0)});
        QCOMPARE(QByteArray::fromStdString(kelva::core::dumpJsonIndented(errorGrid(entries))),
                 expected);
    }

    void tenFindingsKeepTheirOrder()
    {
        DiagnosticList list;
        // Ten, because sorted keys would put "hata_10" before "hata_2"; with nine entries a sorted
        // object would look right.
        for (int i = 0; i < 10; ++i)
            list.push_back(finding(QString::number(i), i));
        const auto grid = errorGrid(gridEntries(list));
        int i = 0;
        for (const auto &[key, value] : grid.items()) {
            QCOMPARE(QString::fromStdString(key), QStringLiteral("hata_%1").arg(i + 1));
            QCOMPARE(value["satir"].get<int>(), i);
            std::vector<std::string> keys;
            for (const auto &member : value.items())
                keys.push_back(member.key());
            // Sorting would put "dosya" first, so this order shows that the inner objects keep
            // theirs too.
            QCOMPARE(keys, (std::vector<std::string>{"mesaj", "dosya", "satir"}));
            ++i;
        }
        // Without this an empty grid would pass, as the loop would have nothing to compare.
        QCOMPARE(i, 10);
    }

    void logsOneHataRecord()
    {
        RecordingLog log;
        DiagnosticsMap map;
        // No errors at all still make one record, with an empty object as its grid and not a
        // missing one.
        errorgridlog(map, log);
        QCOMPARE(log.calls, 1);
        QCOMPARE(log.action, QStringLiteral("Hata"));
        QVERIFY(log.filestr.isEmpty());
        QVERIFY(log.fromMainWindow);
        QVERIFY(log.grid && log.grid->is_object() && log.grid->empty());
    }

    // A usage log that fails is reported with its reason and goes no further.
    void loggerFailureStaysHere()
    {
        // Must exist before the failure, so that the failure log is written to a folder of this
        // test.
        const kelva::test::ProgramFolder folder(false);
        kelva::test::CapturedStdout out;
        FailingLog log;
        // The exception must end inside this call; if it came through, the test would fail before
        // the checks below.
        errorgridlog(DiagnosticsMap{}, log);
        QCOMPARE(out.text(), QStringLiteral("usage log: disk full\n"));
        QFile file(kelva::core::failureLogPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("[kelva.run] usage log: disk full\n"));
    }
};

QTEST_GUILESS_MAIN(TestErrorGridLog)
#include "tst_errorgridlog.moc"
