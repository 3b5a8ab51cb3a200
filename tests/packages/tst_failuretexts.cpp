// Every failure the package manager and the appJar installer can meet is told in Turkish:
// each path is walked with the stand-ins (a scripted interpreter, the local package index)
// and the shown texts are checked word by word. pip's own words reach the learner only as
// the quoted last line of an unknown failure; the rest goes to the failure log.

#include "packagestest.h"

#include "packages/appjarinstaller.h"
#include "packages/pipfailure.h"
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

namespace {

// What pip writes on the paths a school meets, as pip 23 on Debian 12 writes it.
const char *const ExternallyManaged =
    "error: externally-managed-environment\n\n"
    "× This environment is externally managed\n"
    "╰─> To install Python packages system-wide, try apt install\n"
    "    python3-xyz, where xyz is the package you are trying to\n    install.\n\n"
    "note: If you believe this is a mistake, please contact your Python installation or OS "
    "distribution provider. You can override this, at the risk of breaking your Python "
    "installation or OS, by passing --break-system-packages.\n"
    "hint: See PEP 668 for details.\n";
// The list in brackets names versions, so the package exists and only 9.9 is missing. The next
// constant ends in the same "No matching distribution" form but lists "none", and that difference
// separates NoSuchVersion from NoSuchPackage.
const char *const NoVersion =
    "ERROR: Could not find a version that satisfies the requirement fresh==9.9 (from versions: "
    "3.0, 3.1)\nERROR: No matching distribution found for fresh==9.9\n";
const char *const NoPackage =
    "ERROR: Could not find a version that satisfies the requirement fresh==3.1 (from versions: "
    "none)\nERROR: No matching distribution found for fresh==3.1\n";
// Its last two lines are exactly those of NoPackage, so only the retry warning before them tells a
// lost connection from an unknown name.
const char *const NoConnection =
    "WARNING: Retrying (Retry(total=4, connect=None, read=None, redirect=None, status=None)) "
    "after connection broken by 'NewConnectionError('<pip._vendor.urllib3.connection."
    "HTTPConnection object at 0x7f>: Failed to establish a new connection: [Errno 111] "
    "Connection refused')': /simple/fresh/\n"
    "ERROR: Could not find a version that satisfies the requirement fresh==3.1 (from versions: "
    "none)\nERROR: No matching distribution found for fresh==3.1\n";
const char *const NoPermission =
    "ERROR: Could not install packages due to an OSError: [Errno 13] Permission denied: "
    "'/usr/lib/python3/dist-packages/fresh'\nConsider using the `--user` option or check the "
    "permissions.\n";
// Must be read as Other although it shares the "subprocess-exited-with-error" line and the closing
// note with NoBuildTools; neither of those may decide the kind.
const char *const Unknown =
    "  error: subprocess-exited-with-error\n\n  × python setup.py egg_info did not run "
    "successfully.\n\nnote: This error originates from a subprocess, and is likely not a "
    "problem with pip.\n";

// pip found the package but could not fetch the tools its build needs (an index that holds
// the package's source but not setuptools): the missing "versions" are the build's, not the
// package's.
const char *const NoBuildTools =
    "Collecting appJar==0.94.0\n  Downloading http://127.0.0.1:8/packages/appJar-0.94.0.tar.gz "
    "(331 bytes)\n  Installing build dependencies: started\n  Installing build dependencies: "
    "finished with status 'error'\n  error: subprocess-exited-with-error\n\n  × pip subprocess "
    "to install build dependencies did not run successfully.\n  │ exit code: 1\n  ╰─> [4 lines "
    "of output]\n      ERROR: Could not find a version that satisfies the requirement "
    "setuptools>=40.8.0 (from versions: none)\n      ERROR: No matching distribution found for "
    "setuptools>=40.8.0\n      [end of output]\n\n  note: This error originates from a "
    "subprocess, and is likely not a problem with pip.\n";

// A package of the system's own Python seen through Kelva's environment: pip leaves it
// where it is and still ends with code 0.
const char *const OutsideEnvironment =
    "Found existing installation: demo 1.0\n"
    "Not uninstalling demo at /usr/lib/python3/dist-packages, outside environment "
    "/home/ogrenci/.local/share/kelva/python\n"
    "Can't uninstall 'demo'. No files were found to uninstall.\n";

// Handed to each notTurkish call, so that these names do not count as faults in an otherwise
// Turkish sentence.
const QStringList Names{"pip",    "Python", "PyPI",    "Anaconda", "conda",
                        "appJar", "Debian", "tkinter", "python3",  "tk"};

// Must match the shown wording to the letter. If the two drift apart, withoutQuote finds no quote,
// pip's English stays in the text checked for Turkish, and the comparison of the quoted line
// fails.
const QString LastLineMark = QStringLiteral("pip'in son iletisi: ");

// The text with pip's quoted last line taken out; `quoted` receives that line.
QString withoutQuote(const QString &text, QString *quoted)
{
    const int at = text.indexOf(LastLineMark);
    // Without the mark `quoted` is left untouched, so the caller has to pass in an empty string to
    // see "nothing quoted".
    if (at < 0)
        return text;
    *quoted = text.mid(at + LastLineMark.size()).trimmed();
    // Everything after the mark counts as the quote: "A pip'in son iletisi: b" gives back "A " and
    // sets `quoted` to "b". Text placed behind the quote would therefore end up in the comparison
    // with pip's last line.
    return text.left(at);
}

} // namespace

