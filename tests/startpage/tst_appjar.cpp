// The appJar check before the start page, and the installer's paths against the local
// package index with a stand-in interpreter that records how pip was called.

#include "startpagetest.h"

#include "packages/appjarinstaller.h"
#include "packages/importcheck.h"
#include "packages/loadingmessagebox.h"
#include "packages/packageindex.h"
#include "startpage/startpage.h"
#include "support/fixturesettings.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace kelva::packages;
using namespace kelva::startpage;
using namespace kelva::test;

namespace {

// Stands for an interpreter that runs but lacks the package; the tests pair it with exit code 1.
const char *const NoAppJar = "Traceback (most recent call last):\n  File \"<string>\", line 1\n"
                             "ModuleNotFoundError: No module named 'appJar'\n";

// Creates missing parent folders first, since the index files lie several levels deep. The file is
// closed when the function returns, so a server or script started afterwards reads it whole.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

} // namespace

// The index server lives as long as the class, while scratch folder and timeouts belong to one
// data row. Tests may change the shared appJarTimeouts() and the KELVA_PACKAGE_INDEX variable
// freely, because cleanup() puts both back.
class TestAppJar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void indexBase_data();
    void indexBase();
    void plainVersion_data();
    void plainVersion();

    void check_data();
    void check();
    void acceptedOfferInstallsAndReports();
    void earlyCheckIsHandedOver();

    void installer_data();
    void installer();
    void offlineArchiveGoesToPipLiterally();
    void hangingPipIsCutOff();
    void boxIgnoresEscapeAndClosesWhenDone();
    void boxClosesForAnInstallerDoneBeforeItsLoop();

private:
    AppJarInstaller::Settings settings(const QString &base, const QString &python) const;
    QStringList recordedPipArguments() const;

    // Declared before the server so that it is destroyed after it: members go in reverse order,
    // and the served folder must not vanish first.
    QTemporaryDir indexRoot;
    std::unique_ptr<LocalIndex> index;
    std::unique_ptr<QTemporaryDir> scratch;
    // A copy of the shared values, taken before a test shortens any of them.
    AppJarTimeouts savedTimeouts;
};

void TestAppJar::initTestCase()
{
    // One server, several index bases below it, each answering the version lookup its way.
    const QString root = indexRoot.path();
    // The index.html lets a base answer the first probe, so the installer goes on to the version
    // lookup. A base without a folder, such as "nothere", fails the probe and leads to the offline
    // archive instead.
    writeFile(root + "/good/index.html", "index");
    writeFile(root + "/good/pypi/appJar/json", R"({"info": {"version": "0.94.0"}})");
    writeFile(root + "/notjson/index.html", "index");
    writeFile(root + "/notjson/pypi/appJar/json", "<html>busy</html>");
    writeFile(root + "/noversion/index.html", "index");
    writeFile(root + "/noversion/pypi/appJar/json", R"({"info": {}})");
    // Valid JSON with a version that is no plain version number; the installer has to stop before
    // it builds a pip argument from it.
    writeFile(root + "/badversion/index.html", "index");
    writeFile(root + "/badversion/pypi/appJar/json", R"({"info": {"version": "1.0;touch x"}})");
    // Answers the probe but has no version file, which separates a failed lookup from an
    // unreachable index.
    writeFile(root + "/nojson/index.html", "index");
    index = std::make_unique<LocalIndex>(root);
    // The URL stays empty when the server prints nothing within 10 seconds. Failing here skips the
    // tests that would otherwise fail one by one.
    QVERIFY(!index->url().isEmpty());
}

void TestAppJar::init()
{
    // A new folder for each data row keeps an argv file of an earlier row from passing as a call
    // of this one.
    scratch = std::make_unique<QTemporaryDir>();
    savedTimeouts = appJarTimeouts();
}

