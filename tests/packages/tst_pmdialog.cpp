// The package manager window against a stand-in pip and the local package index.

#include "packagestest.h"
#include "support/fixturesettings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace kelva::packages;
using namespace kelva::test;
using Mode = PMDialog::Mode;

// Drives the package window with clicks and key presses while a local index answers its lookups
// and a scripted pip stands in for the interpreter. The index is started once, whereas init()
// gives each test a new home folder, settings and pip. A typical test opens the window with
// openDialog(), searches, waits with answered(), then reads the widgets, dPackageDict and the
// arguments pip received. PATH, the index variable and packageTimeouts() belong to the whole
// process, so a value changed in one test reaches the next unless it is set again. cleanup() waits
// for pip runs to end before it removes the folder they use.
class TestPMDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithItsFormAndFillsTheList();
    void anacondaRefusesTheWindow_data();
    void anacondaRefusesTheWindow();
    void lookupOfAPackageNotInstalled();
    void lookupOfAnInstalledPackage();
    void pipSpellingOfAnInstalledName();
    void lookupUnderTheNormalisedName_data();
    void lookupUnderTheNormalisedName();
    void failedLookupKeepsThePage();
    void blankSearchAsksNothing();
    void installAsksForTheShownPackage();
    void installFailures_data();
    void installFailures();
    void refusedVersionNeverReachesPip();
    void removalAndItsButtonReset();
    void runOutlivesItsWindow();
    void installUnderAnotherSpelling();
    void interpreterThatCannotStart();
    void lookupAnswersLater();
    void slowLookupIsDropped_data();
    void slowLookupIsDropped();
    void runDropsTheLookupUnderWay();
    void lookupGivesUpAtItsBound();

private:
    std::unique_ptr<PMDialog> openDialog();

    // Holds the index's documents for the whole run. It is declared before index, so at
    // destruction the index goes first and its folder after it.
    QTemporaryDir work;
    std::unique_ptr<LocalIndex> index;
    // Made anew by init() for each test. The scripted pip lives inside this folder, so the folder
    // has to be the last of the three to go.
    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<kelva::test::FixtureSettings> settings;
    std::unique_ptr<FakePip> pip;
    QByteArray oldPath;
};

namespace {

// The rows are out of order and one has a capital, so that sorting and lower-casing show. demo is
// installed at 1.10, which is not its newest release; six has no document in the index, and
// six-extra begins with the same letters; typing_extensions has an underscore where the index has
// a hyphen.
const QByteArray Installed = R"([{"name":"Zeta","version":"1.0"},{"name":"six","version":"1.16.0"},
    {"name":"six-extra","version":"0.1"},{"name":"9lives","version":"2"},
    {"name":"typing_extensions","version":"4.0"},{"name":"demo","version":"1.10"}])";

// The releases are deliberately unsorted, and the null summary and the Turkish letter in the
// author check how the page is written.
const QByteArray Demo = R"({"info":{"name":"demo","version":"2.0rc1","summary":null,
    "author":"Ayşe","home_page":"https://example.org","requires_dist":["numpy>=1.20","six"]},
    "releases":{"1.9":[],"2.0":[],"1.10":[],"2.0rc1":[],"1.10.1":[]}})";

// How late the index answers for "slow".
constexpr int SlowSeconds = 1;

// Copies the row texts in display order, so a comparison checks the sorting as well as the
// content.
QStringList rows(const PMDialog &dialog)
{
    QStringList out;
    for (int i = 0; i < dialog.List_line->count(); ++i)
        out << dialog.List_line->item(i)->text();
    return out;
}

QStringList versions(const PMDialog &dialog)
{
    QStringList out;
    for (int i = 0; i < dialog.Version_list->count(); ++i)
        out << dialog.Version_list->itemText(i);
    return out;
}

} // namespace

