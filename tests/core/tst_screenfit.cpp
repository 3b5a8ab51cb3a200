/*
 * Checks the arithmetic that fits a window to a screen, with plain rectangles and no window shown.
 * Each row gives the free screen area, the window's geometry without its frame, the frame's
 * margins and the size limits. fit() passes them to fitWindow() and compares the placed rectangle,
 * both new limits and the wish to maximise.
 */
#include "core/screenfit.h"

#include <QtTest>

using kelva::core::fitWindow;
using kelva::core::WindowFit;

// Lets QMargins travel through a table column and QFETCH.
Q_DECLARE_METATYPE(QMargins)

class ScreenFitTest : public QObject
{
    Q_OBJECT

private slots:
    void fit_data();
    void fit();
};

// Among the rows with a known screen, maximise is expected exactly where the least size does not
// fit into the free area. The least size is then lowered in the direction that is too large and
// kept in the other: 1250x800 becomes 1250x768. For the fixed 850x850 window the largest size
// grows to 1366x850, since its width would otherwise stop it from filling the screen.
void ScreenFitTest::fit_data()
{
    const QSize none(16777215, 16777215); // no largest size
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    QTest::addColumn<QRect>("placed");
    QTest::addColumn<QSize>("newMinimum");
    QTest::addColumn<QSize>("newMaximum");
    QTest::addColumn<bool>("maximise");

    // The main window, centred by its own size on a school laptop: too high by 32 px.
    QTest::newRow("main window, 1366x768")
        << QRect(0, 0, 1366, 768) << QRect(58, -16, 1250, 800) << QMargins() << QSize(1250, 800)
        << none << QRect(0, 0, 1366, 768) << QSize(1250, 768) << none << true;
    // The panel takes 27 of 768 pixels, so 741 remain and both the placed rectangle and the least
    // height follow.
    QTest::newRow("main window, a panel at the top")
        << QRect(0, 27, 1366, 741) << QRect(58, -16, 1250, 800) << QMargins() << QSize(1250, 800)
        << none << QRect(0, 27, 1366, 741) << QSize(1250, 741) << none << true;
    // The frame is taken off the screen area first: 1366 - 1 - 1 = 1364 wide and 768 - 29 - 1 =
    // 738 high, starting at (1, 29).
    QTest::newRow("main window, framed")
        << QRect(0, 0, 1366, 768) << QRect(58, -16, 1250, 800) << QMargins(1, 29, 1, 1)
        << QSize(1250, 800) << none << QRect(1, 29, 1364, 738) << QSize(1250, 738) << none << true;
    QTest::newRow("main window, 1920x1080: nothing changes")
        << QRect(0, 0, 1920, 1080) << QRect(335, 140, 1250, 800) << QMargins() << QSize(1250, 800)
        << none << QRect(335, 140, 1250, 800) << QSize(1250, 800) << none << false;
    // Coordinates run across all screens, so the left edge to respect is 1920, not 0.
    QTest::newRow("a second screen to the right")
        << QRect(1920, 0, 1366, 768) << QRect(2000, 0, 1250, 800) << QMargins() << QSize(1250, 800)
        << none << QRect(1920, 0, 1366, 768) << QSize(1250, 768) << none << true;
    // A fixed size larger than the screen: the least and the largest size make room.
    QTest::newRow("fixed window higher than the screen")
        << QRect(0, 0, 1366, 768) << QRect(258, 0, 850, 850) << QMargins() << QSize(850, 850)
        << QSize(850, 850) << QRect(0, 0, 1366, 768) << QSize(850, 768) << QSize(1366, 850) << true;
    // Larger than the screen but free to shrink: it shrinks, and is not maximised.
    QTest::newRow("window higher than the screen, small least size")
        << QRect(0, 0, 1366, 768) << QRect(258, -41, 850, 850) << QMargins() << QSize(300, 300)
        << none << QRect(258, 0, 850, 768) << QSize(300, 300) << none << false;
    // The window keeps its size and is pushed back until its frame fits: 1366 - 1 - 450 = 915 and
    // 768 - 1 - 300 = 467.
    QTest::newRow("dialog out at the bottom right")
        << QRect(0, 0, 1366, 768) << QRect(1200, 700, 450, 300) << QMargins(1, 29, 1, 1)
        << QSize(0, 0) << none << QRect(915, 467, 450, 300) << QSize(0, 0) << none << false;
    QTest::newRow("dialog out at the top left")
        << QRect(0, 0, 1366, 768) << QRect(-40, -10, 450, 300) << QMargins() << QSize(0, 0) << none
        << QRect(0, 0, 450, 300) << QSize(0, 0) << none << false;
    QTest::newRow("dialog inside stays")
        << QRect(0, 0, 1366, 768) << QRect(100, 100, 450, 300) << QMargins() << QSize(0, 0) << none
        << QRect(100, 100, 450, 300) << QSize(0, 0) << none << false;
    // An invalid area leaves everything as it was, and fit() skips its containment check for this
    // row.
    QTest::newRow("no screen known")
        << QRect() << QRect(58, -16, 1250, 800) << QMargins() << QSize(1250, 800) << none
        << QRect(58, -16, 1250, 800) << QSize(1250, 800) << none << false;
}

void ScreenFitTest::fit()
{
    QFETCH(QRect, available);
    QFETCH(QRect, geometry);
    QFETCH(QMargins, frame);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    const WindowFit fit = fitWindow(available, geometry, frame, minimum, maximum);
    QTEST(fit.geometry, "placed");
    QTEST(fit.minimumSize, "newMinimum");
    QTEST(fit.maximumSize, "newMaximum");
    QTEST(fit.maximise, "maximise");
    // Holds for each row with a screen, whatever its expected values say: the window together with
    // its frame lies inside the free area.
    if (available.isValid())
        QVERIFY(available.contains(fit.geometry.marginsAdded(frame)));
}

QTEST_GUILESS_MAIN(ScreenFitTest)
#include "tst_screenfit.moc"