void TestAppJar::cleanup()
{
    // Runs after failed tests too, so an early return from a QVERIFY leaves no shortened timeout
    // behind.
    appJarTimeouts() = savedTimeouts;
    qunsetenv("KELVA_PACKAGE_INDEX");
    scratch.reset();
}

// Copies the timeouts at the moment of the call, so a test has to change appJarTimeouts() before
// it calls this. The home folder is never created, hence no offline archive is found there.
AppJarInstaller::Settings TestAppJar::settings(const QString &base, const QString &python) const
{
    return {python, scratch->path() + "/home/", QUrl(base), appJarTimeouts()};
}

QStringList TestAppJar::recordedPipArguments() const
{
    QFile file(scratch->path() + "/argv");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // The script ends every argument with a line break. Without dropping the last one, "-m\npip\n"
    // would split into three entries, the third empty.
    text.chop(1);
    return text.split(QLatin1Char('\n'));
}

// Plain http is accepted for loopback hosts only, https for other hosts too, and an address with
// credentials is refused. Each refused row expects the public index.
void TestAppJar::indexBase_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("base");
    QTest::newRow("unset") << ""
                           << "https://pypi.org";
    // The trailing slash is dropped, so paths such as "/simple/" can be appended without doubling
    // it.
    QTest::newRow("loopback http") << "http://127.0.0.1:8080/"
                                   << "http://127.0.0.1:8080";
    QTest::newRow("localhost") << "http://localhost:9/index"
                               << "http://localhost:9/index";
    QTest::newRow("ipv6 loopback") << "http://[::1]:9"
                                   << "http://[::1]:9";
    QTest::newRow("https mirror") << "https://mirror.okul.example/pypi"
                                  << "https://mirror.okul.example/pypi";
    QTest::newRow("plain http elsewhere") << "http://mirror.okul.example"
                                          << "https://pypi.org";
    // Begins like the loopback address but is a different host; a comparison by prefix would let
    // it through.
    QTest::newRow("lookalike host") << "http://127.0.0.1.example.com"
                                    << "https://pypi.org";
    QTest::newRow("credentials") << "https://u:p@mirror.example"
                                 << "https://pypi.org";
    QTest::newRow("other scheme") << "file:///tmp/index"
                                  << "https://pypi.org";
}

void TestAppJar::indexBase()
{
    QFETCH(QString, setting);
    QFETCH(QString, base);
    // The "unset" row leaves the variable absent instead of setting it to an empty text.
    if (!setting.isEmpty())
        qputenv("KELVA_PACKAGE_INDEX", setting.toUtf8());
    ProgramFolder folder;
    StdoutCapture out;
    const IndexBase index = packageIndexBase(kelva::test::FixtureSettings());
    QCOMPARE(index.url.toString(), base);
    // A refused address falls back to the public index and is handed back for the caller
    // to report; nothing is printed here.
    QCOMPARE(index.refused, base == "https://pypi.org" ? setting : QString());
    QVERIFY(out.text().isEmpty());
}

void TestAppJar::plainVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("plain");
    // Release, pre-release, post-release and development forms all have to pass, since the version
    // is put behind "appJar==" as it stands.
    for (const char *good : {"0.94.0", "1", "2.0rc1", "1.0.post2", "3.1.dev4", "1.2b3.post1"})
        QTest::newRow(good) << good << true;
    // The row ending in a line break matters because $ in a regular expression also matches before
    // a final newline. The "bad " prefix keeps the row name from being empty for the empty
    // version.
    for (const char *bad : {"", "1.0;touch x", "1.0 ", "1.0\n", "v1.0", "1..0", ">=1.0", "1.0,<2"})
        QTest::newRow(qPrintable(QStringLiteral("bad ") + QString::fromUtf8(bad).toHtmlEscaped()))
            << bad << false;
}

void TestAppJar::plainVersion()
{
    QFETCH(QString, version);
    QFETCH(bool, plain);
    QCOMPARE(isPlainVersion(version), plain);
}