// Walks each failure through three layers: the reading of pip's output, the package manager window
// and the appJar installer. The index server is shared by the whole run, while folder, settings
// and interpreter are made afresh for each data row. A new failure text belongs in all three
// tables where it can occur, as each table checks a different wording or place.
class TestFailureTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init and cleanup around each data row, not just around each test function, so
    // a row may change the interpreter, PATH or timeouts freely.
    void init();
    void cleanup();

    void reasonsReadFromPip_data();
    void reasonsReadFromPip();
    void packageManagerRuns_data();
    void packageManagerRuns();
    void packageManagerRefusalsAndLookups();
    void appJarInstaller_data();
    void appJarInstaller();

private:
    // Holds the files the index serves. It is declared before `index`, so on destruction the
    // server goes first and the folder after it.
    QTemporaryDir work;
    std::unique_ptr<LocalIndex> index;
    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<kelva::test::FixtureSettings> settings;
    std::unique_ptr<FakePip> pip;
    QByteArray oldPath;
    // packageTimeouts() gives access to shared values that a row may shorten; this copy lets
    // cleanup put them back.
    PackageTimeouts savedTimeouts;
};

void TestFailureTexts::initTestCase()
{
    writeDocument(work.path() + "/index", "fresh", R"({"info":{"name":"fresh","version":"3.1"},
        "releases":{"3.0":[],"3.1":[]}})");
    writeDocument(work.path() + "/index", "demo", R"({"info":{"name":"demo","version":"2.0"},
        "releases":{"1.0":[],"2.0":[]}})");
    // A second index root below the first, reached as the server's address plus "/appjar". The
    // installer test uses it and leaves the package manager's documents alone.
    QDir().mkpath(work.path() + "/index/appjar/pypi/appJar");
    QFile version(work.path() + "/index/appjar/pypi/appJar/json");
    QVERIFY(version.open(QIODevice::WriteOnly));
    version.write(R"({"info": {"version": "0.94.0"}})");
    version.close();
    // Both sites answer at their root, but "noversion" has no package document. That keeps "the
    // index answers without a version" apart from "the index cannot be reached", which the
    // installer reports with different texts.
    for (const char *site : {"appjar", "noversion"}) {
        QDir().mkpath(work.path() + "/index/" + site);
        QFile root(work.path() + "/index/" + site + "/index.html");
        QVERIFY(root.open(QIODevice::WriteOnly));
        root.write("index");
    }
    index = std::make_unique<LocalIndex>(work.path() + "/index");
    // A failure here ends the run before the first test, since each row takes its index address
    // from this server.
    QVERIFY(!index->url().isEmpty());
    oldPath = qgetenv("PATH");
    savedTimeouts = packageTimeouts();
}

void TestFailureTexts::init()
{
    // Set before the row builds its window, so that lookups go to the local server and not to the
    // public index.
    qputenv("KELVA_PACKAGE_INDEX", index->url().toUtf8());
    folder = std::make_unique<ProgramFolder>();
    settings = std::make_unique<kelva::test::FixtureSettings>();
    QDir().mkpath(folder->home() + "/fakepip");
    pip = std::make_unique<FakePip>(folder->home() + "/fakepip");
    // Replaces the empty list written by FakePip's constructor. The installed "demo" is what makes
    // the update and removal rows possible.
    pip->setList(R"([{"name":"demo","version":"1.0"}])");
    setSelectedPython(pip->python());
    QDir().mkpath(folder->home() + "/bin");
    // The fixture's own bin comes first, so a script put there, such as the conda one, is found
    // before a system program. The system folders stay because the scripted interpreters need cat
    // and sleep. Whatever else the developer has on PATH is left out.
    qputenv("PATH", (folder->home() + "/bin:/usr/bin:/bin").toUtf8());
}

