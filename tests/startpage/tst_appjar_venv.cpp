// The whole appJar offer with real pip: a throw-away virtual environment as the selected
// interpreter, or Debian's own interpreter, for which Kelva makes its own environment; a
// stand-in appJar archive made here, and the local package index.

#include "startpagetest.h"

#include "config/detectos.h"
#include "config/settings.h"
#include "packages/appjarinstaller.h"
#include "packages/loadingmessagebox.h"
#include "startpage/startpage.h"

#include <QTcpServer>
#include <QtTest>

using namespace kelva::packages;
using namespace kelva::startpage;
using namespace kelva::test;

class TestAppJarVenv : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void installsFromTheIndex();
    void installsTheShippedArchiveOffline();
    void systemInterpreterGetsKelvasOwnEnvironment_data();
    void systemInterpreterGetsKelvasOwnEnvironment();

private:
    void acceptOfferAndExpectInstalled();
    bool importsAppJar() const;

    // Declared before index, so it is destroyed after it: the folder the index works from outlives
    // the index.
    QTemporaryDir work;
    QString archive;
    std::unique_ptr<LocalIndex> index;
    std::unique_ptr<QTemporaryDir> venv;
    std::unique_ptr<ProgramFolder> folder;
};

void TestAppJarVenv::initTestCase()
{
    // The order is fixed: "build" takes the archive that "stub-sdist" leaves in dist, and the name
    // on the next line has to match the package name and version given here.
    QVERIFY(runIndexTool({"stub-sdist", work.path() + "/dist", "appJar", "0.94.0"}));
    archive = work.path() + "/dist/appJar-0.94.0.tar.gz";
    QVERIFY(runIndexTool({"build", work.path() + "/index", archive}));
    index = std::make_unique<LocalIndex>(work.path() + "/index");
    // A failure in initTestCase makes Qt Test leave out the test functions, so none of them runs
    // against an index without an address.
    QVERIFY(!index->url().isEmpty());
    // pip sees neither the machine's own settings nor a cache.
    qputenv("PIP_CONFIG_FILE", "/dev/null");
    qputenv("PIP_NO_CACHE_DIR", "1");
}

void TestAppJarVenv::init()
{
    venv = std::make_unique<QTemporaryDir>();
    QProcess make;
    make.start("/usr/bin/python3", {"-m", "venv", venv->path()});
    // Creating an environment also installs pip into it, which takes time, hence the two-minute
    // limit. The exit code is read only after the process has finished.
    QVERIFY(make.waitForFinished(120000) && make.exitCode() == 0);
    folder = std::make_unique<ProgramFolder>();
    setSelectedPython(venv->path() + "/bin/python");
    // The precondition of the install tests: with appJar already there, no offer would come and
    // the later import check would prove nothing.
    QVERIFY(!importsAppJar());
}

void TestAppJarVenv::cleanup()
{
    // The address belongs to one test; left set, it would be inherited by the next.
    qunsetenv("KELVA_PACKAGE_INDEX");
    folder.reset();
    venv.reset();
}

bool TestAppJarVenv::importsAppJar() const
{
    QProcess check;
    // A new process each time, so that a package installed a moment ago is seen. A timeout, a
    // crash and a failed import all give false; exitCode() means something only after a normal
    // exit.
    check.start(venv->path() + "/bin/python", {"-c", "import appJar"});
    return check.waitForFinished(30000) && check.exitStatus() == QProcess::NormalExit
           && check.exitCode() == 0;
}

void TestAppJarVenv::acceptOfferAndExpectInstalled()
{
    FakeHost host;
    // "Evet" accepts the offer and "Tamam" closes the result. The 280 seconds leave room for pip
    // and stay below Qt Test's default limit of 300 seconds for one test function.
    BoxScript boxes({QStringLiteral("Evet"), QStringLiteral("Tamam")}, 280000);
    // The progress box has no buttons and goes away when the installer ends, so the script must
    // neither answer nor count it.
    boxes.ignore = [](QWidget *w) { return qobject_cast<LoadingMessageBox *>(w) != nullptr; };
    StartPage page(&host, {QStringLiteral("kelva")});
    QTRY_VERIFY(page.isBuilt());

    // Checked before the texts are read, since at(0) and at(1) need both entries. Two also means
    // that no unexpected box came up.
    QCOMPARE(boxes.texts.size(), 2);
    QVERIFY(boxes.texts.at(0).contains(QStringLiteral("appJar paketi bulunmuyor")));
    QVERIFY2(boxes.texts.at(1).contains(QStringLiteral("appJar paketi kuruldu")),
             qPrintable(boxes.texts.at(1)));
    QVERIFY(importsAppJar());
    QVERIFY(page.isVisible());
}

void TestAppJarVenv::installsFromTheIndex()
{
    qputenv("KELVA_PACKAGE_INDEX", index->url().toUtf8());
    acceptOfferAndExpectInstalled();
}

void TestAppJarVenv::installsTheShippedArchiveOffline()
{
    // Listening without a port number lets the system pick a free one, and closing leaves an
    // address where nobody answers. The port is read before close(), because afterwards
    // serverPort() returns 0.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString deadIndex = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    qputenv("KELVA_PACKAGE_INDEX", deadIndex.toUtf8());
    // The lambda is called on the spot and yields the archive's bytes. With the index dead, this
    // copy is the package source left to the installer.
    folder->write("Data/packages/appJar-0.94.0.tar.gz", [this] {
        QFile file(archive);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }());
    acceptOfferAndExpectInstalled();
}