void TestPMDialog::initTestCase()
{
    writeDocument(work.path() + "/index", "demo", Demo);
    // Fresh is the package that is not installed. Its name has a capital while its address does
    // not, and several of its fields are null.
    writeDocument(work.path() + "/index", "fresh", R"({"info":{"name":"Fresh","version":"3.1",
        "summary":"<b>bold</b> summary","author":null,"home_page":null,"requires_dist":null},
        "releases":{"3.0":[],"3.1":[]}})");
    // In contrast to the nulls above, the fields here are empty texts and requires_dist is an
    // empty list, which the page has to show as [].
    writeDocument(work.path() + "/index", "typing-extensions",
                  R"({"info":{"name":"typing_extensions",
        "version":"4.1","summary":"","author":"","home_page":"","requires_dist":[]},
        "releases":{"4.0":[],"4.1":[]}})");
    // The index has this document, so the lookup fails at parsing and not because nothing was
    // found.
    writeDocument(work.path() + "/index", "broken", "{not json");
    // Answered a second late.
    writeDocument(work.path() + "/index", "slow", R"({"info":{"name":"slow","version":"1.0"},
        "releases":{"1.0":[]}})");
    // A file named json.delay beside a document holds the number of seconds the index waits before
    // it sends that document.
    QFile delay(work.path() + "/index/pypi/slow/json.delay");
    QVERIFY(delay.open(QIODevice::WriteOnly));
    delay.write(QByteArray::number(SlowSeconds));
    delay.close();
    // Answered long after any lookup's bound in these tests.
    writeDocument(work.path() + "/index", "silent", R"({"info":{"name":"silent"},"releases":{}})");
    QFile silent(work.path() + "/index/pypi/silent/json.delay");
    QVERIFY(silent.open(QIODevice::WriteOnly));
    silent.write("30");
    index = std::make_unique<LocalIndex>(work.path() + "/index");
    // When initTestCase() fails, QtTest runs none of the tests, so an index that did not start is
    // reported once.
    QVERIFY(!index->url().isEmpty());
    oldPath = qgetenv("PATH");
    // Five seconds leaves room for the slow document's one second and stays well below the silent
    // one's thirty.
    packageTimeouts().lookupMs = 5000;
}

// Runs before each test and each data row. The index variable, the selected interpreter and PATH
// all have to be in place before a window opens, because opening one already makes it read the
// package list.
void TestPMDialog::init()
{
    qputenv("KELVA_PACKAGE_INDEX", index->url().toUtf8());
    folder = std::make_unique<ProgramFolder>();
    settings = std::make_unique<kelva::test::FixtureSettings>();
    QDir().mkpath(folder->home() + "/fakepip");
    pip = std::make_unique<FakePip>(folder->home() + "/fakepip");
    pip->setList(Installed);
    setSelectedPython(pip->python());
    // No conda on the search path unless a test puts one there.
    QDir().mkpath(folder->home() + "/bin");
    // The test's own bin folder comes first, so a conda script put there is the one found. The
    // system folders stay because the scripts need programs such as sleep.
    qputenv("PATH", (folder->home() + "/bin:/usr/bin:/bin").toUtf8());
}

void TestPMDialog::cleanup()
{
    qputenv("PATH", oldPath);
    qunsetenv("KELVA_PACKAGE_INDEX");
    // A pip may still be running after its window has gone, as in runOutlivesItsWindow(). Its
    // script and output are in the folder removed below, so the removal waits for it.
    QTRY_COMPARE_WITH_TIMEOUT(PipRun::running(), 0, 10000);
    pip.reset();
    settings.reset();
    folder.reset();
}

std::unique_ptr<PMDialog> TestPMDialog::openDialog()
{
    // With BuildOnly the constructor returns with the window built, which lets a test drive it
    // step by step. Without that mode it returns once the window is closed, as the next test
    // shows.
    auto dialog = std::make_unique<PMDialog>(nullptr, nullptr, *settings, Mode::BuildOnly);
    dialog->show();
    // A timeout gives a warning and no failure, so the test goes on and its own checks report what
    // is missing.
    if (!QTest::qWaitFor([&] { return dialog->isListed(); }, 10000))
        qWarning("the package list was not read");
    return dialog;
}

void TestPMDialog::opensWithItsFormAndFillsTheList()
{
    // The real opening: the constructor returns once the window is closed.
    QSize size;
    Qt::WindowFlags flags;
    QStringList listed;
    // Starts as true, the opposite of what is expected, so the check after the constructor fails
    // if the callback did not run.
    bool downloadEnabled = true;
    // This has to be registered before the constructor below, which does not return while the
    // window is open. A QVERIFY inside it leaves the lambda and not the test, which is why values
    // are copied out and compared afterwards.
    kelva::widgets::testing::onNextModal([&](QWidget *window) {
        auto *dialog = qobject_cast<PMDialog *>(window);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitFor([&] { return dialog->isListed(); }, 10000));
        size = dialog->size();
        flags = dialog->windowFlags();
        listed = rows(*dialog);
        downloadEnabled = dialog->Download_button->isEnabled();
        QCOMPARE(dialog->Download_button->text(), QString("Kur"));
        QVERIFY(dialog->Update_button->isHidden() && !dialog->Update_button->isEnabled());
        QCOMPARE(dialog->Version_list->count(), 0);
        QVERIFY(dialog->Description_line->toPlainText().startsWith(
            "Paketler 127.0.0.1 sitesinden indirilmektedir. "));
        // One map holds both the versions, under lower-cased package names, and the window's own
        // entries such as isInstalled.
        QCOMPARE(dialog->dPackageDict.value("zeta").toString(), QString("1.0"));
        QCOMPARE(dialog->dPackageDict.value("isInstalled").toBool(), true);
        // Closing the window ends the modal loop, and that lets the constructor return.
        dialog->reject();
    });
    PMDialog dialog(nullptr, nullptr, *settings);
    QCOMPARE(size, QSize(620, 393));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
    QVERIFY(!downloadEnabled);
    // Lower case, sorted by character code.
    QCOMPARE(listed,
             (QStringList{"9lives", "demo", "six", "six-extra", "typing_extensions", "zeta"}));
}