void TestFailureTexts::cleanup()
{
    // The shared timeouts and the environment are restored before the waits below, because a wait
    // that times out leaves this function at once and would skip anything after it.
    packageTimeouts() = savedTimeouts;
    qputenv("PATH", oldPath);
    qunsetenv("KELVA_PACKAGE_INDEX");
    // The folder holds the interpreter script, so it may go only when no pip run and no opening
    // window is left to use it.
    QTRY_COMPARE_WITH_TIMEOUT(PipRun::running(), 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!PMDialog::isOpening(), 10000);
    pip.reset();
    settings.reset();
    // Last, because the interpreter's files lie in this folder and the settings were made after
    // it.
    folder.reset();
}

void TestFailureTexts::reasonsReadFromPip_data()
{
    QTest::addColumn<QString>("output");
    // The kind travels as an int, so the enum needs no metatype registration to be used as a
    // column.
    QTest::addColumn<int>("kind");
    // Only the end of the expected line, since it is compared with endsWith; an empty value
    // demands that no line at all was found.
    QTest::addColumn<QString>("lastLine");
    QTest::newRow("externally managed") << ExternallyManaged << int(PipFailure::ExternallyManaged)
                                        << "hint: See PEP 668 for details.";
    QTest::newRow("no such version") << NoVersion << int(PipFailure::NoSuchVersion)
                                     << "ERROR: No matching distribution found for fresh==9.9";
    QTest::newRow("no such package") << NoPackage << int(PipFailure::NoSuchPackage)
                                     << "ERROR: No matching distribution found for fresh==3.1";
    // The index could not be reached: pip then also finds no versions.
    QTest::newRow("no connection") << NoConnection << int(PipFailure::NoConnection)
                                   << "ERROR: No matching distribution found for fresh==3.1";
    QTest::newRow("no permission")
        << NoPermission << int(PipFailure::NoPermission) << "permissions.";
    QTest::newRow("unknown") << Unknown << int(PipFailure::Other) << "problem with pip.";
    // Here "from versions: none" speaks of setuptools, not of the requested package. A reader that
    // looked for that phrase first would wrongly answer NoSuchPackage.
    QTest::newRow("build tools missing")
        << NoBuildTools << int(PipFailure::NoBuildTools) << "problem with pip.";
    QTest::newRow("outside the environment")
        << OutsideEnvironment << int(PipFailure::OutsideEnvironment) << "found to uninstall.";
    // Lines of blanks count as empty, so the last line is empty too and not "  ".
    QTest::newRow("nothing written") << "\n  \n" << int(PipFailure::Other) << "";
}

void TestFailureTexts::reasonsReadFromPip()
{
    QFETCH(QString, output);
    QFETCH(int, kind);
    QFETCH(QString, lastLine);
    const PipFailure failure = readPipFailure(output);
    QCOMPARE(int(failure.kind), kind);
    // An empty expectation needs its own branch: endsWith("") is true for every string and would
    // check nothing.
    QVERIFY2(lastLine.isEmpty() ? failure.lastLine.isEmpty() : failure.lastLine.endsWith(lastLine),
             qPrintable(failure.lastLine));
    // The sentence is checked for each kind here, apart from the window and the installer that
    // show it.
    const QStringList faults = notTurkish(failure.sentence(), Names);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(' ')));
}

