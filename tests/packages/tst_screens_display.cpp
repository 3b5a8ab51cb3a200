// The package manager on a real X screen: where it stands, what its form paints at
// opening and with a package shown, and pictures kept for review in the build tree.

#include "config/configuration.h"
#include "packagestest.h"
#include "support/fixturesettings.h"
#include "support/painted.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QtTest>

using namespace kelva::packages;
using namespace kelva::test;

// Shows the package dialog on a real screen, fed by a fake pip and a one-package local index, and
// checks its place, colours and buttons partly from grabbed pixels. One dialog passes through
// three states, just opened, installed package shown and removal running, and shoot() saves a
// picture of each. The steps depend on their order: the style sheet is set before the dialog is
// built, and each state starts from the one before.
class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void dialogOnScreen();
};

namespace {

// Grabs the window's rectangle from the whole screen, so the picture holds what is really
// displayed there. The painted() call comes first because the grab copies the screen as it is at
// that moment.
QImage shoot(QWidget *window, const QString &name)
{
    kelva::test::painted(window);
    const QImage shot =
        window->screen()
            ->grabWindow(0, window->x(), window->y(), window->width(), window->height())
            .toImage();
    QDir().mkpath(KELVA_SCREENSHOT_DIR);
    // The name "opened" gives packages-opened.png; a later run replaces the picture.
    shot.save(QStringLiteral(KELVA_SCREENSHOT_DIR "/packages-%1.png").arg(name));
    return shot;
}

// Reads one pixel near the lower right corner of the pane, away from text that starts at the top
// left. For a pane of 400 by 200 at (10, 20) it is the point (380, 210). The shot has to begin at
// the dialog's own corner for this to fit.
QColor paneColour(const QImage &shot, const PMDialog &dialog)
{
    const QPoint corner = dialog.Description_line->mapTo(&dialog, QPoint(0, 0));
    return QColor(shot.pixel(
        corner
        + QPoint(dialog.Description_line->width() - 30, dialog.Description_line->height() - 10)));
}

} // namespace

void TestScreens::dialogOnScreen()
{
    QTemporaryDir work;
    writeDocument(work.path() + "/index", "requests", R"({"info":{"name":"requests",
        "version":"2.31.0","summary":"Python HTTP for Humans.","author":"Kenneth Reitz",
        "home_page":"https://requests.readthedocs.io",
        "requires_dist":["charset-normalizer<4,>=2","idna<4,>=2.5","PySocks!=1.5.7,>=1.5.6; extra == 'socks'"]},
        "releases":{"2.28.2":[],"2.30.0":[],"2.31.0":[]}})");
    LocalIndex index(work.path() + "/index");
    qputenv("KELVA_PACKAGE_INDEX", index.url().toUtf8());
    ProgramFolder folder;
    FakePip pip(folder.home());
    // requests is installed as 2.30.0 while the index offers 2.31.0; this gap is what makes the
    // update button usable further down.
    pip.setList(R"([{"name":"pip","version":"23.0.1"},{"name":"requests","version":"2.30.0"},
        {"name":"setuptools","version":"66.1.1"},{"name":"Pygame","version":"2.5.2"}])");
    setSelectedPython(pip.python());
    QFile sheet(kelva::config::Configuration::getHomeDir() + "qssfiles/style.qss");
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));

    kelva::test::FixtureSettings settings;
    PMDialog dialog(nullptr, nullptr, settings, PMDialog::Mode::BuildOnly);
    dialog.show();
    // Before the window is exposed, a grab could still show what lies behind it.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_VERIFY(dialog.isListed());
    const QImage opened = shoot(&dialog, "opened");
    QCOMPARE(dialog.size(), QSize(620, 393));
    const QSize screen = dialog.screen()->geometry().size();
    // Centred with whole-number division: on a screen of 1920 by 1080 the corner is at (650, 343),
    // the half pixel of 687 / 2 being dropped.
    QCOMPARE(dialog.pos(), QPoint((screen.width() - 620) / 2, (screen.height() - 393) / 2));
    // The pane has this colour while no package is shown and turns white with the package page
    // below.
    QCOMPARE(paneColour(opened, dialog), QColor(255, 203, 201));
    QVERIFY(dialog.Update_button->isHidden());

    dialog.Search_line->setText("requests");
    QTest::mouseClick(dialog.Search_button, Qt::LeftButton);
    QVERIFY(answered(dialog));
    dialog.Version_list->setCurrentText("2.31.0");
    const QImage shown = shoot(&dialog, "installed-package");
    QCOMPARE(paneColour(shown, dialog), QColor(255, 255, 255));
    QVERIFY(dialog.Update_button->isVisible() && dialog.Update_button->isEnabled());
    QCOMPARE(dialog.Download_button->text(), QString("Kaldır"));
    // The two action buttons stand side by side and both are painted blue.
    const QRect update(dialog.Update_button->mapTo(&dialog, QPoint(0, 0)),
                       dialog.Update_button->size());
    const QRect main(dialog.Download_button->mapTo(&dialog, QPoint(0, 0)),
                     dialog.Download_button->size());
    // right() is the last column inside the button, so a small overlap is allowed: with
    // main.left() at 400, 403 passes and 404 fails.
    QVERIFY(update.right() < main.left() + 4);
    // Only the blue channel is compared, so the exact shade may change in the style sheet.
    QCOMPARE(QColor(shown.pixel(update.center())).blue() > 150, true);
    QCOMPARE(QColor(shown.pixel(main.center())).blue() > 150, true);

    // pip's lines in the pane, in Turkish, while a removal runs.
    writeScript(pip.python(), "echo 'Found existing installation: requests 2.30.0'\n"
                              "echo 'Uninstalling requests-2.30.0:'\nsleep 2\nexit 0\n");
    BoxScript boxes({"Tamam"}, 20000);
    QTest::mouseClick(dialog.Download_button, Qt::LeftButton);
    // The script sleeps for two seconds after its two lines, which leaves time to see the pane,
    // take the picture and find the widgets disabled before the run ends.
    QTRY_VERIFY(dialog.Description_line->toPlainText().contains("Kaldırılıyor: requests-2.30.0"));
    shoot(&dialog, "running");
    QVERIFY(!dialog.Search_line->isEnabled() && !dialog.Download_button->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isRunning(), 20000);
    // Comparing the whole list also proves that no second box was opened.
    QCOMPARE(boxes.texts, QStringList{"Paket Başarılı Bir Şekilde Kaldırıldı."});
    qunsetenv("KELVA_PACKAGE_INDEX");
}

QTEST_MAIN(TestScreens)
#include "tst_screens_display.moc"
