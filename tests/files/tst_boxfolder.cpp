/*
 * Checks where the box folder ends up and how it is opened, for different answers of the
 * xdg-user-dir helper. Each row gets a fresh program folder as home, and shell scripts on PATH
 * take the place of the desktop's programs. dialogFolder expects either a created directory or an
 * empty string with a message box. openInFileManager expects either one launch of xdg-open, which
 * its script writes to a file, or one line on standard output.
 */
#include "files/boxfolder.h"
#include "filestest.h"
#include "support/fixturesettings.h"
#include "support/testenv.h"

#include <QtTest>

using namespace kelva;

class TestBoxFolder : public QObject
{
    Q_OBJECT

private slots:
    void dialogFolder_data();
    void dialogFolder();
    void openInFileManager_data();
    void openInFileManager();
};

void TestBoxFolder::dialogFolder_data()
{
    QTest::addColumn<QByteArray>("xdgUserDir"); // script body; empty: no such program
    QTest::addColumn<QString>("expected");      // below HOME; empty: cannot be made
    QTest::addColumn<QString>("blocker");       // a file put in the way, below HOME
    QTest::addColumn<QString>("errorText");

    // The script answers only when asked for DOCUMENTS. With another argument it prints nothing
    // and exits with 1, which as in the next row leads to Documents/KelvaKutu, so this row would
    // fail.
    QTest::newRow("documents named by the desktop, parent made too")
        << QByteArray("[ \"$1\" = DOCUMENTS ] && printf '%s\\n' \"$HOME/Belgeler\"")
        << "Belgeler/KelvaKutu"
        << ""
        << "";
    QTest::newRow("helper fails: Qt's documents folder, made with its parent")
        << QByteArray("exit 1") << "Documents/KelvaKutu"
        << ""
        << "";
    QTest::newRow("no helper: Qt's documents folder") << QByteArray() << "Documents/KelvaKutu"
                                                      << ""
                                                      << "";
    QTest::newRow("helper names HOME itself (no user-dirs file)")
        << QByteArray("echo \"$HOME\"") << "KelvaKutu"
        << ""
        << "";
    QTest::newRow("a file of that name is left alone and refused")
        << QByteArray("echo \"$HOME/Belgeler\"") << ""
        << "Belgeler/KelvaKutu"
        << "[Errno 20] Not a directory";
    // Here a parent is the plain file, so nothing can be made below it; in the row above the file
    // sits at the last part of the path.
    QTest::newRow("cannot be made: the learner is told, nothing is given")
        << QByteArray("echo \"$HOME/dosya/Belgeler\"") << ""
        << "dosya"
        << "[Errno 20] Not a directory";
}

void TestBoxFolder::dialogFolder()
{
    QFETCH(QByteArray, xdgUserDir);
    QFETCH(QString, expected);
    QFETCH(QString, blocker);
    QFETCH(QString, errorText);

    test::ProgramFolder folder;
    test::FakeBin bin;
    const QByteArray path = qgetenv("PATH");
    // With an empty body PATH holds the scripts' folder alone, so an xdg-user-dir installed on the
    // machine is not found either. The name x only serves to get at that folder; no such file is
    // needed.
    if (xdgUserDir.isEmpty())
        qputenv("PATH", QFileInfo(bin.file("x")).absolutePath().toUtf8());
    else
        bin.add("xdg-user-dir", xdgUserDir);
    if (!blocker.isEmpty()) {
        const QString file = folder.home() + "/" + blocker;
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ders notu");
    }
    QString told;
    // Armed before the call, because the box must be answered while kelvaKutuFolder is still
    // running.
    if (expected.isEmpty())
        test::answerBox("Tamam", &told);

    const test::FixtureSettings settings;
    const QString found = files::kelvaKutuFolder(settings);
    const QString located = files::boxFolderPath();
    // Put back before the checks, since a failing one returns at once.
    qputenv("PATH", path);
    if (expected.isEmpty()) {
        // Never HOME or any other folder: a caller given nothing writes nothing.
        QCOMPARE(found, QString());
        QVERIFY(told.contains("KelvaKutu klasörü oluşturulamadı."));
        QVERIFY2(told.contains(errorText), qPrintable(told));
        QFile f(folder.home() + "/" + blocker);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("ders notu"));
        return;
    }
    const QString box = folder.home() + "/" + expected;
    QCOMPARE(found, box);
    QVERIFY(QFileInfo(box).isDir());
    QCOMPARE(located, box);
}

void TestBoxFolder::openInFileManager_data()
{
    QTest::addColumn<QByteArray>("xdgUserDir");
    QTest::addColumn<QString>("opened"); // below HOME; empty: nothing opened

    QTest::newRow("folder with blanks is one argument")
        << QByteArray("echo \"$HOME/Benim Belgelerim\"") << "Benim Belgelerim/KelvaKutu";
    QTest::newRow("helper fails: Qt's documents folder")
        << QByteArray("exit 1") << "Documents/KelvaKutu";
    QTest::newRow("cannot be made: one line, nothing opened")
        << QByteArray("echo \"$HOME/dosya/x\"") << "";
}

void TestBoxFolder::openInFileManager()
{
    QFETCH(QByteArray, xdgUserDir);
    QFETCH(QString, opened);

    test::ProgramFolder folder;
    test::FakeBin bin;
    bin.add("xdg-user-dir", xdgUserDir);
    const QString record = folder.home() + "/opened.txt";
    // Records the argument count and the first argument. A path split at its blank would give a
    // count of 2 and end at Benim; appending makes a second launch show up as a second line.
    bin.add("xdg-open", "printf '%s|%s\\n' \"$#\" \"$1\" >> '" + record.toUtf8() + "'");

    // Made for each row, but only the last one asks for a folder below it.
    QFile blocker(folder.home() + "/dosya");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    test::CapturedOutput out;
    files::openKelvaBox(kelva::test::FixtureSettings());

    if (opened.isEmpty()) {
        QCOMPARE(out.lines().size(), 1);
        QVERIFY(out.text().startsWith("openLogFolder "));
        QTest::qWait(300); // a pause: no file manager is started
        QVERIFY(!QFile::exists(record));
        return;
    }
    QVERIFY(out.text().isEmpty());
    const QString box = folder.home() + "/" + opened;
    QVERIFY(QFileInfo(box).isDir());
    // The helper's shell makes the file before it writes the line.
    const auto recorded = [&record] {
        QFile f(record);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // The script may still be running, so the comparison is retried until it holds or times out; a
    // missing file reads as an empty string meanwhile.
    QTRY_COMPARE(recorded(), "1|" + box + "\n");
}

QTEST_MAIN(TestBoxFolder)
#include "tst_boxfolder.moc"
