/*
 * Checks the two actions of the settings dialog that work on the data folder: wiping the usage
 * data and opening the folder in the system's file manager. For the wipe, a test fills the Log
 * folder, arms the answers to the boxes, calls deleteAllLogFolder and compares the folder's whole
 * listing with the expected one. For the opener, small scripts stand in for the real programs and
 * write down how they were called. The dialog is built in init on the shipped settings, so tests
 * that change a setting for the opener build a second one afterwards.
 */
#include "core/programdir.h"
#include "files/filestest.h"
#include "settings/settingsdialog.h"
#include "settingstest.h"
#include "support/fixturesettings.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using kelva::settings::SettingsDialog;
using namespace kelva::test;

namespace {
// Lists files, folders and hidden entries at every depth by relative path, so anything left over
// or deleted by mistake shows up. A missing folder gives an empty list.
QStringList entriesOf(const QString &folder)
{
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order. Sorting is case-sensitive, which is why "BUYUK.JSON" stands
    // before "alt" in the expected lists.
    all.sort();
    return all;
}
} // namespace

class TestUsageData : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<kelva::test::FixtureSettings> m_settings;
    std::unique_ptr<OpenerWindow> m_window;
    // Holds plain references to the window and the service, so cleanup destroys it first.
    std::unique_ptr<SettingsDialog> m_dialog;

    QString log() const { return m_folder->file("Log"); }

    // Fills the data folder with usage logs, a chat log and things the wipe must leave.
    void fillDataFolder()
    {
        m_folder->write("Log/chat.log", "Sen: merhaba\nRobot: merhaba\n");
        m_folder->write("Log/1099511627775-2026_12_21-10_00_00.123.json", "[{}]");
        m_folder->write("Log/eski.json", "[]");
        // The upper-case name and the file in the subfolder below mark the limits of the wipe: the
        // ending is matched by case, and subfolders are not entered.
        m_folder->write("Log/BUYUK.JSON", "[]");
        m_folder->write("Log/notlar.txt", "kalsın");
        m_folder->write("Log/alt/ic.json", "[]");
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        m_settings = std::make_unique<kelva::test::FixtureSettings>();
        m_window = std::make_unique<OpenerWindow>();
        m_dialog = std::make_unique<SettingsDialog>(m_window.get(), nullptr, *m_settings);
    }
    void cleanup()
    {
        m_dialog.reset();
        m_window.reset();
        m_settings.reset();
        m_folder.reset();
    }

    void noLeavesEverything()
    {
        fillDataFolder();
        const QStringList before = entriesOf(log());
        QString question;
        answerBox("Hayır", &question);
        m_dialog->deleteAllLogFolder();
        QVERIFY(question.contains("Tüm Kullanım ve Hata Verileriniz Silinecek"));
        QVERIFY(question.contains("Onaylıyor musunuz ?"));
        QCOMPARE(entriesOf(log()), before);
        // The listing compares names only; an emptied chat log would pass it, so the content is
        // checked as well.
        QCOMPARE(m_folder->read("Log/chat.log"), QByteArray("Sen: merhaba\nRobot: merhaba\n"));
    }

    // Only names ending in ".json" at the top of the folder go; the chat log is emptied.
    void yesDeletesUsageLogsAndEmptiesChatLog()
    {
        fillDataFolder();
        // The usage logs of another log folder are not the data folder's.
        store("Logging", "log_folder", "Kayitlar");
        m_folder->write("Kayitlar/baska.json", "[]");
        m_folder->write("Log/kelva.log", "2026-12-27T10:00:00 [kelva.run] error run: odev.py\n");
        // The older part of the failure log is deleted outright, while kelva.log itself stays as
        // an empty file.
        m_folder->write("Log/kelva.log.1", "eski satırlar\n");
        QString done;
        answerBox("Evet");
        // The first box is the question, answered "Evet" above; this callback runs on it and arms
        // the answer for the closing box.
        kelva::widgets::testing::onNextModal([&](QWidget *) { answerBox("Tamam", &done); });
        m_dialog->deleteAllLogFolder();
        QVERIFY2(done.contains("Tüm Kullanım Verileri Silindi"), qPrintable(done));
        QVERIFY(done.contains("information.png"));
        QCOMPARE(entriesOf(log()), (QStringList{"BUYUK.JSON", "alt", "alt/ic.json", "chat.log",
                                                "kelva.log", "notlar.txt"}));
        QCOMPARE(QFileInfo(log() + "/chat.log").size(), 0);
        QCOMPARE(QFileInfo(log() + "/kelva.log").size(), 0); // the failure log names files too
        QVERIFY(QFile::exists(m_folder->file("Kayitlar/baska.json")));
    }

    // The log of an exam that is running lies in the same folder; its submission still
    // sends it, so the wipe leaves it as it is.
    void yesKeepsTheLogOfARunningExam()
    {
        fillDataFolder();
        const QString examLog = log() + "/Döngüler Sınavı-2026_12_27-10_00_00.123.json";
        // The array has no closing bracket, as in a log still being written. The name ends in
        // ".json", so without the list below the wipe would take it.
        m_folder->write("Log/Döngüler Sınavı-2026_12_27-10_00_00.123.json", "[\n{\"a\": 1}");
        // The list holds full paths, not bare names.
        m_dialog->keptByWipe = [&] { return QStringList{examLog}; };
        QString done;
        answerBox("Evet");
        kelva::widgets::testing::onNextModal([&](QWidget *) { answerBox("Tamam", &done); });
        m_dialog->deleteAllLogFolder();
        QVERIFY2(done.contains("Tüm Kullanım Verileri Silindi"), qPrintable(done));
        QCOMPARE(m_folder->read("Log/Döngüler Sınavı-2026_12_27-10_00_00.123.json"),
                 QByteArray("[\n{\"a\": 1}"));
        // The exception covers one file only; the other usage logs still go.
        QVERIFY(!QFile::exists(log() + "/1099511627775-2026_12_21-10_00_00.123.json"));
        QVERIFY(!QFile::exists(log() + "/eski.json"));
    }

    void yesOnEmptyFolderCreatesEmptyChatLog()
    {
        QString done;
        answerBox("Evet");
        kelva::widgets::testing::onNextModal([&](QWidget *) { answerBox("Tamam", &done); });
        m_dialog->deleteAllLogFolder();
        QVERIFY(done.contains("Tüm Kullanım Verileri Silindi"));
        // The chat log is created when there was none, so after a wipe it is there and empty in
        // either case.
        QCOMPARE(entriesOf(log()), QStringList{"chat.log"});
    }

    // A folder named like a usage log stops the wipe there; what went before stays gone.
    void failureStopsWipeWithoutClosingBox_data()
    {
        QTest::addColumn<bool>("folderMissing");
        QTest::newRow("folder named x.json") << false;
        QTest::newRow("no data folder") << true;
    }
    void failureStopsWipeWithoutClosingBox()
    {
        QFETCH(bool, folderMissing);
        if (folderMissing) {
            QDir(log()).removeRecursively();
        } else {
            // The wipe goes by name: a.json is deleted, m.json is a folder and cannot be removed
            // as a file, and z.json is never reached.
            m_folder->write("Log/a.json", "[]");
            QDir().mkpath(log() + "/m.json");
            m_folder->write("Log/z.json", "[]");
        }
        bool secondBox = false;
        answerBox("Evet");
        kelva::widgets::testing::onNextModal([&](QWidget *) {
            kelva::widgets::testing::onNextModal(
                [&](QWidget *box) {
                    // Runs only if another box follows the question. Closing it lets the test fail
                    // on the flag instead of hanging in a modal loop.
                    secondBox = true;
                    box->close();
                },
                300);
        });
        CapturedOutput out;
        m_dialog->deleteAllLogFolder();
        QTest::qWait(400); // a pause: no second box opens
        QVERIFY2(out.text().startsWith("deleteAllLogFolder "), qPrintable(out.text()));
        QVERIFY(!secondBox);
        // The failure report itself is kept in the program folder's failure log.
        if (folderMissing) {
            // The wipe creates no chat log here; the folder is back only because the failure
            // report was written into it.
            QCOMPARE(entriesOf(log()), QStringList{"kelva.log"});
        } else {
            // The test wrote no chat.log, so its presence shows that the chat log is dealt with
            // before the usage logs.
            QCOMPARE(entriesOf(log()), (QStringList{"chat.log", "kelva.log", "m.json", "z.json"}));
        }
        QVERIFY(m_folder->read("Log/kelva.log").contains("[kelva.settings] deleteAllLogFolder "));
    }

    // The opener is started directly with the folder's path as its one argument.
    void openerByStoredSystem_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("backslashes");
        QTest::newRow("desktop name") << "mate"
                                      << "xdg-open" << false;
        // An unset system is treated like a desktop name and gets xdg-open.
        QTest::newRow("empty") << ""
                               << "xdg-open" << false;
        QTest::newRow("mac") << "mac"
                             << "open" << false;
        QTest::newRow("windows") << "windows"
                                 << "explorer" << true;
    }
    void openerByStoredSystem()
    {
        QFETCH(QString, system);
        QFETCH(QString, opener);
        QFETCH(bool, backslashes);
        // A program folder whose path holds blanks and a quote.
        QTemporaryDir parent;
        // Passed through a shell, such a path would be split at the blanks or break at the quote;
        // the opener has to receive it as one argument.
        const QString program = parent.path() + "/Kelva 'Editör' klasörü";
        QVERIFY(copyTree(m_folder->path(), program));
        // Switched before the store and the new dialog, so that the folder opened is the one in
        // the copy.
        kelva::core::setProgramDirForTests(program.toStdString());
        store("System", "system", system);
        auto dialog = std::make_unique<SettingsDialog>(m_window.get(), nullptr, *m_settings);

        FakeBin bin;
        const QString record = bin.file("called");
        // All three openers are faked, so a wrong choice records its own name instead of failing
        // to start. Each writes its name, its argument count and its first argument, one to a
        // line.
        for (const char *name : {"xdg-open", "open", "explorer"})
            bin.add(name, "printf '%s\\n' \"$(basename \"$0\")\" \"$#\" \"$1\" > '"
                              + record.toUtf8() + "'");
        dialog->openLogFolder();
        // The opener lives on its own; the dialog does not wait for it.
        const auto recorded = [&] {
            QFile f(record);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        // The file can exist before the script has finished writing, so the test polls until three
        // line ends are there instead of reading once.
        QTRY_VERIFY(recorded().count('\n') >= 3); // its name, the count and the one argument
        const QStringList lines = recorded().split('\n');
        QString expected = program + "/Log";
        if (backslashes)
            expected.replace('/', '\\');
        QCOMPARE(lines.value(0), opener);
        QCOMPARE(lines.value(1), QString("1"));
        QCOMPARE(lines.value(2), expected);
        // The copy is deleted with `parent` when the test ends, so the program folder is set back
        // to the one cleanup removes.
        kelva::core::setProgramDirForTests(m_folder->path().toStdString());
    }

    void missingOpenerIsPrinted()
    {
        store("System", "system", "mate");
        auto dialog = std::make_unique<SettingsDialog>(m_window.get(), nullptr, *m_settings);
        QTemporaryDir empty;
        const QByteArray oldPath = qgetenv("PATH");
        // With an empty folder as the whole search path, xdg-open cannot be found even on a
        // machine that has it.
        qputenv("PATH", empty.path().toUtf8());
        CapturedOutput out;
        dialog->openLogFolder();
        // Put back before the check, because a failing QVERIFY returns at once and would leave the
        // later tests without their PATH.
        qputenv("PATH", oldPath);
        QVERIFY2(out.text().startsWith("openLogFolder "), qPrintable(out.text()));
    }
};

QTEST_MAIN(TestUsageData)
#include "tst_usagedata.moc"
