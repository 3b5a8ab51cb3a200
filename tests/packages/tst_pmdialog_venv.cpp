// Install, update and removal with real pip: a throw-away virtual environment as the
// selected interpreter, or Debian's own interpreter, for which Kelva makes its own
// environment, and the local package index with two releases of a small package.

#include "config/detectos.h"
#include "core/report.h"
#include "packages/loadingmessagebox.h"
#include "packagestest.h"
#include "support/fixturesettings.h"
#include "support/turkishcheck.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

using namespace kelva::packages;
using namespace kelva::test;

// Drives the package dialog through its buttons against real pip and checks each outcome in the
// dialog's widgets and, through installedVersion(), in the interpreter itself. initTestCase()
// builds what the tests share: an index holding kelvademo 1.0 and 2.0 and one virtual environment.
// init() and cleanup() put a new program folder and new settings around each test, and each test
// creates its own dialog. The virtual environment is not rebuilt in between, so a test that
// installs there has to remove the package before it ends. A BoxScript has to exist before the
// click whose boxes it answers.
class TestPMDialogVenv : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void installUpdateAndRemove();
    void failuresOfRealPip_data();
    void failuresOfRealPip();
    void systemInterpreterGetsKelvasOwnEnvironment();
    void systemInterpreterQuestion_data();
    void systemInterpreterQuestion();

private:
    QString installedVersion(const QString &python = QString()) const;
    void runAndAnswer(QPushButton *button, const QString &expectedBox);
    void openAndLookUp();

    // Members are destroyed in reverse order, so this directory goes last, after the index that
    // was given a path inside it.
    QTemporaryDir work;
    std::unique_ptr<LocalIndex> index;
    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<kelva::test::FixtureSettings> settings;
    // The dialog is built on *settings, so it has to go before them; cleanup() keeps the same
    // order by hand.
    std::unique_ptr<PMDialog> dialog;
};

void TestPMDialogVenv::initTestCase()
{
    // Both archives have to exist before the "build" step below, which takes them by file name.
    QVERIFY(runIndexTool({"stub-sdist", work.path() + "/dist", "kelvademo", "1.0"}));
    QVERIFY(runIndexTool({"stub-sdist", work.path() + "/dist", "kelvademo", "2.0"}));
    QVERIFY(
        runIndexTool({"build", work.path() + "/index", work.path() + "/dist/kelvademo-1.0.tar.gz",
                      work.path() + "/dist/kelvademo-2.0.tar.gz"}));
    index = std::make_unique<LocalIndex>(work.path() + "/index");
    QVERIFY(!index->url().isEmpty());
    // The address is known only once the index has been started, and it has to be in the
    // environment before a test creates its dialog.
    qputenv("KELVA_PACKAGE_INDEX", index->url().toUtf8());
    // With this value pip loads no configuration file, so an index or option set on the machine
    // cannot change the runs.
    qputenv("PIP_CONFIG_FILE", "/dev/null");
    qputenv("PIP_NO_CACHE_DIR", "1");

    qputenv("PIP_RETRIES", "1"); // one retry: pip tells a refused connection only when it retries
    qputenv("PIP_TIMEOUT", "5");
    // An inherited value could let pip install into an interpreter that the system manages, and
    // the tests below check that kelvademo never lands there.
    qunsetenv("PIP_BREAK_SYSTEM_PACKAGES");

    QProcess make;
    make.start("/usr/bin/python3", {"-m", "venv", work.path() + "/venv"});
    // The first operand is false when python3 does not start or takes longer than two minutes; the
    // exit code tells whether the environment was really made.
    QVERIFY(make.waitForFinished(120000) && make.exitCode() == 0);
}

void TestPMDialogVenv::cleanupTestCase()
{
    qunsetenv("KELVA_PACKAGE_INDEX");
}

// Each test has its own program folder, HOME and XDG_DATA_HOME.
void TestPMDialogVenv::init()
{
    folder = std::make_unique<ProgramFolder>();
    settings = std::make_unique<kelva::test::FixtureSettings>();
    // Only the starting choice: the two system interpreter tests select another one before they
    // open the dialog.
    setSelectedPython(work.path() + "/venv/bin/python");
}

void TestPMDialogVenv::cleanup()
{
    dialog.reset();
    // A pip process can outlive its dialog for a moment. The settings and the program folder stay
    // until the count is back to zero, so that they are not taken away under a running process.
    QTRY_COMPARE_WITH_TIMEOUT(PipRun::running(), 0, 60000);
    settings.reset();
    folder.reset();
}

