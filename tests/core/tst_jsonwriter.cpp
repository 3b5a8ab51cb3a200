// The writer is checked byte for byte against /usr/bin/python3's json module: each row
// gives a JSON text that both sides load, and the options both sides dump it with.

#include "core/jsonwriter.h"

#include <QProcess>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using kelva::core::JsonDumpOptions;
using Json = nlohmann::ordered_json;

namespace {

// Loads `input` with json.loads and prints json.dumps(value, **kwargs) as raw UTF-8.
const char *const kDumpScript =
    "import json, sys\n"
    "kwargs = json.loads(sys.argv[1])\n"
    "if kwargs.get('separators') is not None:\n"
    "    kwargs['separators'] = tuple(kwargs['separators'])\n"
    "value = json.loads(sys.stdin.buffer.read().decode('utf-8'))\n"
    "sys.stdout.buffer.write(json.dumps(value, **kwargs).encode('utf-8'))\n";

// Runs Python to its end without an event loop and returns its raw output. A failure to start, a
// crash or a non-zero exit aborts the whole test program, since there is then no reference to
// compare with.
QByteArray runPython(const QStringList &args, const QByteArray &input)
{
    QProcess python;
    python.start("/usr/bin/python3", args);
    if (!python.waitForStarted())
        qFatal("cannot start /usr/bin/python3");
    python.write(input);
    // The scripts read standard input to its end, so without this close Python would wait for
    // more. Data still buffered by write() is sent first.
    python.closeWriteChannel();
    // The wait also moves data through the pipes, so input and output larger than a pipe holds do
    // not block each other.
    python.waitForFinished(30000);
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        qFatal("python3 failed: %s", python.readAllStandardError().constData());
    return python.readAllStandardOutput();
}

// Turns the options into json.dumps keyword arguments, passed to the script as a JSON object in
// its first argument. That object is written by the JSON library's own dump(), so the writer under
// test plays no part in producing the expected text.
QByteArray pythonDumps(const QByteArray &input, const JsonDumpOptions &options)
{
    Json kwargs = {{"ensure_ascii", options.ensureAscii}};
    // An unset indent becomes null, Python's None, meaning everything on one line. Indent 0 is a
    // different case: Python then breaks lines but adds no spaces.
    kwargs["indent"] = options.indent ? Json(*options.indent) : Json();
    // Left out when unset, because Python's default item separator depends on the indent: ", "
    // without one and "," with one. When the item separator is set, the key separator must be set
    // too, as both are dereferenced.
    if (options.itemSeparator)
        kwargs["separators"] = {*options.itemSeparator, *options.keySeparator};
    return runPython({"-c", kDumpScript, QString::fromStdString(kwargs.dump())}, input);
}

// The separators come as a pair: key is read only when item is given, and must then not be null.
JsonDumpOptions makeOptions(bool ensureAscii, std::optional<int> indent = {},
                            const char *item = nullptr, const char *key = nullptr)
{
    JsonDumpOptions options;
    options.ensureAscii = ensureAscii;
    options.indent = indent;
    if (item) {
        options.itemSeparator = item;
        options.keySeparator = key;
    }
    return options;
}

} // namespace

// Lets the options travel through a QTest column; it has to stand outside the unnamed namespace
// and before the data function that uses it.
Q_DECLARE_METATYPE(JsonDumpOptions)

class TestJsonWriter : public QObject
{
    Q_OBJECT
private slots:
    void matchesPython_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<JsonDumpOptions>("options");

