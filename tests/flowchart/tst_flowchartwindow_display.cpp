/*
 * Drives real chart windows from program text to the drawn page, the saved PDF, the preview and
 * the help window. Each test works on its own program folder, filled with the built flowchart
 * scripts. A window loads its page asynchronously and emits readBackDone once the page has
 * answered, so the tests wait for that signal before they use the page size, save or open the
 * preview; scripts run in the page then tell what was drawn. Answers for file and modal dialogs
 * are set beforehand, because those calls would otherwise wait for a user.
 */
#include "flowchart/codeflow.h"
#include "flowchart/flowchartmaker.h"
#include "support/fixturesettings.h"
#include "support/modalanswer.h"
#include "support/painted.h"
#include "support/testenv.h"
#include "webview/webview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace kelva::flowchart;
using kelva::flowchart::testing::setSaveFileAnswer;

namespace {

const QString kScripts = QStringLiteral(KELVA_PROGRAM_DIR "/Data/HtmlHelpFiles/FlowchartFiles");
const QString kFiles = QStringLiteral("Data/HtmlHelpFiles/FlowchartFiles/");

// Makes the asynchronous script call look like a plain one: the callback stores the answer while
// qWaitFor() keeps the event loop running, for at most 10 seconds. Without an answer the result is
// an invalid QVariant, which toInt() reads as 0 and toString() as an empty string.
QVariant js(kelva::webview::WebView *view, const QString &code)
{
    QVariant out;
    bool done = false;
    view->runJavaScript(code, [&](const QVariant &r) {
        out = r;
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, 10000);
    return out;
}

// The drawn chart's text; flowchart.js wraps long texts over several lines, so spaces are
// left out on both sides of a comparison.
QString svgWords(kelva::webview::WebView *view)
{
    // textContent joins the text of all nested elements in document order, so a label split over
    // several lines reads as one: "if x > 0" becomes "ifx>0".
    return js(view, "document.getElementsByTagName('svg')[0].textContent").toString().remove(' ');
}

// Where a test keeps a picture of what it showed.
QString shot(const QString &name)
{
    return QStringLiteral(KELVA_BINARY_DIR "/screenshots/flowchart-") + name;
}

// The spy sees only signals emitted after it is made. Call this before the event loop runs again
// after a drawing was started, or the signal may already have passed and the wait fails after 40
// seconds.
bool waitReadBack(FlowchartMaker &w)
{
    QSignalSpy spy(&w, &FlowchartMaker::readBackDone);
    return spy.wait(40000);
}

const char *const kProgram = "x = int(input())\nif x > 0:\n    print(x)\nelse:\n    print(-x)\n"
                             "for i in range(3):\n    x = x + i\n";

} // namespace

class TestFlowchartWindow : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // QSKIP in init() skips the test about to run, so a build without the scripts reports
        // skipped tests and not failed ones.
        if (!QFile::exists(kScripts + "/flowchart.js"))
            QSKIP("node_modules is missing (scripts/bootstrap installs it): the build made no "
                  "flowchart scripts");
        // The folder is made before the settings and, in cleanup(), released after them, because
        // the paths in the settings lead to files in that folder.
        m_folder = std::make_unique<kelva::test::ProgramFolder>();
        m_settings = std::make_unique<kelva::test::FixtureSettings>();
        QVERIFY(kelva::test::copyTree(kScripts + "/Pdfpreview/build",
                                      m_folder->file(kFiles + "Pdfpreview/build")));
        // QFile::copy() never overwrites, so a flowchart.js that is already in the folder has to
        // go first.
        QFile::remove(m_folder->file(kFiles + "flowchart.js"));
        QVERIFY(QFile::copy(kScripts + "/flowchart.js", m_folder->file(kFiles + "flowchart.js")));
    }
    void cleanup()
    {
        // The answers set by the tests capture their local variables by reference, so none may
        // outlive its test.
        setSaveFileAnswer({});
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        // Widgets given to deleteLater() are normally freed by a running event loop. Sending these
        // events by hand frees them now, before the settings and the folder go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_settings.reset();
        m_folder.reset();
    }

    void drawsTheChart()
    {
        FlowchartMaker w(*m_settings, kProgram);
        // The box stands, modal, until the page has drawn the chart.
        LoadingMessageBox *box = w.loadingBox();
        QVERIFY(box->isVisible());
        // The constructor returns with the box still up: the page has only begun to load, and no
        // event loop has run here to finish it.
        QCOMPARE(QApplication::activeModalWidget(), box);
        QStringList boxTexts;
        for (QLineEdit *line : box->findChildren<QLineEdit *>())
            boxTexts << line->text();
        box->grab().save(shot("loading.png"));
        QCOMPARE(boxTexts, QStringList({"Akış Şeması Düzenleniyor", "Lütfen bekleyiniz..."}));
        QVERIFY(!w.isExcept);
        QCOMPARE(w.windowTitle(), QString("Kelva Akış Şeması"));
        QCOMPARE(w.chartStatus->currentMessage(), QString("Akış Şeması Düzenlendi."));
        for (QAction *a :
             {w.savebut, w.magnifyplus, w.magnifyminus, w.defhome, w.grabpage, w.helppage})
            QVERIFY(a->isEnabled());
        // Preview is the one action still off at this point; it is on once readBackDone has
        // arrived.
        QVERIFY(!w.printpreview->isEnabled());
        w.show();
        QVERIFY(waitReadBack(w));
        QVERIFY(!box->isVisible()); // gone with the drawn page, not after a fixed time
        QVERIFY(w.pagewidth > 0);
        QVERIFY(w.pageheight > 0);
        QVERIFY(w.printpreview->isEnabled());
        QCOMPARE(w.tabWidget->count(), 1);
        // The text area hands the library the chart text exactly (less the first line feed,
        // which HTML drops after the opening tag).
        QCOMPARE(js(w.browser, "document.getElementById('code').value").toString(),
                 w.chartText().mid(1));
        QVERIFY(w.chartText().startsWith("\nstart=>start: Başla\n"));
        const QString svgText = svgWords(w.browser);
        for (const char *word : {"Başla", "Son", "ifx>0", "foriinrange(3)", "Doğru", "Yanlış"})
            QVERIFY2(svgText.contains(QString::fromUtf8(word)), word);
        QVERIFY(kelva::test::showsContent(w.browser));
        w.grab().save(shot("window.png"));
    }

    void syntaxErrorMakesNoChart()
    {
        // The function name is missing, so the program cannot be parsed and there is nothing to
        // draw.
        FlowchartMaker w(*m_settings, "def (:\n");
        QVERIFY(w.isExcept);
        QVERIFY(!w.loadingBox()->isVisible()); // gone before the critical box comes
        QCOMPARE(w.chartStatus->currentMessage(), QString("Akış Şeması Oluşturulamadı!"));
        QVERIFY(w.pageHtml().isEmpty());
        QVERIFY(w.savebut->isEnabled());
        QVERIFY(w.helppage->isEnabled());
        QCOMPARE(w.tabWidget->count(), 1);
        // The save action stays enabled after a failure, so saveFile() has to cope without a
        // chart: it reports in the status bar. No file name answer is set here.
        w.saveFile();
        QCOMPARE(w.chartStatus->currentMessage(), QString("Akış Şeması kayıt edilemedi !"));
    }

    void missingScriptIsThrown()
    {
        QFile::remove(m_folder->file(kFiles + "flowchart.js"));
        // A chart window of an earlier test closed while writing its PDF leaves its page
        // behind, unseen, until the file is done: that is waited for, not counted.
        const auto retiring = [] {
            // Such a page is recognised by being a web view without a parent window; in an open
            // chart window the view is a child and is not listed here.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (qobject_cast<kelva::webview::WebView *>(top))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!retiring(), 15000);
        const int before = QApplication::topLevelWidgets().size();
        QVERIFY_EXCEPTION_THROWN((FlowchartMaker(*m_settings, "x = 1\n")), std::runtime_error);
        // The destructor of FlowchartMaker does not run when its constructor throws, so a
        // top-level widget made before the throw would stay and raise the count. Deferred
        // deletions are carried out first so that widgets already on their way out are not
        // counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(QApplication::topLevelWidgets().size(), before);
    }

    // Program text is data on the page: it can close no element, run no script and make
    // no link, and the chart is still drawn from it.
    void programTextStaysText()
    {
        // Tries three ways out of plain text: a closing tag with a script behind it, and the marks
        // :> and :$, which flowchart.js reads in its own notation as a link and a function.
        const QString source =
            "s = '</textarea><script>document.title = \"hit\"</script>'\n"
            "if a < b and c > d & e:\n    print('go:>javascript:document.title=1')\n"
            "t = 'a:$alert'\n";
        FlowchartMaker w(*m_settings, source);
        QVERIFY(!w.isExcept);
        w.show();
        QVERIFY(waitReadBack(w));
        QVERIFY(w.pagewidth > 0);
        QVERIFY(js(w.browser, "document.title").toString() != "hit");
        // The page brings two script elements of its own; one made from the program text would be
        // a third.
        QCOMPARE(js(w.browser, "document.getElementsByTagName('script').length").toInt(), 2);
        QCOMPARE(js(w.browser,
                    "document.getElementsByTagName('svg')[0].getElementsByTagName('a').length")
                     .toInt(),
                 0);
        const QString svgText = svgWords(w.browser);
        QVERIFY(svgText.contains("ifa<bandc>d&e"));
        QVERIFY(svgText.contains("</textarea><script>"));
    }

    void zoomAndRedraw()
    {
        FlowchartMaker w(*m_settings, kProgram);
        w.show();
        QVERIFY(waitReadBack(w));
        for (int i = 0; i < 3; ++i)
            w.magnifyplus->trigger();
        // Three steps of 0.1 lead from 1.0 to 1.3. The tolerance is needed because 0.1 has no
        // exact binary form.
        QVERIFY(qAbs(w.browser->zoomFactor() - 1.3) < 1e-9);
        kelva::webview::WebView *first = w.browser;
        w.defhome->trigger();
        // A redraw puts a new view in place of the old one, so a pointer taken from w.browser is
        // stale afterwards; first is only compared here, never used. The zoom starts again at 1.0.
        QVERIFY(w.browser != first);
        QCOMPARE(w.browser->zoomFactor(), 1.0);
        QCOMPARE(w.tabWidget->count(), 1);
        // Saving before the new page has told its size is refused.
        bool asked = false;
        setSaveFileAnswer([&] {
            asked = true;
            return QString();
        });
        // No event loop has run since the redraw, so the new page cannot have answered yet. The
        // flag proves that saveFile() gives up before it asks for a file name.
        w.saveFile();
        QVERIFY(!asked);
        QCOMPARE(w.chartStatus->currentMessage(), QString("Akış Şeması kayıt edilemedi !"));
        QVERIFY(waitReadBack(w));
        w.grabpage->trigger();
        // pageHtml() changes as soon as the action is triggered, so no wait is needed; the
        // scrollbar rule marks the drag version of the page.
        QVERIFY(w.pageHtml().contains("#canvas::-webkit-scrollbar"));
        QCOMPARE(w.tabWidget->count(), 1);
        w.defhome->trigger();
        QVERIFY(!w.pageHtml().contains("#canvas::-webkit-scrollbar"));
    }

    void dragScrollsTheChart()
    {
        QString source;
        // Forty conditions in a row make a chart taller than the 620 pixel window, so that there
        // is something to scroll. For i = 2 the lines are "if a2 > 0:" and "b = 2".
        for (int i = 0; i < 40; ++i)
            source += QStringLiteral("if a%1 > 0:\n    b = %1\n").arg(i);
        FlowchartMaker w(*m_settings, source);
        w.resize(820, 620);
        w.show();
        QVERIFY(waitReadBack(w));
        w.grabpage->trigger();
        QVERIFY(waitReadBack(w));
        // Taken only after the second wait, since triggering the drag action replaced the view.
        kelva::webview::WebView *v = w.browser;
        QCOMPARE(js(v, "getComputedStyle(document.getElementById('canvas')).overflow").toString(),
                 QString("auto"));
        js(v, "var c = document.getElementById('canvas'); c.scrollTop = 200; c.scrollLeft = 0;");
        // The browser limits scrollTop to the scrollable range, so the value reached is read back
        // as the base for the later checks and not assumed to be 200.
        const int top = js(v, "document.getElementById('canvas').scrollTop").toInt();
        QVERIFY(top > 0);
        const auto event = [](const char *type, const char *target, int x, int y) {
            return QStringLiteral(
                       "%1.dispatchEvent(new MouseEvent('%2', {bubbles: true, clientX: %3, "
                       "clientY: %4}));")
                .arg(target, type)
                .arg(x)
                .arg(y);
        };
        QVERIFY(kelva::test::showsContent(v));
        w.grab().save(shot("drag.png"));
        js(v, event("mousedown", "document.getElementById('canvas')", 300, 300));
        js(v, event("mousemove", "document", 330, 310));
        // The chart follows the pointer: moving it down from 300 to 310 lowers scrollTop by 10.
        QCOMPARE(js(v, "document.getElementById('canvas').scrollTop").toInt(), top - 10);
        js(v, event("mouseup", "document", 330, 310));
        // With the button released, a further move of 90 pixels down must leave the chart where it
        // is.
        js(v, event("mousemove", "document", 400, 400));
        QCOMPARE(js(v, "document.getElementById('canvas').scrollTop").toInt(), top - 10);
    }

    void savesThePdf()
    {
        FlowchartMaker w(*m_settings, kProgram);
        w.show();
        // Saved at once after the load, while the preview's own PDF is still being written.
        QVERIFY(waitReadBack(w));
        QTemporaryDir out;
        // The capital suffix does not count as .pdf, so the file is saved as chart.PDF.pdf.
        const QString typed = out.filePath("chart.PDF");
        setSaveFileAnswer([&] { return typed; });
        // Registered before saveFile(), which does not return until the page-size dialog is
        // closed. The QVERIFY inside leaves only this callback when it fails, not the test.
        kelva::widgets::testing::onNextModal([](QWidget *dialog) {
            auto *d = qobject_cast<GetPageSize *>(dialog);
            QVERIFY(d);
            d->horrad->click();
            d->sizeBox->setCurrentText("B2");
            d->grab().save(shot("pagesize.png"));
            d->okbut->click();
        });
        w.saveFile();
        QCOMPARE(w.chartStatus->currentMessage(), typed + ".pdf kaydedildi.");
        QCOMPARE(w.pagelay.orientation(), QPageLayout::Landscape);
        QCOMPARE(w.pagelay.pageSize().name(), QString("B2"));
        // Choosing B2 sets the name of the page size only; the size in points remains that of the
        // chart, so it fits on a single page.
        QCOMPARE(w.pagelay.pageSize().sizePoints(), QSize(w.pagewidth, w.pageheight));
        // The status message comes before the file is complete, since the PDF is written in the
        // background; the test waits for content before it reads the header.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(typed + ".pdf").size() > 0, 15000);
        QFile pdf(typed + ".pdf");
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");

        // Cancelled page-size dialog: the chart's own shape decides, named A4; the dialog
        // keeps the learner's choice.
        kelva::widgets::testing::onNextModal(
            [](QWidget *dialog) { qobject_cast<GetPageSize *>(dialog)->cancelbut->click(); });
        w.saveFile();
        QCOMPARE(w.pagelay.orientation(),
                 w.pagewidth > w.pageheight ? QPageLayout::Landscape : QPageLayout::Portrait);
        QCOMPARE(w.pagelay.pageSize().name(), QString("A4"));
        QVERIFY(w.papersize->horrad->isChecked());

        // An empty name stands for a cancelled file dialog.
        setSaveFileAnswer([] { return QString(); });
        w.saveFile();
        QCOMPARE(w.chartStatus->currentMessage(), QString("Akış Şeması kayıt edilemedi !"));
    }

    void previewShowsTheLastPdf()
    {
        FlowchartMaker w(*m_settings, kProgram);
        w.show();
        QVERIFY(waitReadBack(w));
        const QString first = w.tempfilename;
        QVERIFY(first.startsWith(QDir::tempPath() + "/Flowchart"));
        QVERIFY(first.endsWith(".pdf"));
        w.defhome->trigger();
        QVERIFY(waitReadBack(w));
        // Each drawing writes to a new temporary file and leaves the earlier one in place, and the
        // second line of viewer.js then names the newest.
        QVERIFY(w.tempfilename != first);
        QVERIFY(QFile::exists(first));
        const QString script = QString::fromUtf8(m_folder->read(kFiles + "Pdfpreview/viewer.js"));
        QCOMPARE(script.section('\n', 0, 0), QString("'use strict';"));
        QCOMPARE(script.section('\n', 1, 1), "var DEFAULT_URL = '" + w.tempfilename + "';");
        // The viewer loads the file when the preview opens, so the PDF must have content first.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(w.tempfilename).size() > 0, 15000);

        w.printpreview->trigger();
        QPointer<PdfPreview> firstPreview = w.preview;
        w.printpreview->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Opening the preview again replaces the first window. The QPointer turns null only once
        // the deferred deletion has been carried out, hence the line above.
        QVERIFY(!firstPreview);
        QVERIFY(w.preview && w.preview->isVisible());
        kelva::webview::WebView *v = w.preview->webView;
        // Polled, because the viewer draws after its page has loaded. The test on document.body
        // covers the time when there is no body yet.
        QTRY_COMPARE_WITH_TIMEOUT(
            js(v, "document.body && document.body.getAttribute('data-rendered')").toString(),
            QString("yes"), 20000);
        QVERIFY(js(v, "document.getElementsByTagName('canvas').length").toInt() >= 1);
        QVERIFY(kelva::test::showsContent(v));
        w.preview->grab().save(shot("preview.png"));
    }

    // Without a viewer script to point at the new PDF, the preview stays off; the PDF is
    // still made.
    void noViewerScriptNoPreview()
    {
        QFile::remove(m_folder->file(kFiles + "Pdfpreview/viewer.js"));
        FlowchartMaker w(*m_settings, kProgram);
        w.show();
        QVERIFY(waitReadBack(w));
        QVERIFY(!w.printpreview->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(w.tempfilename).size() > 0, 15000);
    }

    // The learner may close the window, or redraw it, while the preview's PDF is still
    // being written; the web engine must not be left writing for a page that is gone.
    void closeOrRedrawWhileThePdfIsWritten()
    {
        // Rounds 0 and 2 delete the window right after the read-back; round 1 starts a redraw
        // first, so the window goes while a second page is loading.
        for (int i = 0; i < 3; ++i) {
            auto *w = new FlowchartMaker(*m_settings, kProgram);
            w->show();
            QVERIFY(waitReadBack(*w));
            // Copied now, because a redraw changes tempfilename and the window is gone when the
            // file is checked.
            const QString pdf = w->tempfilename;
            if (i == 1)
                w->grabpage->trigger();
            delete w;
            // The first PDF must still be completed although its window no longer exists.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pdf).size() > 0, 15000);
            QTest::qWait(
                200); // a pause: a late answer of the page finds no window and breaks nothing
        }
    }

    void oneHelpWindow()
    {
        FlowchartMaker w(*m_settings, "x = 1\n");
        w.helppage->trigger();
        QPointer<HelpDialog> first = w.helpmepage;
        w.helppage->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QVERIFY(w.helpmepage && w.helpmepage->isVisible());
        QCOMPARE(w.helpmepage->windowTitle(), QString("Akış Şeması Yardımı"));
        // No page event has been handled since the window was made, so loadFinished cannot have
        // been missed.
        QSignalSpy loaded(w.helpmepage->webView, &kelva::webview::WebView::loadFinished);
        QVERIFY(loaded.wait(10000));
        QVERIFY(js(w.helpmepage->webView, "document.body.textContent")
                    .toString()
                    .contains("Sayfayı Sürükle"));
        QVERIFY(kelva::test::showsContent(w.helpmepage->webView));
        w.helpmepage->grab().save(shot("help.png"));
    }

private:
    // Members are destroyed in reverse order, so the settings also go before the folder if
    // cleanup() did not release them.
    std::unique_ptr<kelva::test::ProgramFolder> m_folder;
    std::unique_ptr<kelva::test::FixtureSettings> m_settings;
};

// Written out instead of using QTEST_MAIN because the temporary folder and the attribute must be
// in place before the application object exists. The folder is declared first and therefore
// removed last, after the application has ended.
int main(int argc, char **argv)
{
    // Every drawing leaves its preview PDF in the temporary folder: this run's own one,
    // removed at its end.
    QTemporaryDir temp;
    if (!temp.isValid())
        return 1;
    // On Unix QDir::tempPath() follows TMPDIR, and processes started later inherit it.
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    QDir().mkpath(QStringLiteral(KELVA_BINARY_DIR "/screenshots"));
    // Qt honours this attribute only when it is set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestFlowchartWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_flowchartwindow_display.moc"
