#include "config/configuration.h"
#include "config/settings.h"
#include "configtestutil.h"
#include "support/testenv.h"

#include <QSet>

#include <optional>

using kelva::config::Configuration;
using kelva::config::Desktop;
using kelva::config::Settings;
namespace keys = kelva::config::keys;
using kelva::test::ProgramFolder;

Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)
Q_DECLARE_METATYPE(kelva::config::Desktop)
Q_DECLARE_METATYPE(const kelva::config::Key *)

namespace {

const char kIni[] = "Config/kelva.ini";

// A settings file whose [Logging] logging and [Tab] tab hold `stored`; nullopt leaves
// both keys out (the sections stay).
QByteArray fileWith(const std::optional<QByteArray> &stored)
{
    QByteArray text = "[Logging]\n";
    if (stored)
        text += "logging =" + *stored + "\n";
    text += "[Tab]\n";
    if (stored)
        text += "tab =" + *stored + "\n";
    return text;
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    // One rule per type over the texts a file may hold. The file reader strips blanks
    // around a value, so " 5" and "5" arrive alike; the raw texts are given to the
    // number rule directly as well.
    void typedGetters_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("stored");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<std::optional<int>>("whole");
        QTest::addColumn<int>("number");
        const std::optional<int> none;
        QTest::newRow("True") << std::optional<QByteArray>(" True") << true << none << 6;
        QTest::newRow("False") << std::optional<QByteArray>(" False") << false << none << 6;
        QTest::newRow("true") << std::optional<QByteArray>(" true") << false << none << 6;
        QTest::newRow(" 5") << std::optional<QByteArray>("  5") << false << std::optional<int>(5)
                            << 5;
        QTest::newRow("5x") << std::optional<QByteArray>(" 5x") << false << none << 6;
        QTest::newRow("empty") << std::optional<QByteArray>("") << false << none << 6;
        QTest::newRow("1_000") << std::optional<QByteArray>(" 1_000") << false
                               << std::optional<int>(1000) << 1000;
        QTest::newRow("-3") << std::optional<QByteArray>(" -3") << false << std::optional<int>(-3)
                            << -3;
        QTest::newRow("missing key")
            << std::optional<QByteArray>() << true << std::optional<int>(6) << 6;
    }
    void typedGetters()
    {
        QFETCH(std::optional<QByteArray>, stored);
        QFETCH(bool, flag);
        QFETCH(std::optional<int>, whole);
        QFETCH(int, number);
        ProgramFolder folder(false);
        folder.write(kIni, fileWith(stored));
        const Settings s;
        QCOMPARE(s.flag(keys::logging), flag);
        QCOMPARE(s.wholeNumber(keys::tab), whole);
        QCOMPARE(s.number(keys::tab), number);
    }