// Debian's own interpreter refuses installs: after the offer comes one question; "Evet"
// makes Kelva's own environment of it, chooses it and installs appJar there, and the next
// start offers nothing. "Hayır", or an environment that cannot be made (no ensurepip, as
// without python3-venv), leaves the settings as they were.
void TestAppJarVenv::systemInterpreterGetsKelvasOwnEnvironment_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("ensurepip");
    QTest::addColumn<QString>("told"); // the box after the question; empty: none
    // The told text is compared as a beginning, so a box may go on with details after it.
    QTest::newRow("Evet") << "Evet" << true << "appJar paketi kuruldu.";
    QTest::newRow("Hayır") << "Hayır" << true << "";
    QTest::newRow("no ensurepip") << "Evet" << false
                                  << "Kelva'nın Python ortamı oluşturulamadı.\nBilgisayarda "
                                     "Python'un sanal ortam desteği (python3-venv paketi) eksik.";
}

void TestAppJarVenv::systemInterpreterGetsKelvasOwnEnvironment()
{
    QFETCH(QString, answer);
    QFETCH(bool, ensurepip);
    QFETCH(QString, told);
    if (!systemPythonIsManaged())
        QSKIP("the system interpreter is not managed by the system here");
    // "ok" is printed only when the import succeeds, so any output means that there would be
    // nothing to offer.
    if (!askPython(SystemPython, "import appJar; print('ok')").isEmpty())
        QSKIP("the system interpreter has appJar already");
    // Without ensurepip, as on a machine without python3-venv.
    const QString python =
        ensurepip ? SystemPython : systemPythonWithoutEnsurepip(folder->home() + "/nopip");
    QVERIFY(!python.isEmpty());
    qputenv("KELVA_PACKAGE_INDEX", index->url().toUtf8());
    setSelectedPython(python);
    // Read after the interpreter is selected, so the comparison at the end shows what the page
    // changed and not what the test set up.
    const QStringList settingsBefore = interpreterSettings();
    const QString own = kelva::config::detectos::ownEnvironmentPython();

    // The rows give Evet, Evet, Tamam for a finished install, Evet, Hayır for a refusal, and Evet,
    // Evet, Tamam again when the environment cannot be made.
    QStringList answers{"Evet", answer};
    if (!told.isEmpty())
        answers << "Tamam";
    {
        // The inner block destroys the first page, its host and its box script before the second
        // start below sets up its own.
        FakeHost host;
        BoxScript boxes(answers, 280000);
        boxes.ignore = [](QWidget *w) { return qobject_cast<LoadingMessageBox *>(w) != nullptr; };
        StartPage page(&host, {QStringLiteral("kelva")});
        QTRY_VERIFY_WITH_TIMEOUT(page.isBuilt(), 280000);
        QCOMPARE(boxes.texts.size(), answers.size());
        QVERIFY(boxes.texts.at(0).contains("appJar paketi bulunmuyor"));
        QVERIFY2(boxes.texts.at(1).contains("kendi Python ortamını")
                     && boxes.texts.at(1).contains(kelva::config::detectos::ownEnvironmentDir()),
                 qPrintable(boxes.texts.at(1)));
        if (!told.isEmpty())
            QVERIFY2(boxes.texts.at(2).startsWith(told), qPrintable(boxes.texts.at(2)));
        QVERIFY(page.isVisible());
        if (answer == "Evet" && ensurepip)
            QCOMPARE(host.settings().text(kelva::config::keys::selectedPythonExe), own);
    }

    if (answer == "Evet" && ensurepip) {
        QCOMPARE(kelva::test::storedSetting("System", "selected_python_exe"), own);
        QCOMPARE(kelva::test::storedSetting("System", "automatic_selection"), QString("False"));
        // sys.prefix names the environment the interpreter runs in, so this shows that appJar is
        // found from Kelva's own environment.
        QCOMPARE(askPython(own, "import appJar, sys; print(sys.prefix)"),
                 kelva::config::detectos::ownEnvironmentDir());
        // The next start: the check passes in the environment, nothing is offered.
        FakeHost host;
        // No box is expected. Should one appear, it is refused and its text is reported by the
        // check below.
        BoxScript boxes({"Hayır"}, 5000);
        StartPage page(&host, {QStringLiteral("kelva")});
        QTRY_VERIFY_WITH_TIMEOUT(page.isBuilt(), 30000);
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('|')));
    } else {
        // A refusal and a failed attempt must look the same afterwards: settings untouched and no
        // half-made environment folder.
        QCOMPARE(interpreterSettings(), settingsBefore);
        QVERIFY(!QFileInfo::exists(kelva::config::detectos::ownEnvironmentDir()));
    }
    if (!ensurepip) {
        // The box tells the user which package is missing; the log has to keep the technical
        // cause.
        QVERIFY(failureLog().contains("ensurepip"));
    }
}

QTEST_MAIN(TestAppJarVenv)
#include "tst_appjar_venv.moc"