void TestFailureTexts::packageManagerRuns_data()
{
    QTest::addColumn<QString>("button");    // "install", "update" or "remove"
    QTest::addColumn<QString>("version");   // the version chosen before the run
    // The rows wrap the constants in QByteArray because a bare `const char *` is streamed as a
    // QString, which does not fit this column's type.
    QTest::addColumn<QByteArray>("output"); // what pip writes
    QTest::addColumn<int>("exitCode");      // -1: the interpreter cannot be started; -2: hangs
    QTest::addColumn<QString>("says");      // a phrase of the box below the run's sentence

    QTest::newRow("install, system interpreter")
        << "install"
        << "3.1" << QByteArray(ExternallyManaged) << 1
        << "Ayarlar penceresinden başka bir Python yorumlayıcısı";
    QTest::newRow("install, missing version")
        << "install"
        << "3.1" << QByteArray(NoVersion) << 1 << "seçilen sürümü bulunamadı";
    QTest::newRow("install, missing package")
        << "install"
        << "3.1" << QByteArray(NoPackage) << 1 << "bu adla bir paket bulunamadı";
    QTest::newRow("install, offline") << "install"
                                      << "3.1" << QByteArray(NoConnection) << 1 << "bağlanılamadı";
    QTest::newRow("install, no permission")
        << "install"
        << "3.1" << QByteArray(NoPermission) << 1 << "yazma izniniz yok";
    QTest::newRow("install, unknown")
        << "install"
        << "3.1" << QByteArray(Unknown) << 1 << "pip işlemi bir hatayla sonlandı.";
    QTest::newRow("install, build tools missing")
        << "install"
        << "3.1" << QByteArray(NoBuildTools) << 1 << "kurulması için gereken yardımcı paketler";
    // With nothing written there is no last line, so the general sentence must stand without a
    // quote.
    QTest::newRow("install, silent code 2")
        << "install"
        << "3.1" << QByteArray() << 2 << "pip işlemi bir hatayla sonlandı.";
    QTest::newRow("install, no interpreter")
        << "install"
        << "3.1" << QByteArray() << -1 << "yorumlayıcısı başlatılamadı";
    QTest::newRow("install, pip hangs")
        << "install"
        << "3.1" << QByteArray() << -2 << "belirlenen sürede bitmediği";
    QTest::newRow("install, no release number")
        << "install"
        << "" << QByteArray() << 0 << "Geçerli bir sürüm numarası seçilmedi.";
    QTest::newRow("update, system interpreter")
        << "update"
        << "2.0" << QByteArray(ExternallyManaged) << 1 << "başka bir Python";
    QTest::newRow("update, offline") << "update"
                                     << "2.0" << QByteArray(NoConnection) << 1 << "bağlanılamadı";
    QTest::newRow("removal, no permission")
        << "remove"
        << "" << QByteArray(NoPermission) << 1 << "yazma izniniz yok";
    QTest::newRow("removal, unknown") << "remove"
                                      << "" << QByteArray(Unknown) << 1 << "bir hatayla sonlandı";
    // Exit code 0 with a failure to report: success may not be judged by the code alone, the
    // output has to be read as well.
    QTest::newRow("removal, outside the environment, code 0")
        << "remove"
        << "" << QByteArray(OutsideEnvironment) << 0 << "buradan kaldırılamaz";
}

