// Install, update and removal with real pip: a throw-away virtual environment as the
// selected interpreter and the local package index with two releases of a small package.

#include "config/settings.h"
#include "packagestest.h"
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

class TestPMDialogVenv : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void installUpdateAndRemove();
    void failuresOfRealPip_data();
    void failuresOfRealPip();

private:
    QString installedVersion() const;
    void runAndAnswer(QPushButton *button, const QString &expectedBox);

    QTemporaryDir work;
    std::unique_ptr<LocalIndex> index;
    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<kelva::config::Settings> settings;
    std::unique_ptr<PMDialog> dialog;
};

void TestPMDialogVenv::initTestCase()
{
    QVERIFY(runIndexTool({"stub-sdist", work.path() + "/dist", "kelvademo", "1.0"}));
    QVERIFY(runIndexTool({"stub-sdist", work.path() + "/dist", "kelvademo", "2.0"}));
    QVERIFY(runIndexTool({"build", work.path() + "/index", work.path() + "/dist/kelvademo-1.0.tar.gz",
                          work.path() + "/dist/kelvademo-2.0.tar.gz"}));
    index = std::make_unique<LocalIndex>(work.path() + "/index");
    QVERIFY(!index->url().isEmpty());
    qputenv("KELVA_PACKAGE_INDEX", index->url().toUtf8());
    qputenv("PIP_CONFIG_FILE", "/dev/null");
    qputenv("PIP_NO_CACHE_DIR", "1");

    qputenv("PIP_RETRIES", "1"); // one retry: pip tells a refused connection only when it retries
    qputenv("PIP_TIMEOUT", "5");
    qunsetenv("PIP_BREAK_SYSTEM_PACKAGES");

    QProcess make;
    make.start("/usr/bin/python3", {"-m", "venv", work.path() + "/venv"});
    QVERIFY(make.waitForFinished(120000) && make.exitCode() == 0);
    folder = std::make_unique<ProgramFolder>();
    settings = std::make_unique<kelva::config::Settings>();
    setSelectedPython(work.path() + "/venv/bin/python");
}

void TestPMDialogVenv::cleanupTestCase()
{
    dialog.reset();
    settings.reset();
    folder.reset();
    qunsetenv("KELVA_PACKAGE_INDEX");
}

QString TestPMDialogVenv::installedVersion() const
{
    QProcess check;
    check.start(work.path() + "/venv/bin/python",
                {"-c", "import importlib.metadata as m; print(m.version('kelvademo'))"});
    check.waitForFinished(30000);
    return check.exitCode() == 0 ? QString::fromUtf8(check.readAllStandardOutput()).trimmed()
                                 : QString();
}

