// What a damaged, oversized or hostile settings file leaves behind at start: only what
// the program knows, never the file's own text in the failure log, and, without a whole
// shipped copy, the built-in defaults, which are the shipped file itself.

#include "config/configuration.h"
#include "config/settings.h"
#include "config/startup.h"
#include "configtestutil.h"
#include "core/report.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using kelva::config::Configuration;
using kelva::config::IniDocument;
using kelva::config::Settings;
using kelva::config::SettingsState;
using kelva::test::ProgramFolder;

namespace {

const char kIni[] = "Config/kelva.ini";
const char kDist[] = "Config/kelva.dist.ini";

QByteArray shippedSource()
{
    QFile f(QStringLiteral(KELVA_DATA_SOURCE "/Config/kelva.dist.ini"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The shipped text without the section `name`.
QByteArray without(const QByteArray &shipped, const QString &name)
{
    IniDocument doc = IniDocument::parseUtf8(shipped);
    IniDocument out;
    for (const QString &s : doc.sectionNames()) {
        if (s == name)
            continue;
        out.addSection(s);
        for (const QString &k : doc.section(s)->keys())
            out.section(s)->setRaw(k, doc.section(s)->raw(k));
    }
    return out.toUtf8();
}

// The shipped text with `lines` put right after the line "[Tab]".
QByteArray withInTab(const QByteArray &shipped, const QByteArray &lines)
{
    QByteArray out = shipped;
    out.replace("[Tab]\n", "[Tab]\n" + lines);
    return out;
}

} // namespace

class TestDamagedSettings : public QObject
{
    Q_OBJECT

private slots:
    // Without a whole shipped copy, a damaged file is rebuilt from the built-in defaults:
    // the portal address is there and the run templates capture the run's errors.
    void rebuiltWithoutAWholeShippedCopy_data()
    {
        QTest::addColumn<QByteArray>("dist"); // empty: no shipped copy at all
        const QByteArray shipped = shippedSource();
        QTest::newRow("no shipped copy") << QByteArray();
        QTest::newRow("shipped copy without [Run]") << without(shipped, "Run");
        QTest::newRow("shipped copy without [ServerAddress]") << without(shipped, "ServerAddress");
        QTest::newRow("shipped copy not readable as settings") << QByteArray("[Run\nx");
    }
    void rebuiltWithoutAWholeShippedCopy()
    {
        QFETCH(QByteArray, dist);
        ProgramFolder folder;
        if (dist.isEmpty())
            QVERIFY(QFile::remove(folder.file(kDist)));
        else
            folder.write(kDist, dist);
        folder.write(kIni, "[Tab\n");
        QCOMPARE(kelva::config::mendSettingsFile().state, SettingsState::Rebuilt);
        const Configuration c = Configuration::fromDisk();
        QCOMPARE(c.getServerAddress(),
                 Configuration::setStandard().get("ServerAddress", "server_address"));
        QCOMPARE(c.getRun("xterm"), Configuration::setStandard().get("Run", "xterm"));
        QCOMPARE(folder.read(kIni), shippedSource());
    }

    // A damaged file keeps the learner's values and own keys of the sections the program
    // knows; sections it never reads go. Of a file past the size limit only its first
    // megabyte is read, and only the shipped keys are kept. Either way the next start
    // finds a sound file.
    void salvageKeepsOnlyWhatIsKnown_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("ownKeyKept");
        const QByteArray shipped = shippedSource();
        QByteArray learner = shipped;
        learner.replace("tab = 6\n", "tab = 4\n");
        learner.replace("[Font]\n", "[Font]\nlearner_key = benim\n");
        QTest::newRow("torn, with junk sections")
            << learner + "[cop1]\nx = 1\n[cop2]\ny = 2\n[Tab" << true;
        QByteArray many;
        for (int i = 0; i < 100000; ++i)
            many += "k" + QByteArray::number(i) + " = " + QByteArray::number(i) + "\n";
        QByteArray crowded = learner;
        crowded.replace("tab = 4\n", "tab = 4\n" + many);
        QTest::newRow("100,000 keys in one section") << crowded << false;
        QByteArray junk;
        while (junk.size() < 3 * 1024 * 1024)
            junk += "[s" + QByteArray::number(junk.size())
                    + "]\nk = " + QByteArray::number(junk.size()) + "\n";
        QTest::newRow("3 MB of junk sections after the file") << learner + junk << false;
    }
    void salvageKeepsOnlyWhatIsKnown()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, ownKeyKept);
        ProgramFolder folder;
        folder.write(kIni, file);
        QCOMPARE(kelva::config::mendSettingsFile().state, SettingsState::Rebuilt);
        QCOMPARE(folder.read(kIni + QByteArray(".bad")), file);
        const QByteArray rebuilt = folder.read(kIni);
        QVERIFY(rebuilt.size() < 64 * 1024);
        const Configuration c = Configuration::fromDisk();
        const IniDocument standard = Configuration::setStandard();
        QCOMPARE(c.config.sectionNames(), standard.sectionNames());
        QCOMPARE(c.getTab(), QStringLiteral("4"));
        QCOMPARE(c.config.section("Font")->contains("learner_key"), ownKeyKept);
        QCOMPARE(c.config.section("Tab")->keys(), standard.section("Tab")->keys());
        QCOMPARE(kelva::config::mendSettingsFile().state, SettingsState::Sound);
    }

    // The settings service never takes in a file past the limit, even one that reads.
    void oversizedFileIsNotRead()
    {
        ProgramFolder folder;
        QByteArray many;
        for (int i = 0; i < 100000; ++i)
            many += "k" + QByteArray::number(i) + " = 1\n";
        folder.write(kIni, withInTab(shippedSource(), many));
        QVERIFY_CONFIG_ERROR(Configuration::fromDisk(), Parse);
    }

    // Whatever the settings path leads to, the line for the failure log gives its path and
    // what is wrong with it, never a line of what it holds; the mend itself writes no log.
    void failureLogQuotesNoContent()
    {
        ProgramFolder folder;
        folder.write("elsewhere/passwd", "root:x:0:0:gizli-satir:/root:/bin/bash\n");
        QVERIFY(QFile::remove(folder.file(kIni)));
        QVERIFY(QFile::link(folder.file("elsewhere/passwd"), folder.file(kIni)));
        const kelva::config::SettingsMend mend = kelva::config::mendSettingsFile();
        QCOMPARE(mend.state, SettingsState::Rebuilt);
        const QString &text = mend.report;
        QVERIFY2(text.contains(folder.file(kIni)), qPrintable(text));
        QVERIFY2(!text.contains("gizli-satir") && !text.contains("root:x"), qPrintable(text));
        QVERIFY(!QFile::exists(kelva::core::failureLogPath()));
        // The file the link led to is left alone.
        QCOMPARE(folder.read("elsewhere/passwd"),
                 QByteArray("root:x:0:0:gizli-satir:/root:/bin/bash\n"));
    }
};

QTEST_GUILESS_MAIN(TestDamagedSettings)
#include "tst_damagedsettings.moc"
