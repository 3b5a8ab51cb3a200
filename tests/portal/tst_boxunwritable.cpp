// A download never lands outside the box folder: when KelvaKutu cannot be made, the
// learner is told and nothing is written anywhere.

#include "files/boxfolder.h"
#include "portal/fileswindow.h"
#include "portaltest.h"
#include "support/testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace kelva;

class TestBoxUnwritable : public QObject
{
    Q_OBJECT

private slots:
    void downloadWritesNothing();
};

void TestBoxUnwritable::downloadWritesNothing()
{
    test::ProgramFolder folder;
    test::PortalService service;
    test::ModalHand hand;
    const QString mail = QStringLiteral("ali@okul.tr");
    service.setup({{"users", QJsonObject{{mail, QJsonObject{{"password", "p"}}}}},
                   {"tokens", QJsonObject{{"t0k", mail}}},
                   {"files", QJsonObject{{mail, QJsonObject{{"odev.py", "print('bulut')\n"}}}}}});
    // A file stands where the box folder (or its documents folder) should be.
    const QString box = files::boxFolderPath();
    const QString blocker =
        QFileInfo(box).absolutePath() == folder.home() ? box : QFileInfo(box).absolutePath();
    QVERIFY(QDir().mkpath(QFileInfo(blocker).absolutePath()));
    QFile in(blocker);
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.close();

    const test::FixtureSettings settings;
    portal::FilesWindow window(
        settings, [](const QString &) {}, QStringLiteral("Dosyalar"), {QStringLiteral("odev.py")},
        QStringLiteral("t0k"), service.address());
    window.timeoutMs = 2000;
    QSignalSpy closed(&window, &QDialog::accepted);
    window.open();
    QVERIFY(test::portalSettled());

    QVERIFY(!hand.texts.isEmpty());
    QVERIFY2(hand.texts.first().contains("KelvaKutu klasörü oluşturulamadı"),
             qPrintable(hand.texts.join('|')));
    QVERIFY(!hand.texts.join('|').contains("KelvaKutunuza kaydedildi"));
    QCOMPARE(closed.count(), 0);
    // Not in HOME, not beside the blocker, nowhere below HOME at all.
    QDirIterator all(folder.home(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString path = all.next();
        QVERIFY2(path == blocker || path.contains("/.cache/") || path.contains("/.local/"),
                 qPrintable(path));
    }
}

QTEST_MAIN(TestBoxUnwritable)
#include "tst_boxunwritable.moc"
