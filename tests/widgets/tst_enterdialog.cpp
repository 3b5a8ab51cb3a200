/*
 * Drives EnterDialog through renaming a file, renaming a directory and creating a directory, and
 * checks the result on a real disk. Every test gets its own temporary folder and settings from
 * init(), fills the folder, builds a dialog on a path inside it and submits a name through
 * enter(). The checks then look at whether the dialog is still visible, which files exist and what
 * a message box said. Helpers that answer or capture a box have to be armed before enter(),
 * because pressing Ok is what brings the box up.
 */
#include "support/fixturesettings.h"
#include "support/modalanswer.h"
#include "widgets/enterdialog.h"
#include "widgettestutil.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using kelva::test::ProgramFolder;
using kelva::widgets::EnterDialog;

namespace {

// Creates missing parent folders first, so a test can name a nested path directly. A failed
// QVERIFY here leaves only this helper: the failure is recorded, but the calling test runs on.
void touch(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An unreadable file and an empty one both give an empty array, so tests that compare contents
// write non-empty bytes.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Types the name and presses Ok on a shown dialog.
void enter(EnterDialog &dialog, const QString &name)
{
    // click() runs the connected slots before it returns, so callers can check the dialog and the
    // disk straight after enter().
    dialog.show();
    dialog.text()->setText(name);
    dialog.buttonBox()->button(QDialogButtonBox::Ok)->click();
}

} // namespace

class TestEnterDialog : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so no row sees files left by another.
    // The settings are built after the program folder has been written and, in cleanup(), released
    // before it.
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        kelva::test::writeBoxSettings(*m_folder);
        m_settings = std::make_unique<kelva::test::FixtureSettings>();
        m_dir = std::make_unique<QTemporaryDir>();
        // Ends in a slash, so tests append names directly: m_root + "a.py".
        m_root = m_dir->path() + "/";
    }
    void cleanup()
    {
        m_dir.reset();
        m_settings.reset();
        m_folder.reset();
    }

    void modesGiveTitleAndLabel()
    {
        EnterDialog file(*m_settings, nullptr, "a\\b.py", "C:\\Users\\u\\a.py", false);
        QCOMPARE(file.windowTitle(), QString("Rename File"));
        QCOMPARE(file.label()->text(), QString("a\\b.py")); // as the caller passed it
        // The path is normalised to forward slashes, while the label above keeps the backslashes
        // of the entry.
        QCOMPARE(file.filePath(), QString("C:/Users/u/a.py"));
        QCOMPARE(file.text()->placeholderText(), QString("Enter name"));
        QVERIFY(file.isModal());
        EnterDialog dir(*m_settings, nullptr, "data", "/u/data", true);
        QCOMPARE(dir.windowTitle(), QString("Rename Directory"));
        // The seventh argument, false, selects creation; the eighth is the folder to create in,
        // which the label shows.
        EnterDialog create(*m_settings, nullptr, "", "", false, {}, false, "/home/u/");
        QCOMPARE(create.windowTitle(), QString("Create Directory"));
        QCOMPARE(create.label()->text(), QString("in: /home/u/"));
    }

    void renamesAFileInItsOwnFolder()
    {
        // The name also occurs earlier in the path.
        const QString old = m_root + "old.py/old.py";
        // Makes a folder and a file that are both called old.py. Replacing the first match in the
        // path would aim at new.py/old.py instead of old.py/new.py, so only the last component may
        // change.
        touch(old);
        EnterDialog dialog(*m_settings, nullptr, "old.py", old, false);
        enter(dialog, "new.py");
        QVERIFY(!dialog.isVisible());
        QVERIFY(QFile::exists(m_root + "old.py/new.py"));
        QVERIFY(!QFile::exists(old));
    }

    void renamesADirectory()
    {
        QVERIFY(QDir().mkpath(m_root + "data/inner"));
        EnterDialog dialog(*m_settings, nullptr, "data", m_root + "data", true);
        enter(dialog, "archive");
        QVERIFY(!dialog.isVisible());
        QVERIFY(QFileInfo(m_root + "archive/inner").isDir());
        QVERIFY(!QFileInfo::exists(m_root + "data"));
    }

    void directoryBranchIgnoresParentEntryAndEmptyName()
    {
        QVERIFY(QDir().mkpath(m_root + "data"));
        // With ".." as the entry, even a usable new name closes the dialog and renames nothing.
        EnterDialog parentEntry(*m_settings, nullptr, "..", m_root + "data", true);
        enter(parentEntry, "archive");
        QVERIFY(!parentEntry.isVisible());
        QVERIFY(QFileInfo(m_root + "data").isDir());

        EnterDialog empty(*m_settings, nullptr, "data", m_root + "data", true);
        enter(empty, "");
        QVERIFY(empty.isVisible()); // stays open for a name
        QVERIFY(QFileInfo(m_root + "data").isDir());
    }

    void existingNameAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("Hayır keeps both") << "Hayır" << false;
        QTest::newRow("Evet replaces") << "Evet" << true;
    }
    void existingNameAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, replaced);
        touch(m_root + "a.py", "old");
        touch(m_root + "b.py", "other");
        EnterDialog dialog(*m_settings, nullptr, "a.py", m_root + "a.py", false);
        // Armed first because the question comes up while the click inside enter() is still being
        // handled.
        kelva::widgets::testing::answerNextModal(answer);
        enter(dialog, "b.py");
        QVERIFY(!dialog.isVisible());
        QCOMPARE(QFile::exists(m_root + "a.py"), !replaced);
        // After "Evet" b.py holds a.py's bytes, "old", and a.py is gone; after "Hayır" b.py still
        // holds "other".
        QCOMPARE(contents(m_root + "b.py"), replaced ? QByteArray("old") : QByteArray("other"));
    }

    void createsOneDirectory_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("made");
        QTest::newRow("slashes around") << "//x//"
                                        << "x";
        QTest::newRow("trailing slash") << "x/"
                                        << "x";
        // Blanks are not trimmed: two spaces make a folder whose name is two spaces.
        QTest::newRow("blanks as typed") << "  "
                                         << "  ";
    }
    void createsOneDirectory()
    {
        QFETCH(QString, name);
        QFETCH(QString, made);
        EnterDialog dialog(*m_settings, nullptr, "", "", false, {}, false, m_root);
        enter(dialog, name);
        QVERIFY(!dialog.isVisible());
        QVERIFY(QFileInfo(m_root + made).isDir());
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<int>("mode"); // 0 file, 1 directory, 2 create
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing parent") << 2 << ""
                                        << "a/b"
                                        << "Dizin oluşturulamadı<br>";
        // An empty name points at m_root itself, which exists already, so creating it fails.
        QTest::newRow("existing folder") << 2 << ""
                                         << ""
                                         << "Dizin oluşturulamadı<br>";
        QTest::newRow("file gone") << 0 << "gone.py"
                                   << "new.py"
                                   << "Dosya yeniden adlandırılamadı<br>";
        QTest::newRow("folder gone") << 1 << "gone"
                                     << "new"
                                     << "Yol yeniden adlandırılamadı\n\n";
    }
    void failuresAreReported()
    {
        QFETCH(int, mode);
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QFETCH(QString, message);
        // Mode 1 sets the directory flag and mode 2 clears the seventh argument, which turns the
        // dialog to creation; mode 0 leaves a file rename.
        EnterDialog dialog(*m_settings, nullptr, entry, m_root + entry, mode == 1, {}, mode != 2,
                           m_root);
        QString shown;
        kelva::test::captureNextBox(&shown);
        enter(dialog, name);
        // Waits, since the captured text may arrive only after the click has returned.
        QTRY_VERIFY(!shown.isEmpty());
        // The leading "<td>" pins the message to the start of its table cell, not just somewhere
        // in the box.
        QVERIFY2(shown.contains("<td>" + message), qPrintable(shown));
        QVERIFY(!dialog.isVisible());
        // For the row with an empty name the path is the temporary folder itself, which does
        // exist, hence the exception.
        QVERIFY(!QFileInfo::exists(m_root + name) || name.isEmpty());
    }

    void systemErrorTextIsEscaped()
    {
        // No such file is created, so the rename fails and the error text repeats the name. Its
        // "<i>" has to arrive as "&lt;i&gt;", or the box would read it as markup.
        const QString entry = "<i>gone.py";
        EnterDialog dialog(*m_settings, nullptr, entry, m_root + entry, false);
        QString shown;
        kelva::test::captureNextBox(&shown);
        enter(dialog, "new.py");
        QTRY_VERIFY(!shown.isEmpty());
        QVERIFY2(shown.contains("&lt;i&gt;gone.py"), qPrintable(shown));
        QVERIFY(!shown.contains("<i>gone"));
    }

    void cancelCloses()
    {
        touch(m_root + "a.py");
        EnterDialog dialog(*m_settings, nullptr, "a.py", m_root + "a.py", false);
        dialog.show();
        dialog.text()->setText("b.py");
        // The field already holds a new name, so a.py still being there shows that Cancel ignores
        // it.
        dialog.buttonBox()->button(QDialogButtonBox::Cancel)->click();
        QVERIFY(!dialog.isVisible());
        QVERIFY(QFile::exists(m_root + "a.py"));
    }

private:
    // Held by pointer so that init() and cleanup() can rebuild them around each test in a fixed
    // order.
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<kelva::test::FixtureSettings> m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
};

QTEST_MAIN(TestEnterDialog)
#include "tst_enterdialog.moc"
