// The usage log writes one indented record per key press, and the recent-files store
// rewrites its whole document on every open and save.

#include "core/jsonwriter.h"

#include <QtTest>

using Json = nlohmann::ordered_json;

// Times JSON serialisation alone: the slots build their documents before QBENCHMARK starts and sum
// the output sizes, which keeps the results in use and lets QVERIFY reject empty output.
class BenchJsonWriter : public QObject
{
    Q_OBJECT
private slots:
    void usageRecord()
    {
        const Json record = {{"MachineId", "123456789012"},
                             {"time", "2024-03-05T14:07:09.123"},
                             {"action", "Basılan Tuş: ş"},
                             {"totalchars", 48213},
                             {"totallines", 1200}};
        // QBENCHMARK may repeat its body, so this is a running total, not one record's size.
        std::size_t bytes = 0;
        QBENCHMARK
        {
            bytes += kelva::core::dumpJsonIndented(record).size();
        }
        QVERIFY(bytes > 0);
    }

    void recentsDocument()
    {
        Json files = Json::array();
        for (int k = 0; k < 10; ++k)
            files.push_back(
                {{"filename", "ödev" + std::to_string(k) + ".py"},
                 {"filepath", "/home/öğrenci/Belgeler/ödev" + std::to_string(k) + ".py"},
                 {"opendate", "05/03/2024 14:07:09"}});
        // The outer list holds one pair led by a string, so nlohmann builds an object with the key
        // "files", not a nested array.
        const Json document = {{"files", files}};
        std::size_t bytes = 0;
        QBENCHMARK
        {
            bytes += kelva::core::dumpJsonAscii(document).size();
        }
        QVERIFY(bytes > 0);
    }

    void floats()
    {
        // Mixes short and long fractions: 1/2 is 0.5, while 1/3 needs many digits.
        Json values = Json::array();
        for (int k = 1; k <= 1000; ++k)
            values.push_back(1.0 / k);
        std::size_t bytes = 0;
        QBENCHMARK
        {
            bytes += kelva::core::dumpJson(values).size();
        }
        QVERIFY(bytes > 0);
    }
};

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(BenchJsonWriter)
#include "bench_jsonwriter.moc"