void TestPMDialog::anacondaRefusesTheWindow_data()
{
    QTest::addColumn<QString>("conda"); // the body of a conda script, empty for none
    QTest::addColumn<bool>("refused");
    QTest::newRow("no conda") << "" << false;
    QTest::newRow("conda answers") << "echo conda 23.1; exit 0" << true;
    QTest::newRow("conda fails") << "exit 2" << false;
    // Thirty seconds against the one-second limit set below: a conda that does not answer in time
    // counts as no conda.
    QTest::newRow("conda hangs") << "sleep 30" << false;
}

void TestPMDialog::anacondaRefusesTheWindow()
{
    QFETCH(QString, conda);
    QFETCH(bool, refused);
    // exec turns the shell itself into the sleep of the hanging row, so stopping the script stops
    // the sleep too and leaves no child behind.
    if (!conda.isEmpty())
        writeScript(folder->home() + "/bin/conda", "exec " + conda + "\n");
    packageTimeouts().condaMs = 1000;
    BoxScript boxes({"Tamam"}, refused ? 10000 : 1500);
    bool windowOpened = false;
    // The callback is registered just for the rows that expect a window, and it closes the window
    // at once so that its modal loop ends.
    if (!refused) {
        kelva::widgets::testing::onNextModal([&](QWidget *window) {
            windowOpened = qobject_cast<PMDialog *>(window) != nullptr;
            window->close();
        });
    }
    // The command returns at once; the check's answer decides later.
    QElapsedTimer clock;
    clock.start();
    PMDialog::open(nullptr, nullptr, *settings);
    // A check that blocked would take the full 1000 ms in the row where conda hangs, so 500 ms
    // tells the two apart.
    QVERIFY(clock.elapsed() < 500);
    QVERIFY(PMDialog::isOpening());
    PMDialog::open(nullptr, nullptr, *settings); // a second press meanwhile is ignored
    QTRY_VERIFY_WITH_TIMEOUT(!PMDialog::isOpening(), 10000);
    // This is read as soon as isOpening() turns false, so the window must already have appeared by
    // then.
    QCOMPARE(windowOpened, !refused);
    if (refused) {
        // One box although open() was called twice: the second press started no check of its own.
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts.first().contains("Anaconda dağıtımından"));
    }
}

void TestPMDialog::lookupOfAPackageNotInstalled()
{
    auto dialog = openDialog();
    // The spaces and the capital are there to be removed: the addresses checked below contain
    // plain "fresh".
    dialog->Search_line->setText("  Fresh ");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));

    QCOMPARE(dialog->dPackageDict.value("Json page").toString(), index->url() + "/pypi/fresh/json");
    QCOMPARE(dialog->dPackageDict.value("PyPI page").toString(), index->url() + "/project/fresh/");
    QCOMPARE(versions(*dialog), (QStringList{"3.1", "3.0"}));
    // Nothing is installed, so the newest release is preselected. For an installed package the
    // installed version is chosen instead.
    QCOMPARE(dialog->Version_list->currentIndex(), 0);
    QCOMPARE(dialog->Download_button->text(), QString("Kur"));
    QVERIFY(dialog->Download_button->isEnabled());
    QVERIFY(dialog->Update_button->isHidden() && !dialog->Update_button->isEnabled());
    // The package has no row in the list, so no row may look like the subject of the page.
    QVERIFY(dialog->List_line->selectedItems().isEmpty());
    // Nulls become empty texts; the summary's markup stays text.
    QCOMPARE(dialog->Description_line->toPlainText(),
             "FRESH\n\n\nGüncel versiyon : 3.1 \nAçıklama :<b>bold</b> summary \n"
             "Anasayfa :   \nPyPI sayfası :"
                 + index->url()
                 + "/project/fresh/ \nYazar :  \n"
                   "Gerekli olanlar : ");
}