void TestPMDialogVenv::runAndAnswer(QPushButton *button, const QString &expectedBox)
{
    BoxScript boxes({"Tamam"}, 200000);
    QTest::mouseClick(button, Qt::LeftButton);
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

    dialog->Search_line->setText("KelvaDemo");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    QCOMPARE(dialog->Download_button->text(), QString("Kur"));
    QCOMPARE(dialog->Version_list->currentText(), QString("2.0"));

    // A release the index does not have: pip's own failure, told in Turkish.
    dialog->Version_list->addItem("9.9");
    dialog->Version_list->setCurrentText("9.9");
    runAndAnswer(dialog->Download_button, "Kurulum yapılırken bir hata oluştu.\n"
                                          "Paketin seçilen sürümü bulunamadı");
    QVERIFY(installedVersion().isEmpty());

    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    dialog->Version_list->setCurrentText("1.0");
    QSignalSpy output(dialog.get(), &PMDialog::outSignal);
    runAndAnswer(dialog->Download_button, "Kurulum Başarı ile Tamamlandı.");
    QCOMPARE(installedVersion(), QString("1.0"));
    QVERIFY(output.size() > 1);
    QVERIFY(std::any_of(output.cbegin(), output.cend(), [](const QList<QVariant> &args) {
        return args.at(0).toString().startsWith("Successfully installed kelvademo-1.0");
    }));
    QCOMPARE(dialog->List_line->currentItem()->text(), QString("kelvademo"));
    QVERIFY(dialog->Description_line->toPlainText().contains("İndirilen versiyon : 1.0"));
    QCOMPARE(dialog->Download_button->text(), QString("Kaldır"));

    dialog->Version_list->setCurrentText("2.0");
    QVERIFY(dialog->Update_button->isEnabled());
    runAndAnswer(dialog->Update_button, "Güncelleme Başarı ile Tamamlandı.");
    QCOMPARE(installedVersion(), QString("2.0"));
    QCOMPARE(dialog->dwnVersion, QString("2.0"));
    QVERIFY(!dialog->Update_button->isEnabled());

    runAndAnswer(dialog->Download_button, "Paket Başarılı Bir Şekilde Kaldırıldı.");
    QVERIFY(installedVersion().isEmpty());
    QVERIFY(dialog->List_line->findItems("kelvademo", Qt::MatchExactly).isEmpty());
    QVERIFY(!dialog->List_line->findItems("pip", Qt::MatchExactly).isEmpty());
    QCOMPARE(dialog->Download_button->text(), QString("Kur"));
    QVERIFY(!dialog->Download_button->isEnabled());
}

void TestPMDialogVenv::failuresOfRealPip_data()
{
    QTest::addColumn<QString>("python"); // "system" or "venv"
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("paneHolds");
    QTest::newRow("system interpreter") << "system" << false
                                        << "Ayarlar penceresinden başka bir Python yorumlayıcısı"
                                        << "externally-managed-environment";
    QTest::newRow("index unreachable") << "venv" << true << "Paket dizinine bağlanılamadı."
                                       << "No matching distribution";
}

void TestPMDialogVenv::failuresOfRealPip()
{
    QFETCH(QString, python);
    QFETCH(bool, offline);
    QFETCH(QString, says);
    QFETCH(QString, paneHolds);
    const QString system = QStringLiteral("/usr/bin/python3");
    if (python == "system") {
        QProcess managed;
        managed.start(system, {"-c", "import sys, sysconfig, os; sys.exit(0 if os.path.exists("
                               "os.path.join(sysconfig.get_path('stdlib'), 'EXTERNALLY-MANAGED')) "
                               "else 1)"});
        if (!managed.waitForFinished(30000) || managed.exitCode() != 0)
            QSKIP("the system interpreter is not managed by the system here");
    }
    setSelectedPython(python == "system" ? system : work.path() + "/venv/bin/python");
    dialog = std::make_unique<PMDialog>(nullptr, nullptr, *settings, PMDialog::Mode::BuildOnly);
    dialog->show();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isListed(), 60000);
    dialog->Search_line->setText("kelvademo");
    QTest::mouseClick(dialog->Search_button, Qt::LeftButton);
    QVERIFY(answered(*dialog));
    QCOMPARE(dialog->Download_button->text(), QString("Kur"));
    if (offline)
        dialog->indexBase = QUrl(closedPort());

    BoxScript boxes({"Tamam"}, 200000);
    QTest::mouseClick(dialog->Download_button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 200000);
    QCOMPARE(boxes.texts.size(), 1);
    const QString box = boxes.texts.first();
    QVERIFY2(box.startsWith("Kurulum yapılırken bir hata oluştu.\n") && box.contains(says),
             qPrintable(box));
    const QStringList faults = notTurkish(box, {"pip", "Python"});
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(' ')));
    // pip's standard error is in the pane, where the teacher can read it.
    QVERIFY2(dialog->Description_line->toPlainText().contains(paneHolds),
             qPrintable(dialog->Description_line->toPlainText()));
    setSelectedPython(work.path() + "/venv/bin/python");
}

QTEST_MAIN(TestPMDialogVenv)
#include "tst_pmdialog_venv.moc"
