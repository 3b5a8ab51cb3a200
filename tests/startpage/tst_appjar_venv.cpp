// The whole appJar offer with real pip: a throw-away virtual environment as the selected
// interpreter, a stand-in appJar archive made here, and the local package index.

#include "startpagetest.h"

#include "startpage/appjarinstaller.h"
#include "startpage/loadingmessagebox.h"
#include "startpage/startpage.h"

#include <QTcpServer>
#include <QtTest>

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

private:
    void acceptOfferAndExpectInstalled();
    bool importsAppJar() const;

    QTemporaryDir work;
    QString archive;
    std::unique_ptr<LocalIndex> index;
    std::unique_ptr<QTemporaryDir> venv;
    std::unique_ptr<ProgramFolder> folder;
};

void TestAppJarVenv::initTestCase()
{
    QVERIFY(runIndexTool({"stub-sdist", work.path() + "/dist", "appJar", "0.94.0"}));
    archive = work.path() + "/dist/appJar-0.94.0.tar.gz";
    QVERIFY(runIndexTool({"build", work.path() + "/index", archive}));
    index = std::make_unique<LocalIndex>(work.path() + "/index");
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
    QVERIFY(make.waitForFinished(120000) && make.exitCode() == 0);
    folder = std::make_unique<ProgramFolder>();
    setSelectedPython(venv->path() + "/bin/python");
    QVERIFY(!importsAppJar());
}

void TestAppJarVenv::cleanup()
{
    qunsetenv("KELVA_PACKAGE_INDEX");
    folder.reset();
    venv.reset();
}

bool TestAppJarVenv::importsAppJar() const
{
    QProcess check;
    check.start(venv->path() + "/bin/python", {"-c", "import appJar"});
    return check.waitForFinished(30000) && check.exitStatus() == QProcess::NormalExit
           && check.exitCode() == 0;
}

void TestAppJarVenv::acceptOfferAndExpectInstalled()
{
    FakeHost host;
    BoxScript boxes({QStringLiteral("Evet"), QStringLiteral("Tamam")}, 280000);
    boxes.ignore = [](QWidget *w) { return qobject_cast<LoadingMessageBox *>(w) != nullptr; };
    StartPage page(&host, {QStringLiteral("kelva")});
    QTRY_VERIFY(page.isBuilt());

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
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QString deadIndex = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    qputenv("KELVA_PACKAGE_INDEX", deadIndex.toUtf8());
    folder->write("Data/packages/appJar-0.94.0.tar.gz", [this] {
        QFile file(archive);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }());
    acceptOfferAndExpectInstalled();
}

QTEST_MAIN(TestAppJarVenv)
#include "tst_appjar_venv.moc"
