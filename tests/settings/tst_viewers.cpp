/*
 * Checks the help viewer, the about viewer and the clickable label offscreen, with plain labels or
 * no page at all in place of web content. init() gives each test a fresh program folder, settings
 * object and opener window; the test then builds its widget on the stack and compares geometry,
 * parentage, fonts or signal counts. The expected positions are fixed numbers worked out from the
 * opener's position or from the 800 x 600 screen, so a change to either means working them out
 * again.
 */
#include "settings/clickablelabel.h"
#include "settings/gpldialog.h"
#include "settings/helpdialog.h"
#include "settingstest.h"
#include "support/fixturesettings.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace kelva::settings;
using namespace kelva::test;

class TestViewers : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<kelva::test::FixtureSettings> m_settings;
    std::unique_ptr<QWidget> m_window;

private slots:
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        m_settings = std::make_unique<kelva::test::FixtureSettings>();
        m_window = std::make_unique<QWidget>();
        // The about viewer's expected position (230, 140) is counted from this point.
        m_window->move(30, 40);
    }
    void cleanup()
    {
        // Undone in the reverse order of init(), so the window goes before the settings and the
        // folder goes last.
        m_window.reset();
        m_settings.reset();
        m_folder.reset();
    }

    void helpViewerWithoutPage()
    {
        HelpDialog viewer(m_window.get());
        QCOMPARE(viewer.objectName(), QString("HelpWidget"));
        QCOMPARE(viewer.windowTitle(), QString("Yardım"));
        QCOMPARE(viewer.minimumSize(), QSize(1200, 700));
        QCOMPARE(viewer.size(), QSize(1200, 700));
        QVERIFY(!viewer.isVisible());
        QVERIFY(!viewer.isModal());
        QVERIFY(viewer.isWindow());
        QVERIFY(viewer.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(!(viewer.windowFlags() & Qt::WindowContextHelpButtonHint));
        // The opener passed to the constructor does not become the Qt parent, so deleting the
        // opener would not delete the viewer.
        QCOMPARE(viewer.parentWidget(), nullptr);
        // Wider and taller than the 800 x 600 offscreen screen: negative, from the origin.
        QCOMPARE(viewer.pos(), QPoint(-200, -50));
    }

    // Odd differences show which way halves go: (800 - 1377) / 2 is -288.5 and must give -289,
    // (600 - 701) / 2 is -50.5 and must give -51. Plain integer division cuts towards zero and
    // would give -288 and -50.
    void helpViewerCentresRoundingDown()
    {
        HelpDialog viewer(m_window.get());
        // Both sides stay above the minimum of 1200 x 700, so the resize is not clamped.
        viewer.resize(1377, 701);
        viewer.center();
        QCOMPARE(viewer.pos(), QPoint(-289, -51));
    }

    void viewerOwnsThePageItShows()
    {
        auto *page = new QLabel("sayfa");
        // A QPointer turns null when its object is deleted, which makes the deletion visible once
        // the inner block has destroyed the viewer.
        QPointer<QLabel> alive(page);
        {
            HelpDialog viewer(m_window.get(), page);
            QCOMPARE(page->parentWidget(), &viewer);
            QCOMPARE(viewer.view(), page);
        }
        QVERIFY(alive.isNull());
    }

    void aboutViewerWithoutPageShowsOnlyClose()
    {
        GPLDialog viewer(m_window.get(), nullptr, *m_settings);
        QCOMPARE(viewer.objectName(), QString("GPLWidget"));
        QCOMPARE(viewer.windowTitle(), QString("Kelva Hakkında"));
        QCOMPARE(viewer.minimumSize(), QSize(800, 570));
        // Where the base put it: 200 right of and 100 below the opener.
        QCOMPARE(viewer.pos(), QPoint(230, 140));
        // The search goes through nested children too, so a second button anywhere in the dialog
        // fails the count.
        const auto buttons = viewer.findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 1);
        QPushButton *close = buttons.first();
        QCOMPARE(close->objectName(), QString("closeButton"));
        QCOMPARE(close->text(), QString("KAPAT"));
        QCOMPARE(close->minimumSize(), QSize(100, 41));
        QCOMPARE(close->maximumSize(), QSize(100, 41));
        QCOMPARE(close->font().family(), QString("Segoe UI"));
        QCOMPARE(close->font().pointSize(), 10);
    }

    void closeActsOnThePressAlone()
    {
        // exec() blocks, so the press comes from a timer that fires inside its event loop. No
        // release is sent, and visibility is read right after the press.
        GPLDialog viewer(m_window.get(), new QLabel("lisans"), *m_settings);
        QPushButton *close = viewer.findChild<QPushButton *>("closeButton");
        // Starts as true so that the test fails if the first timer never runs.
        bool stillOpenAfterPress = true;
        QTimer::singleShot(0, &viewer, [&] {
            QTest::mousePress(close, Qt::LeftButton);
            stillOpenAfterPress = viewer.isVisible();
        });
        // Ends a dialog that ignored the press, so the test cannot hang. Such a run lasts about
        // 3000 ms, which the 2500 ms limit below tells from a normal close.
        QTimer::singleShot(3000, &viewer, [&] { viewer.reject(); });
        QElapsedTimer clock;
        clock.start();
        viewer.exec();
        QVERIFY(!stillOpenAfterPress);
        QVERIFY(clock.elapsed() < 2500);
    }

    // Without the font settings the button takes the interface font's defaults.
    void aboutViewerWithoutTheInterfaceFont()
    {
        QByteArray text = settingsFile();
        // replace() leaves the text alone when the pattern is absent, so both patterns have to
        // match settingsFile() to the letter.
        text.replace("[Font]", "[Unused]");
        text.replace("editorsize = 10", "editorsize = on");
        m_folder->write("Config/kelva.ini", text);
        GPLDialog viewer(m_window.get(), nullptr, *m_settings);
        const auto *close = viewer.findChild<QPushButton *>("closeButton");
        QVERIFY(close);
        QCOMPARE(close->font().family(), QFont("Segoe UI").family());
        QCOMPARE(close->font().pointSize(), 10);
    }

    // Every press is one click, wherever it lands and with any button; releases are none.
    void clickableLabelSignalsEachPress()
    {
        clickableLabel label;
        label.setTextFormat(Qt::RichText);
        label.setText("[<a href=#>Tüm Verileri Sil</a>]");
        label.resize(200, 22);
        QSignalSpy clicked(&label, &clickableLabel::clicked);
        QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(190, 11));
        QCOMPARE(clicked.count(), 1);
        QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(190, 11));
        QCOMPARE(clicked.count(), 1);
        // Without a point QTest aims at the centre of the widget.
        QTest::mousePress(&label, Qt::RightButton);
        QTest::mouseRelease(&label, Qt::RightButton);
        QCOMPARE(clicked.count(), 2);
        // A double click as the system delivers it: press, release, double click, release.
        QTest::mousePress(&label, Qt::LeftButton);
        QTest::mouseRelease(&label, Qt::LeftButton);
        QTest::mouseDClick(&label, Qt::LeftButton);
        QTest::mouseRelease(&label, Qt::LeftButton);
        // Two clicks so far, one for the press and one for the double click make 4.
        QCOMPARE(clicked.count(), 4);
    }
};

QTEST_MAIN(TestViewers)
#include "tst_viewers.moc"