void TestFailureTexts::packageManagerRuns()
{
    QFETCH(QString, button);
    QFETCH(QString, version);
    QFETCH(QByteArray, output);
    QFETCH(int, exitCode);
    QFETCH(QString, says);

    PMDialog dialog(nullptr, nullptr, *settings, PMDialog::Mode::BuildOnly);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isListed(), 10000);
    dialog.Search_line->setText(button == "install" ? "fresh" : "demo");
    QTest::mouseClick(dialog.Search_button, Qt::LeftButton);
    QVERIFY(answered(dialog));
    QVERIFY(dialog.Download_button->isEnabled());
    // Only an update selects the given version. For an install the column merely says whether the
    // list is kept or emptied: "3.1" leaves the window's own selection, "" clears it. A removal
    // touches nothing.
    if (button == "update")
        dialog.Version_list->setCurrentText(version);
    else if (version.isEmpty() && button == "install")
        dialog.Version_list->clear();

    pip->setRun(output, exitCode < 0 ? 1 : exitCode);
    // Switched after listing and lookup have succeeded, so that the failure falls on the run
    // itself and not on the opening of the window.
    if (exitCode == -1)
        setSelectedPython(folder->home() + "/no-such-python");
    // The script still answers `list` and `-c` at once and hangs on any other call. The 500 ms
    // limit expires long before the 20 seconds of sleep, and `exec` puts sleep in the shell's
    // place, so ending the process leaves no child behind.
    if (exitCode == -2) {
        packageTimeouts().pipMs = 500;
        writeScript(pip->python(), "[ \"$3\" = \"list\" ] && { echo '[]'; exit 0; }\n"
                                   "[ \"$1\" = \"-c\" ] && exit 1\nexec sleep 20\n");
    }
    // Has to stand before the click, as the box may appear while the run is going on and needs
    // someone to answer it.
    BoxScript boxes({"Tamam"}, 15000);
    // One button serves install and removal: after a search for "demo", which is installed,
    // Download_button removes it.
    QTest::mouseClick(button == "update" ? dialog.Update_button : dialog.Download_button,
                      Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isRunning(), 15000);
    // A failure is told once; a second box for the same run would fail here.
    QCOMPARE(boxes.texts.size(), 1);

    const QString first = button == "install" ? "Kurulum yapılırken bir hata oluştu.\n"
                          : button == "update"
                              ? "Güncelleme yapılırken bir hata oluştu.\n"
                              : "Kaldırma işlemi gerçekleştirilirken bir hata oluştu.\n";
    QString quoted;
    // pip's English line is taken out first, otherwise the Turkish check would find fault with
    // each quoted failure.
    const QString told = withoutQuote(boxes.texts.first(), &quoted);
    QVERIFY2(told.startsWith(first) && told.contains(says), qPrintable(boxes.texts.first()));
    const QStringList faults = notTurkish(told, Names);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(' ') + " in: " + told));
    // Only an unknown failure quotes pip, with its own last line.
    const QString lastLine = lastNonEmptyLine(QString::fromUtf8(output));
    // For Unknown the quote must be its "note: This error originates..." line; for NoVersion it
    // must be empty. Rows without output are also read as Other, but their last line is empty, so
    // both sides agree.
    QCOMPARE(quoted, readPipFailure(QString::fromUtf8(output)).kind == PipFailure::Other
                         ? lastLine
                         : QString());
    // The pane says it in Turkish as the box does; pip's own output, the lines it writes
    // on standard error too, goes to the failure log.
    const QString pane = dialog.Description_line->toPlainText();
    // The newline that ends the first sentence is cut off, so the check does not depend on how the
    // pane breaks its lines.
    QVERIFY2(pane.contains(first.trimmed()) && pane.contains(says), qPrintable(pane));
    if (!lastLine.isEmpty() && quoted.isEmpty())
        QVERIFY2(!pane.contains(lastLine), qPrintable(pane));
    // The log is checked only where the interpreter really ran and wrote something; the negative
    // codes never print `output`.
    if (exitCode >= 0 && !output.isEmpty()) {
        QVERIFY(failureLog().contains(lastLine));
    }
}

void TestFailureTexts::packageManagerRefusalsAndLookups()
{
    // Anaconda: the window is refused in Turkish.
    writeScript(folder->home() + "/bin/conda", "echo conda 23.1\n");
    {
        BoxScript boxes({"Tamam"}, 10000);
        // open() settles the conda question in the background, hence the wait for isOpening. The
        // window further down is built directly in BuildOnly mode and comes up although the conda
        // script is still on PATH.
        PMDialog::open(nullptr, nullptr, *settings);
        QTRY_VERIFY_WITH_TIMEOUT(!PMDialog::isOpening(), 10000);
        QCOMPARE(boxes.texts.size(), 1);
        const QStringList faults = notTurkish(boxes.texts.first(), Names);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(' ')));
    }
    // A lookup the index does not answer, or answers with nothing usable.
    PMDialog dialog(nullptr, nullptr, *settings, PMDialog::Mode::BuildOnly);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isListed(), 10000);
    for (const QString name : {"nothing-here", "a/b"}) {
        // A new script for each name, so that the count of boxes starts from zero and each lookup
        // must bring exactly one.
        BoxScript boxes({"Tamam"}, 10000);
        dialog.Search_line->setText(name);
        QTest::mouseClick(dialog.Search_button, Qt::LeftButton);
        QVERIFY(answered(dialog));
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(notTurkish(boxes.texts.first(), Names).isEmpty(), qPrintable(boxes.texts.first()));
    }
    // Nothing listens at this address, so the request fails instead of being answered. baseUrl is
    // a string of its own that does not follow indexBase, so both are changed, with the "/pypi/"
    // part that the index's documents lie under.
    dialog.indexBase = QUrl(closedPort());
    dialog.baseUrl = dialog.indexBase.toString() + "/pypi/";
    BoxScript boxes({"Tamam"}, 10000);
    dialog.Search_line->setText("fresh");
    QTest::mouseClick(dialog.Search_button, Qt::LeftButton);
    QVERIFY(answered(dialog));
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(notTurkish(boxes.texts.first(), Names).isEmpty(), qPrintable(boxes.texts.first()));
    // The instructions, read before anything else.
    QVERIFY(notTurkish(PMDialog::instructions("pypi.org"), Names + QStringList{"pypi", "org"})
                .isEmpty());
}

