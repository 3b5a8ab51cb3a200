// A web view whose page engine cannot be opened, and what the program links without it.

#include "webview/webview.h"

#include <QApplication>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

using kelva::webview::WebView;

class TestMissingEngine : public QObject
{
    Q_OBJECT

private slots:
    // Every call still answers, after it has returned, and the view shows the notice.
    void viewWithoutEngine()
    {
        WebView view;
        QVERIFY(!view.hasEngine());
        auto *notice = view.findChild<QLabel *>(QStringLiteral("missingEngineNotice"));
        QVERIFY(notice);
        QCOMPARE(notice->text(), WebView::missingEngineText());
        QVERIFY(notice->text().contains(QStringLiteral("gösterilemiyor")));

        QSignalSpy loaded(&view, &WebView::loadFinished);
        view.load(QUrl(QStringLiteral("file:///yok.html")));
        view.setHtml(QStringLiteral("<p>x</p>"));
        QCOMPARE(loaded.count(), 0);
        QTRY_COMPARE(loaded.count(), 2);
        QCOMPARE(loaded.at(0).at(0).toBool(), false);
        QCOMPARE(loaded.at(1).at(0).toBool(), false);

        bool answered = false;
        QVariant result(42);
        view.runJavaScript(QStringLiteral("1 + 1"), [&](const QVariant &v) {
            answered = true;
            result = v;
        });
        QVERIFY(!answered);
        QTRY_VERIFY(answered);
        QVERIFY(!result.isValid());

        QSignalSpy pdf(&view, &WebView::pdfPrintingFinished);
        view.printToPdf(QStringLiteral("/tmp/yok.pdf"),
                        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}));
        QTRY_COMPARE(pdf.count(), 1);
        QCOMPARE(pdf.at(0).at(0).toString(), QStringLiteral("/tmp/yok.pdf"));
        QCOMPARE(pdf.at(0).at(1).toBool(), false);

        view.setZoomFactor(2.0);
        QCOMPARE(view.zoomFactor(), 1.0);
        QVERIFY(view.url().isEmpty());
        QVERIFY(view.title().isEmpty());
    }

    // The print callback may own the printer, so it runs even when the view has gone.
    void printAnswersAfterTheViewHasGone()
    {
        bool printed = true;
        bool answered = false;
        {
            WebView view;
            view.print(nullptr, [&](bool ok) {
                answered = true;
                printed = ok;
            });
        }
        QTRY_VERIFY(answered);
        QVERIFY(!printed);
    }

    // The program itself loads no part of the web engine until a page is shown.
    void programLinksNoWebEngine()
    {
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {QStringLiteral(KELVA_EXECUTABLE)});
        QVERIFY(ldd.waitForFinished(30000));
        const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        QVERIFY(libraries.contains(QStringLiteral("libQt5Widgets")));
        for (const char *engine : {"WebEngine", "WebChannel", "Qt5Quick", "Qt5Qml"})
            QVERIFY2(!libraries.contains(QLatin1String(engine)), engine);
    }
};

int main(int argc, char **argv)
{
    qputenv("KELVA_WEBVIEW_MODULE", "/nonexistent/kelva_webengine.so");
    QApplication app(argc, argv);
    TestMissingEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_missingengine.moc"