void TestAppJar::check_data()
{
    QTest::addColumn<QString>("script"); // body of the interpreter; "" none, "?" a missing path
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("present") << "exit 0" << QStringList{};
    // Output on the error channel does not count against the package when the exit code is 0.
    QTest::newRow("present with a warning")
        << "echo 'SyntaxWarning: invalid escape sequence' >&2; exit 0" << QStringList{};
    QTest::newRow("missing") << QStringLiteral("printf \"%1\" >&2; exit 1").arg(NoAppJar)
                             << QStringList{"offer"};
    // The exit code alone is enough for the offer, even if the interpreter prints nothing.
    QTest::newRow("missing without a word") << "exit 1" << QStringList{"offer"};
    // The failure box says why, never the heading alone.
    const QString unset = QStringLiteral("Bir Hata ile karşılaşıldı\nAyarlarda bir Python "
                                         "yorumlayıcısı seçili değil.");
    // Only the beginning of the text, since the interpreter's path follows the bracket and changes
    // with the scratch folder.
    const QString broken =
        QStringLiteral("Bir Hata ile karşılaşıldı\nSeçili Python yorumlayıcısı (");
    QTest::newRow("no interpreter set") << "" << QStringList{unset};
    QTest::newRow("no such interpreter") << "?" << QStringList{broken};
    // Sleeps far longer than the 1000 ms that check() allows, so the check must end by its
    // timeout.
    QTest::newRow("hangs") << "sleep 30" << QStringList{broken};
}

void TestAppJar::check()
{
    QFETCH(QString, script);
    QFETCH(QStringList, boxes);

    ProgramFolder folder;
    QString python;
    if (script == "?")
        python = scratch->path() + "/no-such-python";
    else if (!script.isEmpty())
        python = writeScript(scratch->path() + "/python", script + "\n");
    // Has to be stored before the page is constructed, because the page starts the check. An empty
    // script leaves the path empty and so means no interpreter chosen.
    setSelectedPython(python);
    appJarTimeouts().checkMs = 1000;

    FakeHost host;
    // The offer is declined so that no installation starts here; a failure box has just its
    // confirming button to press.
    QStringList answers;
    for (const QString &box : boxes)
        answers << (box == "offer" ? QStringLiteral("Hayır") : QStringLiteral("Tamam"));
    BoxScript script_(answers, boxes.isEmpty() ? 200 : 10000);
    QElapsedTimer clock;
    clock.start();
    StartPage page(&host, {QStringLiteral("kelva")});
    // The page is built after the check, which nothing waits for ("hangs" takes 1 s).
    QVERIFY2(clock.elapsed() < 900, qPrintable(QString::number(clock.elapsed())));
    // Asked of the hanging row alone, whose check cannot have ended yet.
    if (script == "sleep 30")
        QVERIFY(!page.isBuilt());
    // Runs the event loop, in which the check ends, the boxes are answered and the page is built.
    // Its default limit of 5 seconds leaves room for the 1 second timeout.
    QTRY_VERIFY(page.isBuilt());

    QVERIFY(clock.elapsed() < 8000);
    QCOMPARE(script_.texts.size(), boxes.size());
    if (!boxes.isEmpty() && boxes.first() == "offer")
        QVERIFY(script_.texts.first().contains(QStringLiteral("appJar paketi bulunmuyor")));
    else if (!boxes.isEmpty())
        QVERIFY2(script_.texts.first().startsWith(boxes.first()),
                 qPrintable(script_.texts.first()));
    QVERIFY(page.isVisible()); // the page follows whatever the check said
}