void TestPMDialog::lookupOfAnInstalledPackage()
{
    auto dialog = openDialog();
    dialog->Search_line->setText("DEMO");
    // Return in the search line has to start the same lookup as the button.
    QTest::keyClick(dialog->Search_line, Qt::Key_Return);
    QVERIFY(answered(*dialog));

    QCOMPARE(versions(*dialog), (QStringList{"2.0rc1", "2.0", "1.10.1", "1.10", "1.9"}));
    // The installed 1.10 is selected although it is fourth in the list. The update button compares
    // the selected version with it.
    QCOMPARE(dialog->Version_list->currentText(), QString("1.10"));
    QCOMPARE(dialog->dwnVersion, QString("1.10"));
    QCOMPARE(dialog->Download_button->text(), QString("Kaldır"));
    QVERIFY(dialog->btnIsUninstall);
    QVERIFY(!dialog->Update_button->isHidden());
    // Shown because the package is installed, disabled because the selected version is the
    // installed one.
    QVERIFY(!dialog->Update_button->isEnabled());
    QCOMPARE(dialog->List_line->currentItem()->text(), QString("demo"));
    const QString page = dialog->Description_line->toPlainText();
    QVERIFY2(
        page.startsWith("DEMO\n\n\nİndirilen versiyon : 1.10\n\n\nGüncel versiyon : 2.0rc1 \n"),
        qPrintable(page));
    QVERIFY(page.contains("\nYazar : Ayşe \n"));
    // The requirements are written as a Python list, single quotes included.
    QVERIFY(page.endsWith("Gerekli olanlar : ['numpy>=1.20', 'six']"));

    // Another version offers the update; the installed one withdraws it.
    dialog->Version_list->setCurrentText("2.0");
    QVERIFY(dialog->Update_button->isEnabled());
    dialog->Version_list->setCurrentText("1.10");
    QVERIFY(!dialog->Update_button->isEnabled());

    // A click on a row looks the row's package up as installed.
    dialog->Search_line->clear();
    // An exact match is needed, since six-extra also contains "six".
    QListWidgetItem *six = dialog->List_line->findItems("six", Qt::MatchExactly).first();
    dialog->List_line->setCurrentItem(six);
    BoxScript boxes({"Tamam"}, 10000);
    // A list receives mouse events through its viewport, so the click goes there, in the
    // viewport's coordinates.
    QTest::mouseClick(dialog->List_line->viewport(), Qt::LeftButton, {},
                      dialog->List_line->visualItemRect(six).center());
    QVERIFY(answered(*dialog));
    QCOMPARE(boxes.texts, QStringList{"Paket Bulunamadı!"}); // the index has no "six"
    // The lookup failed, yet the row clicked is an installed package, so the button stays visible.
    QVERIFY(!dialog->Update_button->isHidden());
    // The address is stored when the question is sent and not when it is answered, so it names six
    // even though the index had nothing.
    QCOMPARE(dialog->dPackageDict.value("Json page").toString(), index->url() + "/pypi/six/json");
}

void TestPMDialog::pipSpellingOfAnInstalledName()
{
    // pip lists "typing_extensions"; the index and the learner write "typing-extensions".
    auto dialog = openDialog();
    dialog->Search_line->setText("typing-extensions");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    QCOMPARE(dialog->Download_button->text(), QString("Kaldır"));
    // The installed version is found although the typed name has a hyphen and pip's has an
    // underscore; the current row keeps pip's spelling.
    QCOMPARE(dialog->dwnVersion, QString("4.0"));
    QCOMPARE(dialog->List_line->currentItem()->text(), QString("typing_extensions"));
    // An empty requirements list is shown as []. A null one, as in lookupOfAPackageNotInstalled(),
    // leaves the place blank.
    QVERIFY(dialog->Description_line->toPlainText().endsWith("Gerekli olanlar : []"));
}

// The index is asked under the normalised name whatever the learner typed or pip listed;
// the index here has the document under "typing-extensions" only.
void TestPMDialog::lookupUnderTheNormalisedName_data()
{
    QTest::addColumn<QString>("search"); // empty: a click on pip's row "typing_extensions"
    QTest::newRow("capitals and underscore") << "Typing_Extensions";
    // A run of separators becomes one hyphen: typing..extensions is asked for as
    // typing-extensions.
    QTest::newRow("a run of dots") << "typing..extensions";
    QTest::newRow("pip's row") << "";
}

void TestPMDialog::lookupUnderTheNormalisedName()
{
    QFETCH(QString, search);
    auto dialog = openDialog();
    if (search.isEmpty()) {
        QListWidgetItem *row =
            dialog->List_line->findItems("typing_extensions", Qt::MatchExactly).first();
        dialog->List_line->setCurrentItem(row);
        QTest::mouseClick(dialog->List_line->viewport(), Qt::LeftButton, {},
                          dialog->List_line->visualItemRect(row).center());
    } else {
        dialog->Search_line->setText(search);
        QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    }
    QVERIFY(answered(*dialog));
    // Both addresses use the normalised name, while the installed version still comes from the row
    // in pip's spelling.
    QCOMPARE(dialog->dPackageDict.value("Json page").toString(),
             index->url() + "/pypi/typing-extensions/json");
    QCOMPARE(dialog->dPackageDict.value("PyPI page").toString(),
             index->url() + "/project/typing-extensions/");
    QCOMPARE(dialog->Download_button->text(), QString("Kaldır"));
    QCOMPARE(dialog->dwnVersion, QString("4.0"));
}