// Asks a new interpreter process on each call, so the answer does not depend on what the dialog
// believes. When the package is missing, version() raises, Python exits with 1 and the result is
// empty; with release 1.0 installed the printed "1.0\n" is trimmed to "1.0".
QString TestPMDialogVenv::installedVersion(const QString &python) const
{
    QProcess check;
    check.start(python.isEmpty() ? work.path() + "/venv/bin/python" : python,
                {"-c", "import importlib.metadata as m; print(m.version('kelvademo'))"});
    check.waitForFinished(30000);
    return check.exitCode() == 0 ? QString::fromUtf8(check.readAllStandardOutput()).trimmed()
                                 : QString();
}

// Clicks, lets the run end and requires exactly one box, which is answered with "Tamam".
// expectedBox is only the beginning of the text, because a failure box goes on with the reason
// after its first line.
void TestPMDialogVenv::runAndAnswer(QPushButton *button, const QString &expectedBox)
{
    BoxScript boxes({"Tamam"}, 200000);
    QTest::mouseClick(button, Qt::LeftButton);
    // The run has to be under way as soon as the click returns. Without this check a click on a
    // disabled button would slip through the wait below, where isRunning() would be false from the
    // start.
    QVERIFY(dialog->isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 200000);
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().startsWith(expectedBox), qPrintable(boxes.texts.first()));
}

void TestPMDialogVenv::installUpdateAndRemove()
{
    dialog = std::make_unique<PMDialog>(nullptr, nullptr, *settings, PMDialog::Mode::BuildOnly);
    dialog->show();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isListed(), 60000);
    QVERIFY(!dialog->List_line->findItems("pip", Qt::MatchExactly).isEmpty());
    QVERIFY(!dialog->dPackageDict.value("pip").toString().isEmpty());

    // Typed in mixed case on purpose: the lookup has to find the project that the list later shows
    // as "kelvademo".
    dialog->Search_line->setText("KelvaDemo");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    QCOMPARE(dialog->Download_button->text(), QString("Kur"));
    QCOMPARE(dialog->Version_list->currentText(), QString("2.0"));

    // A release the index does not have: pip's own failure, told in Turkish.
    dialog->Version_list->addItem("9.9");
    // A combo box that is not editable can only select a text it already holds, so the entry is
    // added first.
    dialog->Version_list->setCurrentText("9.9");
    runAndAnswer(dialog->Download_button, "Kurulum yapılırken bir hata oluştu.\n"
                                          "Paketin seçilen sürümü bulunamadı");
    QVERIFY(installedVersion().isEmpty());

    // Looks the package up again after the failed run, so that the install of 1.0 starts from a
    // new answer of the index.
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    dialog->Version_list->setCurrentText("1.0");
    // Created after the failed run, so it holds the signals of this install alone.
    QSignalSpy output(dialog.get(), &PMDialog::outSignal);
    runAndAnswer(dialog->Download_button, "Kurulum Başarı ile Tamamlandı.");
    QCOMPARE(installedVersion(), QString("1.0"));
    // More than one signal shows that the output comes in pieces and not as one block at the end.
    QVERIFY(output.size() > 1);
    // pip's lines reach the pane in Turkish, as they come.
    QVERIFY(std::any_of(output.cbegin(), output.cend(), [](const QList<QVariant> &args) {
        return args.at(0).toString().startsWith("Kuruldu: kelvademo-1.0");
    }));
    // After the run the new package is the current list entry and its page is shown, without
    // another lookup.
    QCOMPARE(dialog->List_line->currentItem()->text(), QString("kelvademo"));
    QVERIFY(dialog->Description_line->toPlainText().contains("İndirilen versiyon : 1.0"));
    QCOMPARE(dialog->Download_button->text(), QString("Kaldır"));

    // Update_button depends on the chosen version against the installed one: 2.0 chosen over 1.0
    // enables it, and once 2.0 is installed the same choice leaves it disabled.
    dialog->Version_list->setCurrentText("2.0");
    QVERIFY(dialog->Update_button->isEnabled());
    runAndAnswer(dialog->Update_button, "Güncelleme Başarı ile Tamamlandı.");
    QCOMPARE(installedVersion(), QString("2.0"));
    QCOMPARE(dialog->dwnVersion, QString("2.0"));
    QVERIFY(!dialog->Update_button->isEnabled());

    // The same button as for the install, now labelled "Kaldır". This removal also leaves the
    // shared environment without kelvademo, which openAndLookUp() needs in order to find "Kur".
    runAndAnswer(dialog->Download_button, "Paket Başarılı Bir Şekilde Kaldırıldı.");
    QVERIFY(installedVersion().isEmpty());
    QVERIFY(dialog->List_line->findItems("kelvademo", Qt::MatchExactly).isEmpty());
    QVERIFY(!dialog->List_line->findItems("pip", Qt::MatchExactly).isEmpty());
    QCOMPARE(dialog->Download_button->text(), QString("Kur"));
    QVERIFY(!dialog->Download_button->isEnabled());
}