void TestAppJar::acceptedOfferInstallsAndReports()
{
    // "Evet" on settings without historymenusize; offline and no archive shipped.
    ProgramFolder folder;
    QByteArray ini = folder.read("Config/kelva.ini");
    // replace() does nothing if the line is absent, so the fixture must keep exactly this text for
    // the missing key to be covered.
    ini.replace("historymenusize = 10\n", "");
    folder.write("Config/kelva.ini", ini);
    FakePython python;
    python.importExit = 1;
    python.importStderr = NoAppJar;
    setSelectedPython(python.write(scratch->path()));
    // A refused connection sends the installer to the offline archive, which is absent too; that
    // is the failure the second box reports.
    qputenv("KELVA_PACKAGE_INDEX", closedPort().toUtf8());

    FakeHost host;
    BoxScript boxes({QStringLiteral("Evet"), QStringLiteral("Tamam")});
    // The progress box is a message box as well. Unless passed over, it would use up the "Tamam"
    // meant for the report.
    boxes.ignore = [](QWidget *w) { return qobject_cast<LoadingMessageBox *>(w) != nullptr; };
    StartPage page(&host, {QStringLiteral("kelva")});
    QTRY_VERIFY(page.isBuilt());

    // One box is the offer, the other the report on the installation.
    QCOMPARE(boxes.texts.size(), 2);
    QVERIFY(boxes.texts.at(1).contains(QStringLiteral("appJar paketi kurulamadı")));
    QVERIFY(boxes.texts.at(1).contains(QStringLiteral("Çevrimdışı kurulum dosyası bulunamadı")));
    QVERIFY(recordedPipArguments().isEmpty());
    QVERIFY(page.isVisible());
}

void TestAppJar::earlyCheckIsHandedOver()
{
    ProgramFolder folder;
    const QString marker = scratch->path() + "/started";
    // Appends one line per run, so the marker's content counts how often the interpreter was
    // started.
    const QString python = writeScript(scratch->path() + "/python",
                                       QStringLiteral("echo x >> '%1'\nexit 0\n").arg(marker));
    setSelectedPython(python);
    ImportCheck::beginEarly(python);
    // Asked for the same interpreter, this returns the check already under way; a second start
    // would leave two lines in the marker.
    auto check = ImportCheck::takeStarted(python);
    QTRY_VERIFY(check->finished());
    QCOMPARE(check->outcome().result, ImportOutcome::Present);
    check.reset();
    QFile started(marker);
    QVERIFY(started.open(QIODevice::ReadOnly));
    QCOMPARE(started.readAll(), QByteArray("x\n")); // one run, not a second one

    // A different interpreter chosen meanwhile gets a check of its own.
    ImportCheck::beginEarly(python);
    auto other = ImportCheck::takeStarted(scratch->path() + "/no-such-python");
    QCOMPARE(other->python(), scratch->path() + "/no-such-python");
    QTRY_VERIFY(other->finished());
    // A program that cannot be started counts as a failed check, not as a missing package, so it
    // must not lead to the offer.
    QCOMPARE(other->outcome().result, ImportOutcome::Failed);
}