void TestPMDialog::failedLookupKeepsThePage()
{
    auto dialog = openDialog();
    dialog->Search_line->setText("fresh");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    const QString page = dialog->Description_line->toPlainText();
    // Three ways to fail: a document that is not JSON, a name with a space that the index does not
    // have, and a name whose slash must not split the address.
    for (const QString name : {"broken", "no such", "a/b"}) {
        BoxScript boxes({"Tamam"}, 10000);
        StdoutCapture out;
        dialog->Search_line->setText(name);
        QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
        QVERIFY(answered(*dialog));
        const QString printed = out.text();
        QCOMPARE(boxes.texts, QStringList{"Paket Bulunamadı!"});
        QVERIFY2(printed.contains("package lookup failed"), qPrintable(printed));
        // The page, the button and the versions still belong to fresh, so what the button would
        // install agrees with what is on show.
        QCOMPARE(dialog->Description_line->toPlainText(), page);
        QCOMPARE(dialog->Download_button->text(), QString("Kur"));
        QCOMPARE(versions(*dialog), (QStringList{"3.1", "3.0"}));
    }
    // The last name tried was a/b, and its slash is stored encoded as %2F.
    QCOMPARE(dialog->dPackageDict.value("Json page").toString(), index->url() + "/pypi/a%2Fb/json");
}

void TestPMDialog::blankSearchAsksNothing()
{
    auto dialog = openDialog();
    dialog->Search_line->setText("demo");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    const QVariantMap before = dialog->dPackageDict;
    dialog->Search_line->setText("   ");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    // Checked right after the click and without waiting, because a search of spaces must not start
    // a lookup.
    QVERIFY(!dialog->isLookingUp());
    // The demo lookup had shown this button, so the blank search hides it even though it leaves
    // dPackageDict as it was.
    QVERIFY(dialog->Update_button->isHidden());
    QCOMPARE(dialog->dPackageDict, before);
}

void TestPMDialog::installAsksForTheShownPackage()
{
    auto dialog = openDialog();
    dialog->Search_line->setText("Fresh");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    // The older release is chosen, so 3.0 in pip's arguments proves that the selection was used
    // and not the newest version.
    dialog->Version_list->setCurrentText("3.0");
    // Editing the line after the lookup does not change what is installed.
    dialog->Search_line->setText("something-else");
    pip->setRun("Collecting fresh==3.0\n    indented\n\nSuccessfully installed fresh-3.0", 0);
    // The new list has to be ready before the click, because the window reads the list again once
    // pip has finished.
    pip->setList(R"([{"name":"fresh","version":"3.0"}])");
    BoxScript boxes({"Tamam"}, 10000);
    QTest::mouseClick(dialog->Download_button, Qt::LeftButton);
    // The window counts as running from the click itself, and the fields are locked so that the
    // package cannot change under a running pip.
    QVERIFY(dialog->isRunning());
    QVERIFY(!dialog->Search_line->isEnabled() && !dialog->List_line->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 10000);

    QCOMPARE(boxes.texts, QStringList{"Kurulum Başarı ile Tamamlandı."});
    // The name is the looked-up one in lower case, joined to the chosen version. pip gets the same
    // index as the lookups, under /simple/. These are the arguments of the install, not of the
    // list that was read after it.
    QCOMPARE(pip->argv(),
             (QStringList{"-m", "pip", "install", "fresh==3.0", "--disable-pip-version-check",
                          "--index-url", index->url() + "/simple/"}));
    QCOMPARE(rows(*dialog), QStringList{"fresh"});
    QCOMPARE(dialog->List_line->currentItem()->text(), QString("fresh"));
    // The package's page replaces pip's output, now as installed.
    QVERIFY(dialog->Description_line->toPlainText().contains("İndirilen versiyon : 3.0"));
    QCOMPARE(dialog->Download_button->text(), QString("Kaldır"));
    QVERIFY(dialog->Search_line->isEnabled() && dialog->List_line->isEnabled());
}

void TestPMDialog::installFailures_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("printed");
    QTest::newRow("pip's error") << 1 << "";
    QTest::newRow("another code") << 2 << "pip ended with code 2";
}