void TestFailureTexts::appJarInstaller_data()
{
    QTest::addColumn<QString>("base"); // "good", "closed" or "none" (no version)
    QTest::addColumn<QString>("pipStderr");
    QTest::addColumn<int>("pipExit"); // -1: the interpreter cannot be started
    // Exit code of the import check that follows pip; it matters only when pip itself ended with
    // 0.
    QTest::addColumn<int>("importExit");
    QTest::addColumn<QString>("says");

    QTest::newRow("system interpreter")
        << "good" << ExternallyManaged << 1 << 0 << "başka bir Python yorumlayıcısı";
    QTest::newRow("missing version") << "good" << NoVersion << 1 << 0 << "seçilen sürümü";
    QTest::newRow("offline pip") << "good" << NoConnection << 1 << 0 << "bağlanılamadı";
    QTest::newRow("no permission") << "good" << NoPermission << 1 << 0 << "yazma izniniz yok";
    QTest::newRow("unknown") << "good" << Unknown << 1 << 0 << "bir hatayla sonlandı";
    QTest::newRow("build tools missing") << "good" << NoBuildTools << 1 << 0 << "yardımcı paketler";
    QTest::newRow("silent exit 2") << "good"
                                   << "" << 2 << 0 << "bir hatayla sonlandı";
    QTest::newRow("no interpreter") << "good"
                                    << "" << -1 << 0 << "başlatılamadı";
    // pip reports success, yet the package cannot be imported, and the outcome must still be "not
    // installed".
    QTest::newRow("installed, not importable") << "good"
                                               << "" << 0 << 1 << "içe aktaramıyor";
    QTest::newRow("no version answer") << "none"
                                       << "" << 0 << 0 << "sürüm bilgisi";
    // The pip values play no part: with the index closed and no archive at hand, the installer is
    // expected to stop with its offline message.
    QTest::newRow("offline, no archive") << "closed"
                                         << "" << 0 << 0 << "Çevrimdışı kurulum";
}

void TestFailureTexts::appJarInstaller()
{
    QFETCH(QString, base);
    QFETCH(QString, pipStderr);
    QFETCH(int, pipExit);
    QFETCH(int, importExit);
    QFETCH(QString, says);

    QTemporaryDir scratch;
    FakePython python;
    // For -1 the script is still written, with a harmless code, but `exe` is then pointed at a
    // path that does not exist.
    python.pipExit = pipExit < 0 ? 0 : pipExit;
    python.pipStderr = pipStderr;
    python.importExit = importExit;
    python.importStderr = importExit ? "ModuleNotFoundError: No module named 'appJar'" : "";
    QString exe = python.write(scratch.path());
    if (pipExit < 0)
        exe = scratch.path() + "/no-such-python";
    const QString url = base == "closed" ? closedPort()
                        : base == "none" ? index->url() + "/noversion"
                                         : index->url() + "/appjar";
    AppJarInstaller installer({exe, scratch.path() + "/home/", QUrl(url), appJarTimeouts()});
    // The spy and the capture are in place before start(), so neither the signal nor early output
    // is missed.
    QSignalSpy finished(&installer, &AppJarInstaller::finished);
    StdoutCapture out;
    installer.start();
    // wait() only sees a signal sent after it is called, so this relies on start() returning
    // before the installer finishes.
    QVERIFY(finished.wait(20000));
    const QString printed = out.text();

    const InstallOutcome outcome = installer.outcome();
    QVERIFY(!outcome.installed);
    QVERIFY2(outcome.message.contains(says), qPrintable(outcome.message));
    const QStringList faults = notTurkish(outcome.message, Names);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(' ') + " in: " + outcome.message));
    // pip's last line is printed for whoever looks into the program's output.
    const QString lastLine = lastNonEmptyLine(pipStderr);
    // Unlike the package manager's box, the installer's message does not quote pip even for an
    // unknown failure; the line goes to standard output alone. It is looked for in its
    // HTML-escaped form, in case the message carries markup.
    if (!lastLine.isEmpty()) {
        QVERIFY2(printed.contains(lastLine), qPrintable(printed));
        QVERIFY(!outcome.message.contains(lastLine.toHtmlEscaped()));
    }
}

// Builds the application object the widgets need. The class is declared in a source file, so its
// moc output has to be included below.
QTEST_MAIN(TestFailureTexts)
#include "tst_failuretexts.moc"
