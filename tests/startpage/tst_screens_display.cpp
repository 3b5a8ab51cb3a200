// The start page on a real X screen: the style sheet paints every part of it (without a
// compositing manager see-through parts would show black), and a picture is kept for
// review in the build tree.

#include "config/configuration.h"
#include "startpagetest.h"
#include "support/painted.h"

#include "packages/appjarinstaller.h"
#include "packages/loadingmessagebox.h"
#include "startpage/startpage.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QtTest>

using kelva::startpage::StartPage;
using namespace kelva::test;

namespace {

QString readStyleSheet()
{
    QFile file(kelva::config::Configuration::getHomeDir() + "qssfiles/style.qss");
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// The share of pure black pixels in a rectangle of the picture.
double blackShare(const QImage &image, const QRect &area)
{
    int black = 0;
    int all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            ++all;
            if ((image.pixel(x, y) & 0xffffff) == 0)
                ++black;
        }
    }
    return all ? double(black) / all : 1.0;
}

} // namespace

class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void pageOnScreen_data();
    void pageOnScreen();
    void installerBoxOnScreen();
};

void TestScreens::pageOnScreen_data()
{
    QTest::addColumn<bool>("withRecents");
    QTest::newRow("empty") << false;
    QTest::newRow("recents") << true;
}

void TestScreens::pageOnScreen()
{
    QFETCH(bool, withRecents);
    ProgramFolder folder;
    QTemporaryDir scratch;
    setSelectedPython(FakePython{}.write(scratch.path()));
    kelva::config::Configuration::fromDisk().updateConfig("PreferenceRecent", "prefrecent",
                                                          "second");
    if (withRecents)
        folder.write(
            "Data/recents.json",
            R"({"files": [{"filename": "kaplumbaga.py", "filepath": "/home/ogrenci/Belgeler/KelvaKutu/kaplumbaga.py", "opendate": "21/12/2026 09:05:00"}, {"filename": "hesap_makinesi_uzun_bir_ad.py", "filepath": "/home/ogrenci/Belgeler/KelvaKutu/dersler/hafta_12/hesap_makinesi_uzun_bir_ad.py", "opendate": "20/12/2026 14:30:12"}]})");
    qApp->setStyleSheet(readStyleSheet());

    FakeHost host;
    StartPage page(&host, {QStringLiteral("kelva")});
    QTRY_VERIFY(page.isBuilt());
    QVERIFY(kelva::test::painted(&page));

    const QRect onScreen(page.pos(), page.size());
    const QImage shot =
        page.screen()
            ->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height())
            .toImage();
    QDir().mkpath(KELVA_SCREENSHOT_DIR);
    shot.save(QStringLiteral(KELVA_SCREENSHOT_DIR "/startpage-%1.png")
                  .arg(withRecents ? "recents" : "empty"));

    // Every line of a wrapped path is shown, also beside a file name wider than the path.
    for (int i = 0; i < page.lw_recent->count(); ++i) {
        const auto *path = page.lw_recent->itemWidget(page.lw_recent->item(i))
                               ->findChild<QLabel *>(QStringLiteral("lblDescriptionRecent"));
        QVERIFY(path);
        QVERIFY2(path->height() >= path->heightForWidth(path->width()), "path cut off");
    }
    QCOMPARE(page.size(), QSize(1004, 660));
    const QSize screen = page.screen()->geometry().size();
    QCOMPARE(page.pos(), QPoint((screen.width() - 1004) / 2, (screen.height() - 660) / 2));
    // Inside both panels (the rounded corners aside) nothing is left unpainted.
    const auto inPage = [&](QWidget *w) {
        const QRect r(w->mapTo(&page, QPoint(0, 0)), w->size());
        return r.adjusted(12, 12, -12, -12);
    };
    QVERIFY2(blackShare(shot, inPage(page.pnl_left)) < 0.02, "left panel shows black");
    QVERIFY2(blackShare(shot, inPage(page.pnl_right)) < 0.02, "right panel shows black");
    // The left card and the white right panel are told apart.
    const QRect left = inPage(page.pnl_left);
    const QColor leftColour(shot.pixel(left.left() + 4, left.bottom() - 4));
    const QColor rightColour(shot.pixel(inPage(page.pnl_right).topRight() + QPoint(-4, 4)));
    QVERIFY(leftColour != rightColour);
    QVERIFY(page.pnl_left->width() > 380 && page.pnl_right->width() >= 480);
    // The help entry shows its whole title beside its 260-pixel margin.
    QWidget *help = page.btnHelp;
    QVERIFY(help->sizeHint().width() <= help->width());
}

void TestScreens::installerBoxOnScreen()
{
    ProgramFolder folder;
    QTemporaryDir scratch;
    FakePython python;
    python.pipSleep = 30;
    kelva::packages::appJarTimeouts().pipMs = 1500;
    // Offline with an archive: the box waits for the (hanging) pip run.
    QDir().mkpath(scratch.path() + "/Data/packages");
    QFile(kelva::packages::AppJarInstaller::archivePath(scratch.path() + "/"))
        .open(QIODevice::WriteOnly);
    kelva::packages::AppJarInstaller installer({python.write(scratch.path()), scratch.path() + "/",
                                                QUrl("http://127.0.0.1:9"),
                                                kelva::packages::appJarTimeouts()});
    kelva::packages::LoadingMessageBox box;
    box.applyLook(QFont(QStringLiteral("DejaVu Sans"), 16));
    QImage shot;
    QStringList cut;
    kelva::widgets::testing::onNextModal([&](QWidget *modal) {
        QVERIFY(kelva::test::painted(modal));
        shot = modal->grab().toImage();
        // Each line whole inside the box, in the font it was given.
        for (const QLineEdit *line : modal->findChildren<QLineEdit *>())
            if (!modal->rect().contains(line->geometry())
                || line->fontMetrics().horizontalAdvance(line->text()) > line->width() - 6
                || line->fontMetrics().height() > line->height())
                cut << line->text();
    });
    box.execute(&installer);

    QVERIFY(!shot.isNull());
    shot.save(QStringLiteral(KELVA_SCREENSHOT_DIR "/installer-box.png"));
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(box.buttons().isEmpty());
    const auto lines = box.findChildren<QLineEdit *>();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0)->text(), QStringLiteral("Kurulum yapılıyor"));
    QCOMPARE(lines.at(1)->text(), QStringLiteral("Lütfen bekleyiniz..."));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    // The light blue band along the top.
    QCOMPARE(QColor(shot.pixel(shot.width() / 2, 3)), QColor(QStringLiteral("#00ccff")));
}

QTEST_MAIN(TestScreens)
#include "tst_screens_display.moc"