void TestPMDialog::installFailures()
{
    QFETCH(int, exitCode);
    QFETCH(QString, printed);
    auto dialog = openDialog();
    dialog->Search_line->setText("fresh");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    // The last line has no newline, so it is lost if only complete lines are read. The indented
    // and the empty line check that the log keeps pip's layout.
    pip->setRun("line one\n  two\n\nlast line without end", exitCode);
    BoxScript boxes({"Tamam"}, 10000);
    StdoutCapture out;
    QTest::mouseClick(dialog->Download_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 10000);
    QCOMPARE(boxes.texts.size(), 1);
    // Why, in Turkish, with pip's own last line quoted below.
    QCOMPARE(boxes.texts.first(), QString("Kurulum yapılırken bir hata oluştu.\n"
                                          "pip işlemi bir hatayla sonlandı.\n"
                                          "pip'in son iletisi: last line without end"));
    // Any text contains the empty one, so this check has an effect for code 2 alone, where the
    // code has to be printed.
    QVERIFY(out.text().contains(printed));
    // The pane tells what was done and why it failed, as the box does; every line of
    // pip's output, the last one too, is in the failure log.
    QCOMPARE(dialog->Description_line->toPlainText(),
             QString("fresh paketinin 3.1 sürümü kuruluyor...\n"
                     "Kurulum yapılırken bir hata oluştu.\npip işlemi bir hatayla sonlandı.\n"
                     "pip'in son iletisi: last line without end\n"));
    QVERIFY(failureLog().contains("line one\n  two\n\nlast line without end"));
    // After a failure both buttons wait for a new lookup, while searching is possible again at
    // once.
    QVERIFY(!dialog->Download_button->isEnabled() && !dialog->Update_button->isEnabled());
    QVERIFY(dialog->Search_line->isEnabled());
    // The list still has the six rows it was opened with.
    QCOMPARE(rows(*dialog).size(), 6);
}

// The version box is filled by hand here, to put texts in it that a lookup would not offer.
void TestPMDialog::refusedVersionNeverReachesPip()
{
    auto dialog = openDialog();
    dialog->Search_line->setText("fresh");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    // No version at all, one with a pip option behind it and one with a shell command behind it.
    for (const QString version : {"", "3.0 --index-url=http://example.com", "1.0; rm -rf ~"}) {
        dialog->Version_list->clear();
        // For the empty case no item is added, so the box has no current text.
        if (!version.isEmpty())
            dialog->Version_list->addItem(version);
        // A failed run leaves the button disabled, as installFailures() shows, so each round
        // enables it again or the click would do nothing.
        dialog->Download_button->setEnabled(true);
        BoxScript boxes({"Tamam"}, 10000);
        QTest::mouseClick(dialog->Download_button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 10000);
        QCOMPARE(boxes.texts, QStringList{"Kurulum yapılırken bir hata oluştu.\n"
                                          "Geçerli bir sürüm numarası seçilmedi."});
    }
    // Checked after the three rounds: no arguments at all means that the refusal came before pip
    // was started.
    QVERIFY(pip->argv().isEmpty());
}

void TestPMDialog::removalAndItsButtonReset()
{
    auto dialog = openDialog();
    dialog->Search_line->setText("demo");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    QCOMPARE(dialog->Download_button->text(), QString("Kaldır"));

    // A failed removal: the row stays, the buttons are reset all the same.
    pip->setRun("", 1);
    BoxScript failed({"Tamam"}, 10000);
    QTest::mouseClick(dialog->Download_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 10000);
    // pip wrote nothing, so the line that quotes its last message is left out.
    QCOMPARE(failed.texts, QStringList{"Kaldırma işlemi gerçekleştirilirken bir hata oluştu.\n"
                                       "pip işlemi bir hatayla sonlandı."});
    QCOMPARE(dialog->List_line->currentItem()->text(), QString("demo"));
    QCOMPARE(dialog->Download_button->text(), QString("Kur"));
    QVERIFY(!dialog->Download_button->isEnabled() && dialog->Update_button->isHidden());

    // The failed removal put the button back to "Kur", so the package has to be looked up again
    // before it can be removed.
    dialog->Search_line->setText("demo");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    pip->setRun("Successfully uninstalled demo-1.10", 0);
    // demo is missing from the list pip gives after the removal, and that is how its row
    // disappears.
    pip->setList(R"([{"name":"six","version":"1.16.0"}])");
    BoxScript removed({"Tamam"}, 10000);
    QTest::mouseClick(dialog->Download_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 10000);
    QCOMPARE(removed.texts, QStringList{"Paket Başarılı Bir Şekilde Kaldırıldı."});
    // -y answers pip's question in advance, since the window has no way to answer it. A removal
    // names no version and needs no index.
    QCOMPARE(pip->argv(),
             (QStringList{"-m", "pip", "uninstall", "-y", "demo", "--disable-pip-version-check"}));
    QCOMPARE(rows(*dialog), QStringList{"six"});
    QVERIFY(!dialog->List_line->currentItem());
    // No page is loaded after a removal, so the versions are emptied and the button goes back to
    // "Kur".
    QCOMPARE(dialog->Version_list->count(), 0);
    QCOMPARE(dialog->Download_button->text(), QString("Kur"));
    QVERIFY(!dialog->btnIsUninstall);
    // What pip did, in Turkish.
    QCOMPARE(dialog->Description_line->toPlainText(),
             QString("demo paketi kaldırılıyor...\nKaldırıldı: demo-1.10\n"));
}