// Rows where pip runs need a base with a usable version. In the others the installer gives up
// earlier, and the values for pip and the later import have no effect.
void TestAppJar::installer_data()
{
    QTest::addColumn<QString>("base"); // below the local index; "closed" a dead port
    QTest::addColumn<int>("pipExit");
    QTest::addColumn<QString>("pipStderr");
    QTest::addColumn<int>("importExit"); // the check after pip
    QTest::addColumn<bool>("pipRuns");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("says");

    QTest::newRow("online") << "good" << 0 << "" << 0 << true << true << "appJar paketi kuruldu";
    QTest::newRow("pip fails") << "good" << 1
                               << "ERROR: No matching distribution found for appJar==0.94.0" << 0
                               << true << false << "seçilen sürümü bulunamadı";
    QTest::newRow("pip exit 2") << "good" << 2 << "" << 0 << true << false << "kurulamadı";
    QTest::newRow("externally managed") << "good" << 1 << "error: externally-managed-environment"
                                        << 0 << true << false << "başka bir Python yorumlayıcısı";
    // pip's own words are printed, never shown.
    QTest::newRow("pip text stays out")
        << "good" << 1 << "ERROR: <b>bad</b>" << 0 << true << false << "bir hatayla sonlandı";
    // Exit code 0 from pip is not enough: the import is tried afterwards, and its failure over
    // another module has to show in the message.
    QTest::newRow("installed but not importable")
        << "good" << 0 << "" << 1 << true << false << "tkinter";
    QTest::newRow("version answer missing")
        << "nojson" << 0 << "" << 0 << false << false << "sürüm bilgisi";
    QTest::newRow("version answer not JSON")
        << "notjson" << 0 << "" << 0 << false << false << "sürüm bilgisi";
    QTest::newRow("no version") << "noversion" << 0 << "" << 0 << false << false << "sürüm bilgisi";
    QTest::newRow("version is not a number")
        << "badversion" << 0 << "" << 0 << false << false << "sürüm bilgisi";
    // Unlike the "nojson" row, the base itself is missing, so the message is about the offline
    // file and not the version.
    QTest::newRow("probe 404, no archive")
        << "nothere" << 0 << "" << 0 << false << false << "Çevrimdışı kurulum dosyası bulunamadı";
    QTest::newRow("no network, no archive")
        << "closed" << 0 << "" << 0 << false << false << "Çevrimdışı kurulum dosyası bulunamadı";
}

void TestAppJar::installer()
{
    QFETCH(QString, base);
    QFETCH(int, pipExit);
    QFETCH(QString, pipStderr);
    QFETCH(int, importExit);
    QFETCH(bool, pipRuns);
    QFETCH(bool, installed);
    QFETCH(QString, says);

    FakePython python;
    python.pipExit = pipExit;
    python.pipStderr = pipStderr;
    python.importExit = importExit;
    // Names a module other than appJar, as when the package is there but something it imports is
    // not.
    python.importStderr = importExit ? "ModuleNotFoundError: No module named 'tkinter'" : "";
    const QString url = base == "closed" ? closedPort() : index->url() + "/" + base;
    AppJarInstaller installer(settings(url, python.write(scratch->path())));
    // Connected before start(), so that not even an early end can be missed.
    QSignalSpy finished(&installer, &AppJarInstaller::finished);
    installer.start();
    QVERIFY(finished.wait(20000));
    QTest::qWait(50); // a pause: no second end follows
    QCOMPARE(finished.count(), 1);

    QCOMPARE(installer.outcome().installed, installed);
    QVERIFY2(installer.outcome().message.contains(says), qPrintable(installer.outcome().message));
    // The comparison uses the escaped form: "<b>bad</b>" would stand in the message as
    // "&lt;b&gt;bad&lt;/b&gt;".
    if (!pipStderr.isEmpty())
        QVERIFY(!installer.outcome().message.contains(pipStderr.toHtmlEscaped()));
    // The version comes from the index answer and the index address from the same base, so pip
    // gets "appJar==0.94.0" and the address ending in "/good/simple/".
    if (pipRuns)
        QCOMPARE(recordedPipArguments(),
                 (QStringList{"-m", "pip", "install", "appJar==0.94.0",
                              "--disable-pip-version-check", "--index-url", url + "/simple/"}));
    else
        QVERIFY(recordedPipArguments().isEmpty());
}

void TestAppJar::offlineArchiveGoesToPipLiterally()
{
    // A program folder whose name a shell would split and run.
    const QString home = scratch->path() + "/Kelva Editör $(touch pwned); touch pwned2/";
    const QString archive = AppJarInstaller::archivePath(home);
    writeFile(archive, "stand-in archive");
    const QString python = FakePython{}.write(scratch->path());
    AppJarInstaller installer({python, home, QUrl(closedPort()), appJarTimeouts()});
    QSignalSpy finished(&installer, &AppJarInstaller::finished);
    // A shell that ran the folder name would create its files in the working directory, so this is
    // set to the folder searched below.
    QDir::setCurrent(scratch->path());
    installer.start();
    QVERIFY(finished.wait(20000));

    QVERIFY(installer.outcome().installed);
    // The archive path must arrive as a single argument, spaces and dollar sign included; a split
    // path would give more entries.
    QCOMPARE(recordedPipArguments(), (QStringList{"-m", "pip", "install", "--no-index",
                                                  "--disable-pip-version-check", archive}));
    const QStringList stray = QDir(scratch->path()).entryList({"pwned*"});
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(' ')));
}

