// A learner's road on Debian's own python3, which refuses pip installs: the appJar offer
// at start, the question, Kelva's own environment made and appJar installed into it from
// the local package index, and a Run (F12) of a program that imports appJar, which runs
// in that environment through the shipped xterm template.

#include "../startpage/startpagetest.h"

#include "config/configuration.h"
#include "config/detectos.h"
#include "core/tempdir.h"
#include "mainwindow/mainwindow.h"
#include "packages/loadingmessagebox.h"
#include "runtestkit.h"
#include "startpage/startpage.h"
#include "support/fixturesettings.h"

#include <QStandardPaths>
#include <QtTest>

using namespace kelva::test;

class TestOwnPython : public QObject
{
    Q_OBJECT

private slots:
    // A QSKIP here skips the whole class, so the checks come before any package is built.
    void initTestCase()
    {
        if (!systemPythonIsManaged())
            QSKIP("the system interpreter is not managed by the system here");
        // The output is empty when the import fails; with appJar already present there would be
        // nothing to offer.
        if (!askPython(SystemPython, "import appJar; print('ok')").isEmpty())
            QSKIP("the system interpreter has appJar already");
        if (QStandardPaths::findExecutable("xterm").isEmpty())
            QSKIP("no xterm");
        // The source package has to exist first, as the index is built from its archive.
        QVERIFY(runIndexTool({"stub-sdist", m_work.path() + "/dist", "appJar", "0.94.0"}));
        QVERIFY(runIndexTool(
            {"build", m_work.path() + "/index", m_work.path() + "/dist/appJar-0.94.0.tar.gz"}));
        m_index = std::make_unique<LocalIndex>(m_work.path() + "/index");
        QVERIFY(!m_index->url().isEmpty());
        // The environment is inherited by the processes started later. With the null device as its
        // configuration file pip reads no settings of the machine, and without a cache it can't
        // reuse an earlier download.
        qputenv("KELVA_PACKAGE_INDEX", m_index->url().toUtf8());
        qputenv("PIP_CONFIG_FILE", "/dev/null");
        qputenv("PIP_NO_CACHE_DIR", "1");
    }

    void cleanupTestCase() { qunsetenv("KELVA_PACKAGE_INDEX"); }

    void appJarOfferThenRunInOwnEnvironment()
    {
        ProgramFolder folder;
        QVERIFY(kelva::runtest::installErrorTexts(folder.path()));
        kelva::runtest::installFakeChecker(folder.path());
        QTemporaryDir runDir;
        qputenv(kelva::core::kRunDirVariable, runDir.path().toUtf8());
        {
            // The interpreter and terminal are chosen before the settings and the window below are
            // created.
            kelva::config::Configuration c = kelva::config::Configuration::fromDisk();
            c.updateConfig("System", "system", "xterm");
            c.updateConfig("System", "selected_python_exe", SystemPython);
            c.updateConfig("ChatbotStatus", "chatbotStatus", "False");
        }
        const QString ownDir = kelva::config::detectos::ownEnvironmentDir();

        kelva::test::FixtureSettings settings;
        auto window = std::make_unique<kelva::mainwindow::MainWindow>(settings);
        {
            // The answers are given in order: yes to installing, yes to making the environment,
            // then the closing notice. The script stands before the page is created because the
            // page's start brings up the boxes.
            BoxScript boxes({"Evet", "Evet", "Tamam"}, 280000);
            // The loading box is no question; left in, it would count among the three texts
            // checked below.
            boxes.ignore = [](QWidget *w) {
                return qobject_cast<kelva::packages::LoadingMessageBox *>(w) != nullptr;
            };
            kelva::startpage::StartPage page(&window->startPageHost(), {QStringLiteral("kelva")});
            QTRY_VERIFY_WITH_TIMEOUT(page.isBuilt(), 280000);
            QCOMPARE(boxes.texts.size(), 3);
            QVERIFY(boxes.texts.at(0).contains("appJar paketi bulunmuyor"));
            QVERIFY(boxes.texts.at(1).contains("kendi Python ortamını"));
            QCOMPARE(boxes.texts.at(2), QString("appJar paketi kuruldu."));
        }

        QTemporaryDir work;
        const QString out = work.filePath("prefix.txt");
        const QString program = work.filePath("gorsel.py");
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The prefix is written only after the import succeeds, so the output file proves both
        // that appJar was found and which environment ran the program.
        file.write(QStringLiteral("import sys\nimport appJar\nopen(%1, 'w').write(sys.prefix)\n")
                       .arg("'" + out + "'")
                       .toUtf8());
        // Closing flushes the program to disk before the window opens it.
        file.close();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QVERIFY(window->openFile(program));
        QTest::keyClick(window.get(), Qt::Key_F12);
        // Waits for content, not mere existence, since Python creates the file empty before the
        // text reaches it.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(out).size() > 0, 60000);
        QFile written(out);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), ownDir);
        // The window goes while its run directory and the variable naming it still exist.
        window.reset();
        qunsetenv(kelva::core::kRunDirVariable);
    }

private:
    // Declared before m_index and so destroyed after it: the index's files outlast the object
    // created on them.
    QTemporaryDir m_work;
    std::unique_ptr<LocalIndex> m_index;
};

QTEST_MAIN(TestOwnPython)
#include "tst_ownpython_display.moc"