void TestPMDialogVenv::failuresOfRealPip_data()
{
    QTest::addColumn<bool>("offline");
    // Has to appear in the box and in the pane, while the text of logHolds may appear only in the
    // failure log.
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("logHolds");
    // (Debian's own interpreter, which refuses installs, now gets Kelva's own environment
    // first: see systemInterpreterQuestion.)
    QTest::newRow("index unreachable") << true << "Paket dizinine bağlanılamadı."
                                       << "No matching distribution";
}

void TestPMDialogVenv::failuresOfRealPip()
{
    QFETCH(bool, offline);
    QFETCH(QString, says);
    QFETCH(QString, logHolds);
    openAndLookUp();
    // Changed only after the lookup, which needs the working index to offer "Kur"; from here on
    // pip meets a port that refuses the connection.
    if (offline)
        dialog->indexBase = QUrl(closedPort());

    // Written out instead of calling runAndAnswer(), because the whole text of the box is examined
    // afterwards.
    BoxScript boxes({"Tamam"}, 200000);
    QTest::mouseClick(dialog->Download_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 200000);
    QCOMPARE(boxes.texts.size(), 1);
    const QString box = boxes.texts.first();
    QVERIFY2(box.startsWith("Kurulum yapılırken bir hata oluştu.\n") && box.contains(says),
             qPrintable(box));
    // "pip" and "Python" are passed as names allowed in a Turkish text; whatever else comes back
    // is printed as the failure.
    const QStringList faults = notTurkish(box, {"pip", "Python"});
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(' ')));
    // The pane says it in Turkish; pip's own words are in the failure log, where the
    // teacher can read them.
    const QString pane = dialog->Description_line->toPlainText();
    QVERIFY2(pane.contains(says) && !pane.contains(logHolds), qPrintable(pane));
    QVERIFY(failureLog().contains(logHolds));
}

// Leaves the dialog with kelvademo shown and ready to install. The interpreter has to be selected
// before the call and must not have the package yet, or the button would not read "Kur".
void TestPMDialogVenv::openAndLookUp()
{
    dialog = std::make_unique<PMDialog>(nullptr, nullptr, *settings, PMDialog::Mode::BuildOnly);
    dialog->show();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isListed(), 60000);
    dialog->Search_line->setText("kelvademo");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    QCOMPARE(dialog->Download_button->text(), QString("Kur"));
}

// Debian's own interpreter refuses installs: after one question Kelva makes its own
// environment of it, chooses it, and the package manager installs, updates and removes
// there; the system's packages stay visible in it.
void TestPMDialogVenv::systemInterpreterGetsKelvasOwnEnvironment()
{
    if (!systemPythonIsManaged())
        QSKIP("the system interpreter is not managed by the system here");
    setSelectedPython(SystemPython);
    const QString own = kelva::config::detectos::ownEnvironmentPython();
    // The expected path lies in the test's own home, so the environment made here goes away with
    // the program folder.
    QCOMPARE(own, folder->home() + "/.local/share/kelva/python/bin/python3");
    openAndLookUp();
    dialog->Version_list->setCurrentText("1.0");
    {
        // "Evet" answers the question and "Tamam" the result. The block ends this script before
        // runAndAnswer() creates its own, so that two scripts never answer the same box.
        BoxScript boxes({"Evet", "Tamam"}, 280000);
        // The progress window is no question: counted as a box, it would use up an answer and
        // raise the number of texts above two. The cast gives null, and so false, for other
        // widgets.
        boxes.ignore = [](QWidget *w) {
            return qobject_cast<kelva::packages::LoadingMessageBox *>(w);
        };
        QTest::mouseClick(dialog->Download_button, Qt::LeftButton);
        // Longer than the other waits, because the run first makes the environment and then
        // installs into it.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 280000);
        QCOMPARE(boxes.texts.size(), 2);
        QVERIFY2(boxes.texts.at(0).contains("kendi Python ortamını"),
                 qPrintable(boxes.texts.at(0)));
        QCOMPARE(boxes.texts.at(1), QString("Kurulum Başarı ile Tamamlandı."));
    }
    QCOMPARE(kelva::test::storedSetting("System", "selected_python_exe"), own);
    QCOMPARE(kelva::test::storedSetting("System", "automatic_selection"), QString("False"));
    // Split at the semicolons, so that the whole path has to match and not just a part of a longer
    // one.
    QVERIFY(
        kelva::test::storedSetting("System", "installed_pythons_exes").split(';').contains(own));
    QCOMPARE(installedVersion(own), QString("1.0"));
    // The install must reach only the new environment; the interpreter it was made from stays as
    // it was.
    QVERIFY(installedVersion(SystemPython).isEmpty());
    // The system's own packages stay usable from the environment.
    QFile config(folder->home() + "/.local/share/kelva/python/pyvenv.cfg");
    QVERIFY(config.open(QIODevice::ReadOnly));
    QVERIFY(config.readAll().contains("include-system-site-packages = true"));
    // sys.prefix names the environment's directory only when Python really runs inside it; the
    // base interpreter would give its own prefix.
    QCOMPARE(askPython(own, "import sys; print(sys.prefix)"),
             folder->home() + "/.local/share/kelva/python");
    const QString pane = dialog->Description_line->toPlainText();
    QVERIFY2(pane.startsWith("KELVADEMO"), qPrintable(pane)); // the page after the run
    QCOMPARE(dialog->Download_button->text(), QString("Kaldır"));

    // The environment is the interpreter now: no more question.
    dialog->Version_list->setCurrentText("2.0");
    // runAndAnswer() accepts a single box, so a repeated question would fail here.
    runAndAnswer(dialog->Update_button, "Güncelleme Başarı ile Tamamlandı.");
    QCOMPARE(installedVersion(own), QString("2.0"));
    runAndAnswer(dialog->Download_button, "Paket Başarılı Bir Şekilde Kaldırıldı.");
    QVERIFY(installedVersion(own).isEmpty());
}

