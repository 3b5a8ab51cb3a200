/*
 * Checks that picture() loads an image no larger than a given side, and that pictureIcon() wraps
 * the same kind of image in an icon that keeps to that limit. The size cases come from a table;
 * the icon is tested on one missing and one existing file.
 */
#include "widgets/pictures.h"

#include <QtTest>

using kelva::widgets::picture;
using kelva::widgets::pictureIcon;

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void decodedNoLargerThanShown_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("maxSide");
        QTest::addColumn<QSize>("expected");
        // The longer side meets the limit and the other follows in proportion.
        QTest::newRow("wide logo, proportions kept")
            << ":/icon/images/startLogo.png" << 200 << QSize(200, 86);
        QTest::newRow("square icon") << ":/icon/images/addfile.png" << 100 << QSize(100, 100);
        // The limit only shrinks: a 32 pixel picture is not blown up to 100.
        QTest::newRow("smaller than the limit stays")
            << ":/icon/images/search.png" << 100 << QSize(32, 32);
        QTest::newRow("no such file") << ":/icon/images/yok.png" << 100 << QSize();
    }
    void decodedNoLargerThanShown()
    {
        QFETCH(QString, path);
        QFETCH(int, maxSide);
        QFETCH(QSize, expected);
        const QPixmap p = picture(path, maxSide);
        // A null pixmap reports 0 by 0 while QSize() is -1 by -1, so null is mapped by hand.
        QCOMPARE(p.isNull() ? QSize() : p.size(), expected);
    }

    // The icon reads its file only when drawn, yet tells a missing picture at once, as an
    // icon made from the picture would.
    void iconReadWhenDrawn()
    {
        const QIcon missing = pictureIcon(QStringLiteral(":/icon/images/yok.png"), 100);
        QVERIFY(missing.isNull());
        const QIcon icon = pictureIcon(QStringLiteral(":/icon/images/addfile.png"), 100);
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.pixmap(50, 50).size(), QSize(50, 50));
        // Asked for 400, the icon offers no more than its limit of 100.
        QCOMPARE(icon.actualSize(QSize(400, 400)), QSize(100, 100));
        QVERIFY(!icon.pixmap(QSize(50, 50), QIcon::Disabled).isNull());
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