    void wholeNumberRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("value");
        const std::optional<int> none;
        QTest::newRow(" 5") << " 5" << std::optional<int>(5);
        QTest::newRow("tab and newline") << "\t7\n" << std::optional<int>(7);
        QTest::newRow("+8") << "+8" << std::optional<int>(8);
        QTest::newRow("5x") << "5x" << none;
        QTest::newRow("60s") << "60s" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("blank") << "  " << none;
        QTest::newRow("leading _") << "_5" << none;
        QTest::newRow("trailing _") << "5_" << none;
        QTest::newRow("double _") << "1__0" << none;
        QTest::newRow("decimal point") << "1.0" << none;
        QTest::newRow("too large for int") << "99999999999" << none;
    }
    void wholeNumberRule()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, value);
        QCOMPARE(Settings::parseWholeNumber(text), value);
    }

    // A missing file, a missing section and a key without a default.
    void defaultsAndKeysWithoutOne()
    {
        ProgramFolder folder(false);
        const Settings s;
        QVERIFY(s.flag(keys::autoClose));
        QCOMPARE(s.number(keys::fontSize), 16);
        QCOMPARE(s.desktop(), Desktop::Unknown);
        QCOMPARE(s.wholeNumber(keys::examsRefresh), std::optional<int>());
        QVERIFY_CONFIG_ERROR(s.text(keys::examsRefresh), MissingSection);
        QVERIFY_CONFIG_ERROR(s.number(keys::examsRefresh), MissingSection);
        QVERIFY(!QFile::exists(folder.file(kIni))); // reading writes nothing
        folder.write(kIni, "[DurationExamsRefresh]\nduration_exams_refresh = 60s\n");
        QVERIFY_CONFIG_ERROR(s.number(keys::examsRefresh), NumberFormat);
        QCOMPARE(s.text(keys::examsRefresh), QString("60s"));
    }

    // A key's default is the value the built-in standard settings write for it. (The
    // standard settings also hold keys that have no default of their own, such as the
    // portal's address: those are read from the file or not at all.)
    void defaultsMatchTheStandardFile()
    {
        const kelva::config::IniDocument standard = Configuration::setStandard();
        for (const kelva::config::Key *key : keys::all) {
            if (!key->fallback)
                continue;
            const kelva::config::IniSection *section = standard.section(key->section);
            QVERIFY2(section && section->contains(QString::fromLatin1(key->name).toLower()),
                     key->name);
            QCOMPARE(standard.get(key->section, key->name), QString::fromUtf8(key->fallback));
        }
    }

    // Every key has one answer when the file lacks it, whichever getter asks and whether
    // its section is missing too: its default, or a failure for a key without one.
    void oneAnswerForAMissingKey_data()
    {
        QTest::addColumn<const kelva::config::Key *>("key");
        QTest::addColumn<QByteArray>("file");
        for (const kelva::config::Key *key : keys::all) {
            const QByteArray name = QByteArray(key->section) + " " + key->name;
            QTest::newRow(name + ", no section") << key << QByteArray("[Other]\nk = v\n");
            const QByteArray section = "[" + QByteArray(key->section) + "]\nother_key = x\n";
            QTest::newRow(name + ", no key") << key << section;
        }
    }
    void oneAnswerForAMissingKey()
    {
        QFETCH(const kelva::config::Key *, key);
        QFETCH(QByteArray, file);
        ProgramFolder folder(false);
        folder.write(kIni, file);
        const Settings s;
        if (!key->fallback) {
            QVERIFY(!s.flag(*key));
            QCOMPARE(s.wholeNumber(*key), std::optional<int>());
            QVERIFY_THROWS_CONFIG_ERROR(s.text(*key));
            QVERIFY_THROWS_CONFIG_ERROR(s.number(*key));
            return;
        }
        const QString fallback = QString::fromUtf8(key->fallback);
        QCOMPARE(s.text(*key), fallback);
        QCOMPARE(s.flag(*key), fallback == QLatin1String("True"));
        QCOMPARE(s.wholeNumber(*key), Settings::parseWholeNumber(fallback));
        QCOMPARE(s.number(*key), Settings::parseWholeNumber(fallback).value_or(0));
    }

    // No setting is named twice in the table: two entries for one key could give it two
    // defaults. Keys are case-free, so "examLogging" and "examlogging" are one key.
    void eachSettingNamedOnce()
    {
        QSet<QString> seen;
        for (const kelva::config::Key *key : keys::all) {
            const QString id = QString::fromLatin1(key->section) + QLatin1Char('/')
                               + QString::fromLatin1(key->name).toLower();
            QVERIFY2(!seen.contains(id), qPrintable(id));
            seen.insert(id);
        }
    }

    void desktopLabel_data()
    {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<Desktop>("desktop");
        QTest::newRow("windows") << QByteArray("windows") << Desktop::Windows;
        QTest::newRow("xterm") << QByteArray("xterm") << Desktop::Xterm;
        QTest::newRow("empty") << QByteArray("") << Desktop::Unknown;
        QTest::newRow("Windows") << QByteArray("Windows") << Desktop::Unknown;
    }
    void desktopLabel()
    {
        QFETCH(QByteArray, label);
        QFETCH(Desktop, desktop);
        ProgramFolder folder(false);
        folder.write(kIni, "[System]\nsystem = " + label + "\n");
        QCOMPARE(Settings().desktop(), desktop);
    }

    // Edits by another program reach the service at its next lookup: at once, after the
    // file has aged, in place with the same size, and a broken file keeps the last copy.
    void rereadsAfterChangeOnDisk()
    {
        ProgramFolder folder(false);
        folder.write(kIni, "[Tab]\ntab = 1\n");
        const Settings s;
        QCOMPARE(s.number(keys::tab), 1);
        folder.write(kIni, "[Tab]\ntab = 2\n"); // at once, same size
        QCOMPARE(s.number(keys::tab), 2);

        QTest::qSleep(2100);
        QCOMPARE(s.number(keys::tab), 2);
        {
            QFile f(folder.file(kIni));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(12));
            QCOMPARE(f.write("3"), qint64(1));
        }
        QCOMPARE(s.number(keys::tab), 3);

        folder.write(kIni, "[Tab]\ntab = 4\ntab = 5\n");
        QCOMPARE(s.number(keys::tab), 3);
        folder.write(kIni, "[Tab]\ntab = 6\n");
        QCOMPARE(s.number(keys::tab), 6);
        QFile::remove(folder.file(kIni));
        QCOMPARE(s.number(keys::tab), 6);                                  // the default
        QVERIFY_CONFIG_ERROR(s.text(keys::serverAddress), MissingSection); // nothing kept
    }

    // A write through the service is read back at once and writes the bytes the store's
    // own setter writes; a failed setter leaves the copy as the file is.
    void editWritesThroughTheStore()
    {
        ProgramFolder folder(false);
        const QByteArray before = "[Font]\ncode_font = Consolas\n\n[Tab]\ntab = 6\n";
        folder.write(kIni, before);
        Configuration::fromDisk().setCodeFont("Mono 100%");
        const QByteArray expected = folder.read(kIni);

        folder.write(kIni, before);
        Settings s;
        QCOMPARE(s.text(keys::codeFont), QString("Consolas"));
        s.edit([](Configuration &c) { c.setCodeFont("Mono 100%"); });
        QCOMPARE(s.text(keys::codeFont), QString("Mono 100%"));
        QCOMPARE(folder.read(kIni), expected);

        s.reload();
        QVERIFY_CONFIG_ERROR(s.edit([](Configuration &c) { c.updateConfig("Nope", "k", "v"); }),
                             MissingSection);
        QCOMPARE(s.number(keys::tab), 6);
        QCOMPARE(folder.read(kIni), expected);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