void TestPMDialog::runOutlivesItsWindow()
{
    auto dialog = openDialog();
    dialog->Search_line->setText("fresh");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    // The script is replaced after the window has read its list, which needs the ordinary one. The
    // call with -c is the question whether the system manages this Python, and it ends at once
    // with 1. Any other call takes a second and then leaves a file as proof that it got to its
    // end.
    writeScript(pip->python(), QString("[ \"$1\" = \"-c\" ] && exit 1\n"
                                       "sleep 1; echo done > '%1/finished'\n")
                                   .arg(pip->dir));
    QTest::mouseClick(dialog->Download_button, Qt::LeftButton);
    QTRY_COMPARE(PipRun::running(), 1); // after the question whether the system manages it
    // Destroyed while the script still sleeps: the run must not belong to the window.
    dialog.reset();
    // Quitting waits for pip to end.
    PipRun::waitForAll();
    // The file is written after the sleep, so it exists only if pip was left to finish.
    QVERIFY(QFile::exists(pip->dir + "/finished"));
}

void TestPMDialog::installUnderAnotherSpelling()
{
    // Typed with "_", listed by pip with "-" and with a dependency: the package's own row
    // becomes current and its page is shown.
    auto dialog = openDialog();
    dialog->Search_line->setText("Typing_Extensions");
    pip->setList("[]");
    // The index folder is shared by the whole run, so this document stays there for the tests that
    // follow.
    writeDocument(work.path() + "/index", "typing_extensions",
                  R"({"info":{"name":"typing_extensions","version":"4.1"},"releases":{"4.1":[]}})");
    // The window was opened with typing_extensions 4.0 in its list. Emptying the rows makes the
    // lookup take the package as not installed.
    dialog->List_line->clear();
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    QCOMPARE(dialog->Download_button->text(), QString("Kur"));
    // The dependency sorts before the package, so simply taking the first row would select the
    // wrong one.
    pip->setList(
        R"([{"name":"aaa-dependency","version":"1"},{"name":"typing-extensions","version":"4.1"}])");
    BoxScript boxes({"Tamam"}, 10000);
    StdoutCapture out;
    QTest::mouseClick(dialog->Download_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 10000);
    const QString printed = out.text();
    QCOMPARE(boxes.texts, QStringList{"Kurulum Başarı ile Tamamlandı."});
    // pip gets the name as typed, in lower case and with its underscore. The hyphenated form is
    // for the index addresses.
    QCOMPARE(pip->argv().at(3), QString("typing_extensions==4.1"));
    QCOMPARE(dialog->List_line->currentItem()->text(), QString("typing-extensions"));
    // No row has exactly the name asked for; this is printed, and the row is then found by its
    // other spelling.
    QVERIFY(printed.contains("no row reads \"typing_extensions\""));
    QVERIFY(dialog->Description_line->toPlainText().contains("İndirilen versiyon : 4.1"));
    QCOMPARE(dialog->Download_button->text(), QString("Kaldır"));
}

void TestPMDialog::interpreterThatCannotStart()
{
    // Set before opening, so that reading the list already fails.
    setSelectedPython(folder->home() + "/no-such-python");
    auto dialog = openDialog();
    QCOMPARE(dialog->List_line->count(), 0);
    // Quite empty: without a list not even isInstalled is set.
    QCOMPARE(dialog->dPackageDict, QVariantMap());
    // A lookup asks the index and not the interpreter, so it still works and enables the install
    // button.
    dialog->Search_line->setText("fresh");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    BoxScript boxes({"Tamam"}, 10000);
    QTest::mouseClick(dialog->Download_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 10000);
    QCOMPARE(boxes.texts.size(), 1);
    // Just the beginning is compared, which leaves room for further details after it.
    QVERIFY2(boxes.texts.first().startsWith("Kurulum yapılırken bir hata oluştu.\n"
                                            "Seçili Python yorumlayıcısı başlatılamadı."),
             qPrintable(boxes.texts.first()));
    QVERIFY(dialog->Search_line->isEnabled() && dialog->List_line->isEnabled());
}

void TestPMDialog::lookupAnswersLater()
{
    auto dialog = openDialog();
    const QString instructions = dialog->Description_line->toPlainText();
    dialog->Search_line->setText("slow");
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    // The click returns at once; the window keeps taking input meanwhile.
    QVERIFY(clock.elapsed() < SlowSeconds * 1000 / 2);
    QVERIFY(dialog->isLookingUp());
    // The old text stays until the answer comes; there is no waiting page in between.
    QCOMPARE(dialog->Description_line->toPlainText(), instructions);
    QVERIFY(dialog->Search_line->isEnabled() && dialog->List_line->isEnabled());
    QVERIFY(answered(*dialog));
    // Proves that the index really held its answer back, without which the checks above would show
    // nothing.
    QVERIFY(clock.elapsed() >= SlowSeconds * 1000);
    QVERIFY(dialog->Description_line->toPlainText().startsWith("SLOW\n"));
    QCOMPARE(versions(*dialog), QStringList{"1.0"});
    QCOMPARE(dialog->Download_button->text(), QString("Kur"));
}

