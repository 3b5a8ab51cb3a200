#include "support/fixturesettings.h"
#include "support/painted.h"
#include "widgets/messagebox.h"
#include "widgets/splashscreen.h"
#include "widgettestutil.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

using namespace kelva::widgets;

// On a real X screen: the windows stand where they should and are painted by the style
// sheets. With KELVA_SCREENSHOT_DIR set, each one is also saved as a picture of the screen.
class TestScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        kelva::test::writeBoxSettings(m_folder);
        QFile style(m_folder.file("qssfiles/style.qss"));
        QVERIFY(style.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(style.readAll()));
    }

    void splashStandsInTheMiddle()
    {
        UcSplashScreen splash;
        splash.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        // The test's X screen is 1600 by 1000 (kelva_test); the 610 by 250 card stands
        // 495 from the left and 375 from the top.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1600, 1000));
        QCOMPARE(splash.geometry(), QRect(495, 375, 610, 250));
        // The frame is painted by the style sheet, not left bare.
        const QImage card = splash.grab().toImage();
        QCOMPARE(QColor(card.pixel(15, 125)).name(), QColor("#2a8bd8").name());
        shoot(&splash, "splash");
        splash.closeScreen();
    }

    void boxKindsShow_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"critical", "warning", "question", "information"})
            QTest::newRow(kind) << QString(kind);
    }
    void boxKindsShow()
    {
        QFETCH(QString, kind);
        const kelva::test::FixtureSettings settings;
        auto box = CustomizeMessageBox_Ok(
            settings, "Dosya <b>deneme.py</b> kaydedilemedi.<br>Lütfen tekrar deneyin.", kind,
            true);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QVERIFY(box->width() > 100 && box->height() > 99);
        shoot(box.get(), "box-" + kind);
    }

private:
    void shoot(QWidget *shown, const QString &name)
    {
        const QString dir = qEnvironmentVariable("KELVA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QVERIFY(kelva::test::painted(shown));
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/" + name + ".png");
    }

    kelva::test::ProgramFolder m_folder;
};

QTEST_MAIN(TestScreens)
#include "tst_screens_display.moc"
