// The exam's pictures and notices as the learner sees them, without the page engine: the
// notice that takes the question's place reads on the dark page, and a question picture
// in its viewer keeps its shape.

#include "config/configuration.h"
#include "config/settings.h"
#include "exam/examwindow.h"
#include "exam/imageviewer.h"
#include "fakehost.h"
#include "support/modalanswer.h"
#include "support/namedchild.h"
#include "support/testenv.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QTcpServer>
#include <QtTest>

using namespace kelva;

namespace {
// Pixels clearly lighter than the page's #202020.
int lightPixels(const QImage &picture)
{
    int light = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            light += QColor(picture.pixel(x, y)).lightness() > 150;
    return light;
}
} // namespace

class TestExamPage : public QObject
{
    Q_OBJECT

private slots:
    void noticeReadsOnTheDarkPage();
    void viewerKeepsThePictureShape();
};

void TestExamPage::noticeReadsOnTheDarkPage()
{
    test::ProgramFolder folder;
    QTcpServer gone; // an address where nothing answers: the question never comes
    QVERIFY(gone.listen(QHostAddress::LocalHost));
    const quint16 port = gone.serverPort();
    gone.close();
    config::Configuration::fromDisk().updateConfig("ServerAddress", "server_address",
                                                   QStringLiteral("http://127.0.0.1:%1").arg(port));
    config::Configuration::fromDisk().updateConfig("ExamLogging", "ExamLog_folder", "Log");
    test::FakeHost host;
    exam::ExamWindow w(&host, QStringLiteral("t"),
                       QJsonObject{{"exam_id", 7}, {"exam_name", "Döngüler"}, {"exam_time", 40}});
    w.setPortalTimeoutMs(500);
    w.show();
    widgets::testing::answerNextModal(QStringLiteral("Evet"));
    w.startExamClick();
    QVERIFY(w.logStarted());
    auto *notice = w.findChild<QLabel *>(QStringLiteral("missingEngineNotice"));
    QVERIFY(notice);
    QVERIFY(notice->isVisible());
    QWidget *examPage = test::namedChild<QWidget>(w, "examPage");
    QImage page =
        examPage->grab(QRect(notice->mapTo(examPage, QPoint(0, 0)), notice->size())).toImage();
    QVERIFY2(lightPixels(page) > 200, qPrintable(QString::number(lightPixels(page))));
    w.countdown()->stop();
    w.hide();
}

void TestExamPage::viewerKeepsThePictureShape()
{
    QImage red(120, 80, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    exam::ImageWidget image(QString::fromLatin1(png.toBase64()));
    image.resize(320, 320);
    image.show();
    QVERIFY(QTest::qWaitForWindowExposed(&image));
    image.label->resize(300, 300);
    const QImage shown = image.label->grab().toImage();
    // 120 x 80 scaled to 300 x 200, centred: black bands above and below.
    QCOMPARE(QColor(shown.pixel(150, 150)), QColor(Qt::red));
    QVERIFY(QColor(shown.pixel(150, 20)) != QColor(Qt::red));
    QVERIFY(QColor(shown.pixel(150, 280)) != QColor(Qt::red));
    QCOMPARE(QColor(shown.pixel(5, 150)), QColor(Qt::red));
}

int main(int argc, char **argv)
{
    // No page engine: the views show their notice.
    qputenv("KELVA_WEBVIEW_MODULE", "/nonexistent/kelva_webengine.so");
    QApplication app(argc, argv);
    TestExamPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exampage.moc"
