/*
 * Checks the widget kit: the object names its widgets carry, constructor arguments reaching the Qt
 * base class, where the dialog and the splash card stand, and how centring rounds. A slot with
 * several cases has a _data() partner that fills a table, and QtTest runs the slot once per row.
 * The slots share no state; each builds the widgets it looks at. The splash test takes its
 * expected position from centredPosition(), whose own results are pinned by the centring table.
 */
#include "widgets/dialog.h"
#include "widgets/splashscreen.h"
#include "widgets/widgets.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kelva::widgets;

using WidgetFactory = std::function<QWidget *()>;
// QtTest passes table cells through Qt's meta-type system, so this type must be declared before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(WidgetFactory)

class TestKit : public QObject
{
    Q_OBJECT
private slots:
    void kitWidgetsCarryTheirNames_data()
    {
        // Rows hold factories, not finished widgets, so a widget exists only while its own row
        // runs.
        QTest::addColumn<WidgetFactory>("make");
        QTest::addColumn<QStringList>("names"); // the widget's, then its parts'
        QTest::newRow("MessageBox")
            << WidgetFactory([] { return new MessageBox; }) << QStringList{"widgetMessageBox"};
        QTest::newRow("Label") << WidgetFactory([] { return new Label("Yazı tipi"); })
                               << QStringList{"widgetLabel"};
        QTest::newRow("WhiteLabel")
            << WidgetFactory([] { return new WhiteLabel; }) << QStringList{"widgetWhiteLabel"};
        QTest::newRow("PushButton")
            << WidgetFactory([] { return new PushButton; }) << QStringList{"widgetPushButton"};
        QTest::newRow("RadioButton") << WidgetFactory([] { return new RadioButton("Açık"); })
                                     << QStringList{"widgetRadioButton"};
        QTest::newRow("ListWidget") << WidgetFactory([] { return new ListWidget; })
                                    << QStringList{"widgetListWidget", "widgetVerticalScrollBar",
                                                   "widgetHorizontalScrollBar"};
        QTest::newRow("TabWidget") << WidgetFactory([] { return new TabWidget; })
                                   << QStringList{"widgetTabWidget", "widgetTabBar"};
        QTest::newRow("TextEdit") << WidgetFactory([] {
            return new TextEdit;
        }) << QStringList{"widgetTextEdit", "widgetTextEditScrollBarV", "widgetTextEditScrollBarH"};
    }
    void kitWidgetsCarryTheirNames()
    {
        QFETCH(WidgetFactory, make);
        QFETCH(QStringList, names);
        std::unique_ptr<QWidget> widget(make());
        QStringList found{widget->objectName()};
        // The vertical bar's name goes in before the horizontal one's, the order the rows use,
        // because the lists are compared element by element. A widget that is no scroll area adds
        // nothing here.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(widget.get()))
            found << area->verticalScrollBar()->objectName()
                  << area->horizontalScrollBar()->objectName();
        if (auto *tabs = qobject_cast<QTabWidget *>(widget.get()))
            found << tabs->tabBar()->objectName();
        QCOMPARE(found, names);
    }

    void kitWidgetsTakeTheirBasesArguments()
    {
        QWidget parent;
        // The parent owns the button and deletes it when the slot ends, hence the plain new.
        auto *button = new PushButton("Kaydet", &parent);
        QCOMPARE(button->text(), QString("Kaydet"));
        QCOMPARE(button->parentWidget(), &parent);
        button->setObjectName("saveButton"); // a caller may rename it
        QCOMPARE(parent.findChild<PushButton *>("saveButton"), button);
    }

    void dialogStandsOffTheMainWindow_data()
    {
        QTest::addColumn<QPoint>("mainCorner");
        QTest::newRow("origin") << QPoint(0, 0);
        QTest::newRow("moved") << QPoint(120, 80);
        // No screen limit is applied to the offset: this row expects the dialog at (5200, 4100).
        QTest::newRow("off the screen") << QPoint(5000, 4000);
    }
    void dialogStandsOffTheMainWindow()
    {
        QFETCH(QPoint, mainCorner);
        QWidget mainWindow;
        // The move has to come before the dialog is built, whose expected place is counted from
        // this corner: (120, 80) gives (320, 180).
        mainWindow.move(mainCorner);
        QObject editor;
        Dialog dialog(&mainWindow, &editor);
        QCOMPARE(dialog.geometry(), QRect(mainCorner + QPoint(200, 100), QSize(500, 400)));
        // The main window is remembered but does not become the QObject parent, so destroying it
        // would not delete the dialog.
        QCOMPARE(dialog.parent(), nullptr);
        QCOMPARE(dialog.mainWindow(), &mainWindow);
    }

    void fontDialogCarriesTheLogo()
    {
        fontDialog carrier;
        QVERIFY(!carrier.windowIcon().isNull());
        QVERIFY(!carrier.isVisible());
    }

    void centringRoundsDown_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("corner");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QPoint(655, 415);
        QTest::newRow("1366x768") << QSize(1366, 768) << QPoint(378, 259);
        QTest::newRow("1280x1024") << QSize(1280, 1024) << QPoint(335, 387);
        QTest::newRow("smaller than the card") << QSize(600, 240) << QPoint(-5, -5);
        // The row that tells rounding down from cutting off: (599 - 610) / 2 is -5.5 and must give
        // -6, (249 - 250) / 2 is -0.5 and must give -1. Plain integer division would give -5 and
        // 0.
        QTest::newRow("599 wide, 249 high") << QSize(599, 249) << QPoint(-6, -1);
    }
    void centringRoundsDown()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, corner);
        QCOMPARE(centredPosition(screen, QSize(610, 250)), corner);
    }

    void splashIsAFixedCardOnThePrimaryScreen()
    {
        UcSplashScreen splash;
        QVERIFY(!splash.isVisible());
        QCOMPARE(splash.objectName(), QString("SplashScreen"));
        QCOMPARE(splash.size(), QSize(610, 250));
        // Equal minimum and maximum sizes are what keep the card from being resized.
        QCOMPARE(splash.minimumSize(), QSize(610, 250));
        QCOMPARE(splash.maximumSize(), QSize(610, 250));
        QVERIFY(splash.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!splash.isModal());
        QVERIFY(splash.windowTitle().isEmpty());
        QCOMPARE(splash.container_widget->windowTitle(), QString("SplashScreen"));
        QCOMPARE(splash.container_widget->geometry(), QRect(0, 0, 609, 249));
        QCOMPARE(splash.frame->objectName(), QString("SplashFrame"));
        QVERIFY(splash.label->hasScaledContents());
        QVERIFY(!splash.label->pixmap(Qt::ReturnByValue).isNull());
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        // The card is already centred before it is shown, measured on the whole screen and not on
        // the area left free by panels.
        QCOMPARE(splash.pos(), centredPosition(screen, QSize(610, 250)));

        // Changing window flags hides a widget in Qt, so this comes before show().
        splash.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        splash.show();
        splash.closeScreen();
        QVERIFY(!splash.isVisible());
        // Closing a second time must do no harm.
        splash.closeScreen();
        QVERIFY(!splash.isVisible());
    }
};

QTEST_MAIN(TestKit)
#include "tst_kit.moc"