void TestPMDialog::slowLookupIsDropped_data()
{
    // The text is compared in the test body to choose the action, so a new row needs a branch
    // there as well: an unknown text closes the window.
    QTest::addColumn<QString>("then");  // what the learner does while "slow" is asked for
    QTest::addColumn<QString>("shown"); // the start of the page in the end; empty: no window
    QTest::newRow("another search") << "search fresh"
                                    << "FRESH\n";
    QTest::newRow("a row click") << "click demo"
                                 << "DEMO\n";
    QTest::newRow("closing the window") << "close"
                                        << "";
}

void TestPMDialog::slowLookupIsDropped()
{
    QFETCH(QString, then);
    QFETCH(QString, shown);
    auto dialog = openDialog();
    dialog->Search_line->setText("slow");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(dialog->isLookingUp());

    // Catches a "not found" box that the dropped lookup might still raise.
    BoxScript boxes({"Tamam"}, 10000);
    if (then == "search fresh") {
        dialog->Search_line->setText("fresh");
        QTest::keyClick(dialog->Search_line, Qt::Key_Return);
    } else if (then == "click demo") {
        QListWidgetItem *demo = dialog->List_line->findItems("demo", Qt::MatchExactly).first();
        QTest::mouseClick(dialog->List_line->viewport(), Qt::LeftButton, {},
                          dialog->List_line->visualItemRect(demo).center());
    } else {
        // Destroys the window with its lookup under way; a late answer then has no window to
        // reach.
        dialog.reset();
    }
    if (dialog)
        QVERIFY(answered(*dialog));
    // Past the moment the dropped answer would have come: it changes nothing.
    QTest::qWait(SlowSeconds * 1000 + 500);
    QVERIFY(boxes.texts.isEmpty());
    if (!dialog)
        return;
    const QString page = dialog->Description_line->toPlainText();
    QVERIFY2(page.startsWith(shown), qPrintable(page));
    // 1.0 is the one release of slow, and neither fresh nor demo has it. Whole texts are compared,
    // so demo's 1.10 does not count.
    QVERIFY(!versions(*dialog).contains("1.0"));
    QVERIFY(!dialog->isLookingUp());
}

void TestPMDialog::runDropsTheLookupUnderWay()
{
    // An install is for the package on show; a lookup still under way when it starts
    // cannot change the page or the buttons while pip runs, nor after.
    auto dialog = openDialog();
    dialog->Search_line->setText("fresh");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    dialog->Search_line->setText("slow");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(dialog->isLookingUp());
    pip->setRun("Successfully installed fresh-3.1", 0);
    pip->setList(R"([{"name":"fresh","version":"3.1"}])");
    BoxScript boxes({"Tamam"}, 10000);
    // The click must install fresh, which is on show, although the search line already reads slow.
    QTest::mouseClick(dialog->Download_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 10000);
    QTest::qWait(SlowSeconds * 1000 + 500); // a pause: the dropped lookup's answer changes nothing
    QCOMPARE(boxes.texts, QStringList{"Kurulum Başarı ile Tamamlandı."});
    // 3.1 was preselected as the newest release of fresh.
    QCOMPARE(pip->argv().at(3), QString("fresh==3.1"));
    const QString page = dialog->Description_line->toPlainText();
    QVERIFY2(page.startsWith("FRESH\n\n\nİndirilen versiyon : 3.1\n"), qPrintable(page));
    QCOMPARE(dialog->Download_button->text(), QString("Kaldır"));
}

void TestPMDialog::lookupGivesUpAtItsBound()
{
    auto dialog = openDialog();
    // Lowered after the window has opened, and far below the thirty seconds the index takes for
    // silent.
    packageTimeouts().lookupMs = 300;
    BoxScript boxes({"Tamam"}, 10000);
    StdoutCapture out;
    QElapsedTimer clock;
    clock.start();
    dialog->Search_line->setText("silent");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    const qint64 took = clock.elapsed();
    // Restored before the first check, because a failing one leaves the function and the tests
    // after it would keep the 300 ms.
    packageTimeouts().lookupMs = 5000;
    QCOMPARE(boxes.texts, QStringList{"Paket Bulunamadı!"});
    // At least 300 ms shows that the bound was waited for; under 5000 ms shows that it was the
    // lowered bound that ended the lookup.
    QVERIFY2(took >= 300 && took < 5000, qPrintable(QString::number(took)));
    // Giving up is reported in the same way as an unknown package or a broken document.
    QVERIFY(out.text().contains("package lookup failed"));
    QVERIFY(dialog->Search_line->isEnabled() && dialog->List_line->isEnabled());
}

// Supplies main() with the application object that widgets need before they can be created.
QTEST_MAIN(TestPMDialog)
#include "tst_pmdialog.moc"