        // Inputs are written with ' for " to keep them readable.
        const QList<QPair<const char *, const char *>> inputs = {
            {"scalars", "[null, true, false, 0, -7, 18446744073709551615, -9223372036854775808]"},
            {"floats", "[1.0, -0.0, 0.1, 2.5, 1e-05, 0.0001, 1e15, 1e16, 1.5e16, 123456789.125,"
                       " 5e-324, 1.7976931348623157e308, 3.141592653589793, 1e22, -2.5e-7]"},
            {"escapes", "'q\\' b\\\\ /\\n\\r\\t\\b\\f \\u0000 \\u0001 \\u001f \\u007f end'"},
            {"non-ascii", "['ğüşıöç ĞÜŞİÖÇ', '€', '\\uffff', '😀 x 𝄞', 'é\\u0301']"},
            {"empty containers", "{'files': [], 'o': {}, 'l': [[], {}]}"},
            {"nested", "{'z': 1, 'a': {'b': [1, {'c': null}], 'd': 'e'}, 'm': [true, 2.0]}"},
            {"usage record", "{'MachineId': '123', 'time': '2024-03-05T14:07:09.123',"
                             " 'action': 'Yapıştır: a\\n\\tb', 'totalchars': 3, 'totallines': 1,"
                             " 'file': null, 'hata listesi': {'hata_1': {'mesaj': 'ad',"
                             " 'dosya': '/tmp/ç.py', 'satir': 0}}}"},
            {"recents", "{'files': [{'filename': 'a b.py', 'filepath': '/home/ö/a b.py',"
                        " 'opendate': '05/03/2024 14:07:09'}], 'extra': [1]}"},
        };
        // The last set combines an indent with unusual separators, which shows that given
        // separators replace the defaults even when lines are broken.
        const QList<QPair<const char *, JsonDumpOptions>> optionSets = {
            {"default", makeOptions(true)},
            {"utf8", makeOptions(false)},
            {"indent4 utf8", makeOptions(false, 4)},
            {"indent2 ascii", makeOptions(true, 2)},
            {"indent0", makeOptions(true, 0)},
            {"compact separators", makeOptions(true, {}, ",", ":")},
            {"indent with separators", makeOptions(false, 3, " ;", " = ")},
        };
        // Pairs each of the 8 inputs with each of the 7 option sets, 56 rows named like "floats /
        // indent0". The quote replacement also turns \' into \", which is how the escapes row gets
        // a quote inside its string; an input therefore can't contain a literal apostrophe.
        for (const auto &[inputName, input] : inputs) {
            for (const auto &[optionName, options] : optionSets)
                QTest::addRow("%s / %s", inputName, optionName)
                    << QByteArray(input).replace('\'', '"') << options;
        }
    }

    void matchesPython()
    {
        QFETCH(QByteArray, input);
        QFETCH(JsonDumpOptions, options);
        // ordered_json keeps keys in the order read, as Python's dict does. A sorting type would
        // put "a" before "z" in the nested row and fail.
        const Json value = Json::parse(input.toStdString());
        QCOMPARE(QByteArray::fromStdString(kelva::core::dumpJson(value, options)),
                 pythonDumps(input, options));
    }

    void specialFloatsMatchPython()
    {
        // Built from doubles because NaN and the infinities are not JSON and the C++ parser
        // refuses them, while Python's json.loads accepts those names.
        const Json value = {std::nan(""), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
        QCOMPARE(QByteArray::fromStdString(kelva::core::dumpJson(value)),
                 pythonDumps("[NaN, Infinity, -Infinity]", {}));
    }

    void entryPointsAreTheSharedForms()
    {
        const QByteArray input =
            QByteArray("{'files': [{'filename': 'ş.py', 'n': [1, 2]}]}").replace('\'', '"');
        const Json value = Json::parse(input.toStdString());
        QCOMPARE(QByteArray::fromStdString(kelva::core::dumpJsonAscii(value)),
                 pythonDumps(input, makeOptions(true)));
        QCOMPARE(QByteArray::fromStdString(kelva::core::dumpJsonIndented(value)),
                 pythonDumps(input, makeOptions(false, 4)));
        // {"files": []} is 13 bytes including the space after the colon, so the same text must
        // come back.
        QCOMPARE(kelva::core::dumpJsonAscii(Json::parse("{\"files\": []}")).size(), 13u);
    }

    // Random bit patterns cover the digit generation far better than hand-picked values.
    void floatReprMatchesPython()
    {
        // The fixed seed gives the same values on every run, so an index reported by a failure can
        // be looked up again.
        std::mt19937_64 random(20240305);
        // These sit around the points where Python changes layout: 9999999999999998.0 stays in
        // fixed notation while 1e16 becomes 1e+16, and 0.0001 stays while 1e-5 becomes 1e-05.
        std::vector<double> values = {0.0,
                                      -0.0,
                                      1.0,
                                      0.1,
                                      1e16,
                                      9999999999999998.0,
                                      1e-4,
                                      1e-5,
                                      std::numeric_limits<double>::denorm_min(),
                                      std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::infinity(),
                                      std::nan("")};
        // Each round adds two values to the 12 above. The first takes all 64 bits as a double, so
        // NaNs, infinities and subnormals can occur. The second keeps the top 53 bits, which a
        // double holds exactly, and scales them by a power of two from 2^0 down to 2^-79.
        while (values.size() < 3000) {
            const std::uint64_t bits = random();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            values.push_back(d);
            // Values of ordinary size too, where the fixed-point layouts apply.
            values.push_back(std::ldexp(double(bits >> 11), -int(bits % 80)));
        }
        // Values go to Python as the hex of their bits, 1.0 as 3ff0000000000000, so no decimal
        // conversion can alter them on the way.
        QByteArray hexBits;
        for (double d : values) {
            std::uint64_t bits;
            std::memcpy(&bits, &d, sizeof d);
            hexBits += QByteArray::number(qulonglong(bits), 16) + '\n';
        }
        const QList<QByteArray> expected =
            runPython(
                {"-c",
                 "import struct, sys\n"
                 "for line in sys.stdin.read().split():\n"
                 "    print(repr(struct.unpack('<d', int(line, 16).to_bytes(8, 'little'))[0]))\n"},
                hexBits)
                .split('\n');
        // Each printed line ends in a newline, so the split leaves one empty piece at the end:
        // 3000 values give 3001 pieces. The check also guards the indexing below.
        QCOMPARE(expected.size(), int(values.size()) + 1);
        for (std::size_t k = 0; k < values.size(); ++k) {
            const QByteArray actual =
                QByteArray::fromStdString(kelva::core::pythonFloatRepr(values[k]));
            if (actual != expected[int(k)])
                QFAIL(qPrintable(QString("value %1: %2 instead of %3")
                                     .arg(k)
                                     .arg(QString(actual), QString(expected[int(k)]))));
        }
    }

    void rejectsUnwritableValues_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A continuation byte with no lead byte before it.
        QTest::newRow("stray continuation byte") << QByteArray("a\x80");
        QTest::newRow("invalid lead byte") << QByteArray("\xff");
        // Decodes to "/" (0x2F), but in two bytes where UTF-8 demands the one-byte form.
        QTest::newRow("overlong") << QByteArray("\xc0\xaf");
        // Would decode to U+D800, half of a UTF-16 pair, which UTF-8 may not encode.
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80");
        // Would decode to 0x110000, one past the last code point.
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80");
        // The first two bytes of the three that make up "€".
        QTest::newRow("truncated") << QByteArray("\xe2\x82");
    }

    void rejectsUnwritableValues()
    {
        QFETCH(QByteArray, bytes);
        // Keys and values are tried separately, so that neither can skip the UTF-8 check.
        const Json inKey = {{bytes.toStdString(), 1}};
        const Json inValue = {{"k", bytes.toStdString()}};
        // Both modes must refuse: escaping has to decode the bytes, but raw output could otherwise
        // copy them through unnoticed.
        for (const bool ascii : {true, false}) {
            QVERIFY_EXCEPTION_THROWN(kelva::core::dumpJson(inKey, makeOptions(ascii)),
                                     kelva::core::JsonWriteError);
            QVERIFY_EXCEPTION_THROWN(kelva::core::dumpJson(inValue, makeOptions(ascii)),
                                     kelva::core::JsonWriteError);
        }
    }

    void rejectsBinaryValues()
    {
        // JSON has no binary type, so the writer must throw rather than invent a form for it.
        QVERIFY_EXCEPTION_THROWN(kelva::core::dumpJson(Json::binary({1, 2})),
                                 kelva::core::JsonWriteError);
    }
};

QTEST_GUILESS_MAIN(TestJsonWriter)
#include "tst_jsonwriter.moc"