// "Hayır" leaves everything as it was; an environment that cannot be made (no ensurepip,
// as without python3-venv) is told in Turkish and changes no setting.
void TestPMDialogVenv::systemInterpreterQuestion_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("box"); // the box after the question; empty: none
    QTest::newRow("Hayır") << "Hayır"
                           << "";
    QTest::newRow("no ensurepip")
        << "Evet"
        << "Kurulum yapılırken bir hata oluştu.\n"
           "Kelva'nın Python ortamı oluşturulamadı.\n"
           "Bilgisayarda Python'un sanal ortam desteği (python3-venv paketi) eksik.";
}

void TestPMDialogVenv::systemInterpreterQuestion()
{
    QFETCH(QString, answer);
    QFETCH(QString, box);
    if (!systemPythonIsManaged())
        QSKIP("the system interpreter is not managed by the system here");
    // Without ensurepip, as on a machine without python3-venv.
    const QString python =
        box.isEmpty() ? SystemPython : systemPythonWithoutEnsurepip(folder->home() + "/nopip");
    QVERIFY(!python.isEmpty());
    setSelectedPython(python);
    // Taken after the selection above and before the dialog exists, so a later difference can only
    // come from the dialog.
    const QStringList settingsBefore = interpreterSettings();
    openAndLookUp();
    const QString page = dialog->Description_line->toPlainText();
    dialog->Version_list->setCurrentText("1.0");

    // One answer for each expected box: "Hayır" alone gives one, "Evet" with "Tamam" gives two.
    // The size is compared with the number of boxes below.
    QStringList answers{answer};
    if (!box.isEmpty())
        answers << "Tamam";
    BoxScript boxes(answers, 200000);
    boxes.ignore = [](QWidget *w) { return qobject_cast<kelva::packages::LoadingMessageBox *>(w); };
    QTest::mouseClick(dialog->Download_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 200000);
    QCOMPARE(boxes.texts.size(), answers.size());
    QVERIFY(boxes.texts.first().contains("kendi Python ortamını"));
    QCOMPARE(interpreterSettings(), settingsBefore);
    // Holds for both rows: a refusal starts no environment, and a failed attempt leaves no
    // directory behind.
    QVERIFY(!QFileInfo::exists(kelva::config::detectos::ownEnvironmentDir()));
    QVERIFY(installedVersion(SystemPython).isEmpty());
    if (box.isEmpty()) {
        // The page and its buttons as before the click.
        QCOMPARE(dialog->Description_line->toPlainText(), page);
        QVERIFY(dialog->Download_button->isEnabled());
        QVERIFY(dialog->Search_line->isEnabled());
        // The version chosen before the click survives the refusal, so the user can go on from the
        // same page.
        QCOMPARE(dialog->Version_list->currentText(), QString("1.0"));
    } else {
        QVERIFY2(boxes.texts.at(1).startsWith(box), qPrintable(boxes.texts.at(1)));
        QVERIFY(dialog->Description_line->toPlainText().contains(
            "Kelva'nın Python ortamı oluşturulamadı."));
        // The technical cause goes to the log, while the box and the pane carry the Turkish
        // sentence.
        QVERIFY(failureLog().contains("ensurepip"));
    }
}

QTEST_MAIN(TestPMDialogVenv)
#include "tst_pmdialog_venv.moc"
