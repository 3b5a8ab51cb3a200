#include "files/boxfolder.h"
#include "filestest.h"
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
    QTest::addColumn<QString>("expected");      // below HOME
    QTest::addColumn<bool>("fileInTheWay");    // a file named KelvaKutu is there already

    QTest::newRow("documents named by the desktop, parent made too")
        << QByteArray("[ \"$1\" = DOCUMENTS ] && printf '%s\\n' \"$HOME/Belgeler\"")
        << "Belgeler/KelvaKutu" << false;
    QTest::newRow("helper fails: Qt's documents folder") << QByteArray("exit 1")
                                                        << "Documents/KelvaKutu" << false;
    QTest::newRow("no helper: Qt's documents folder") << QByteArray() << "Documents/KelvaKutu"
                                                     << false;
    QTest::newRow("a file of that name is left alone")
        << QByteArray("echo \"$HOME/Belgeler\"") << "Belgeler/KelvaKutu" << true;
    QTest::newRow("cannot be made: the learner is told, HOME is given")
        << QByteArray("echo \"$HOME/dosya/Belgeler\"") << "" << false;
}

void TestBoxFolder::dialogFolder()
{
    QFETCH(QByteArray, xdgUserDir);
    QFETCH(QString, expected);
    QFETCH(bool, fileInTheWay);

    test::ProgramFolder folder;
    test::FakeBin bin;
    const QByteArray path = qgetenv("PATH");
    if (xdgUserDir.isEmpty())
        qputenv("PATH", QFileInfo(bin.file("x")).absolutePath().toUtf8());
    else
        bin.add("xdg-user-dir", xdgUserDir);
    if (expected.isEmpty()) {
        QFile blocker(folder.home() + "/dosya");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        QString told;
        test::answerBox("Tamam", &told);
        const QString found = files::kelvaKutuFolder();
        QCOMPARE(found, folder.home());
        QVERIFY(told.contains("KelvaKutu klasörü oluşturulamadı."));
        QVERIFY(told.contains("[Errno 20] Not a directory"));
        return;
    }
    const QString box = folder.home() + "/" + expected;
    if (fileInTheWay) {
        QVERIFY(QDir().mkpath(QFileInfo(box).absolutePath()));
        QFile f(box);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    const QString found = files::kelvaKutuFolder();
    qputenv("PATH", path);
    QCOMPARE(found, box);
    QCOMPARE(QFileInfo(box).isDir(), !fileInTheWay);
    QVERIFY(QFileInfo(box).exists());
}

void TestBoxFolder::openInFileManager_data()
{
    QTest::addColumn<QByteArray>("xdgUserDir");
    QTest::addColumn<QString>("opened"); // below HOME; empty: nothing opened

    QTest::newRow("folder with blanks is one argument")
        << QByteArray("echo \"$HOME/Benim Belgelerim\"") << "Benim Belgelerim/KelvaKutu";
    QTest::newRow("helper fails: one line, nothing opened") << QByteArray("exit 1") << "";
}

void TestBoxFolder::openInFileManager()
{
    QFETCH(QByteArray, xdgUserDir);
    QFETCH(QString, opened);

    test::ProgramFolder folder;
    test::FakeBin bin;
    bin.add("xdg-user-dir", xdgUserDir);
    const QString record = folder.home() + "/opened.txt";
    bin.add("xdg-open", "printf '%s|%s\\n' \"$#\" \"$1\" >> '" + record.toUtf8() + "'");

    test::CapturedOutput out;
    files::openKelvaBox();

    if (opened.isEmpty()) {
        QCOMPARE(out.lines().size(), 1);
        QVERIFY(out.text().startsWith("openLogFolder "));
        QTest::qWait(300);
        QVERIFY(!QFile::exists(record));
        return;
    }
    QVERIFY(out.text().isEmpty());
    const QString box = folder.home() + "/" + opened;
    QVERIFY(QFileInfo(box).isDir());
    QTRY_VERIFY(QFile::exists(record));
    QFile f(record);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), "1|" + box + "\n");
}

QTEST_MAIN(TestBoxFolder)
#include "tst_boxfolder.moc"