void TestAppJar::hangingPipIsCutOff()
{
    FakePython python;
    python.pipSleep = 30;
    // Must precede settings(), which copies the value.
    appJarTimeouts().pipMs = 1000;
    AppJarInstaller installer(settings(index->url() + "/good", python.write(scratch->path())));
    QSignalSpy finished(&installer, &AppJarInstaller::finished);
    QElapsedTimer clock;
    clock.start();
    installer.start();
    QVERIFY(finished.wait(15000));
    // Well below the script's 30 seconds, so the end can only come from the timeout.
    QVERIFY(clock.elapsed() < 10000);
    QVERIFY(!installer.outcome().installed);
    QVERIFY(installer.outcome().message.contains(QStringLiteral("zaman aşımı")));
}

void TestAppJar::boxIgnoresEscapeAndClosesWhenDone()
{
    FakePython python;
    python.pipSleep = 30;
    // Long enough for the box to be looked at 300 ms after Escape, while pip is still asleep, and
    // short enough to end the test soon.
    appJarTimeouts().pipMs = 1500;
    AppJarInstaller installer(settings(index->url() + "/good", python.write(scratch->path())));
    LoadingMessageBox box;
    box.setStandardButtons(QMessageBox::NoButton);
    QSignalSpy started(&box, &LoadingMessageBox::started);
    bool openAfterEscape = false;
    // Registered beforehand because execute() blocks until the box closes. Both ways of dismissing
    // it are tried, the key and close().
    kelva::widgets::testing::onNextModal([&](QWidget *modal) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(modal, &press);
        modal->close();
        // Looks again later, so that a delayed closing would show too. The captured locals are
        // still alive then, since execute() waits for the installer.
        QTimer::singleShot(300, [&] { openAfterEscape = box.isVisible(); });
    });
    box.execute(&installer);

    QVERIFY(openAfterEscape);
    QVERIFY(!box.isVisible());
    QCOMPARE(started.count(), 1);
    // The box closes on the installer's end and not on the key, so the installer must be finished
    // once execute() returns.
    QVERIFY(installer.isFinished());
    QVERIFY(box.buttons().isEmpty());
}

void TestAppJar::boxClosesForAnInstallerDoneBeforeItsLoop()
{
    // No script is written at this path and none is needed: with the port closed and no archive,
    // the installer gives up before pip.
    AppJarInstaller installer(settings(closedPort(), scratch->path() + "/python"));
    QSignalSpy finished(&installer, &AppJarInstaller::finished);
    installer.start();
    QVERIFY(finished.wait(10000));

    LoadingMessageBox box;
    box.setStandardButtons(QMessageBox::NoButton);
    QElapsedTimer clock;
    clock.start();
    // Bound to the box, so it cannot fire after the box is gone. If execute() waited for a signal
    // already sent, this would end it with Rejected instead of hanging.
    QTimer::singleShot(5000, &box, [&box] { box.done(QDialog::Rejected); }); // the fallback
    // Accepted says that the wait is over, not that the package was installed; this installation
    // failed.
    QCOMPARE(box.execute(&installer), int(QDialog::Accepted));
    // Earlier than the 5 second fallback, so the box must have closed by itself.
    QVERIFY(clock.elapsed() < 4000);
    QCOMPARE(finished.count(), 1); // not run a second time
}

QTEST_MAIN(TestAppJar)
#include "tst_appjar.moc"
