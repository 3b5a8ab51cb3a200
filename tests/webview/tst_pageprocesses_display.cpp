// The web engine's processes live only while a web view does: once the last view has gone
// none of them is left below the program (neither the engine's own nor the page process),
// and a view made after that shows its page again. A page shown by the page process does
// what it does when this process shows it, and the engine never loads here. What is copied
// from such a page can still be pasted once the page process has ended.

#include "support/painted.h"
#include "webview/webview.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <map>
#include <memory>
#include <vector>

#include <unistd.h>

#ifdef KELVA_HAVE_XTEST
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Names Xlib takes as macros that are Qt's too.
#undef KeyPress
#undef KeyRelease
#endif

using kelva::webview::WebView;

namespace {

using Placement = WebView::Placement;

// The processes below this one that are the web engine's or the page process.
int engineProcesses()
{
    std::multimap<int, int> children;
    std::map<int, QByteArray> names;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.emplace(fields.at(1).toInt(), pid);
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (command.open(QIODevice::ReadOnly))
            names[pid] = command.readAll();
    }
    int found = 0;
    std::vector<int> todo{int(::getpid())};
    while (!todo.empty()) {
        const int pid = todo.back();
        todo.pop_back();
        for (auto [it, end] = children.equal_range(pid); it != end; ++it) {
            const QByteArray &name = names[it->second];
            found += name.contains("QtWebEngineProcess") || name.contains("kelva_pages") ? 1 : 0;
            todo.push_back(it->second);
        }
    }
    return found;
}

bool engineLoadedHere()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt5WebEngineCore");
}

// The page in a view of its own window, or of `window`'s layout when one is given.
std::unique_ptr<WebView> shownPage(const QString &text, Placement placement,
                                   const QString &more = QString(), QWidget *window = nullptr)
{
    auto view = std::make_unique<WebView>(window, placement);
    QSignalSpy loaded(view.get(), &WebView::loadFinished);
    if (window) {
        window->layout()->addWidget(view.get());
        window->resize(400, 300);
        window->show();
    } else {
        view->resize(400, 300);
        view->show();
    }
    view->setHtml(QStringLiteral("<html><head><title>Başlık</title></head><body>"
                                 "<p id='t'>%1</p>%2</body></html>")
                      .arg(text, more));
    if (!loaded.wait(30000) || !loaded.first().first().toBool())
        return nullptr;
    return view;
}

QVariant js(WebView &view, const QString &script)
{
    QVariant result;
    bool done = false;
    view.runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, 10000) ? result : QVariant();
}

QString pageText(WebView &view)
{
    return js(view, QStringLiteral("document.getElementById('t').textContent")).toString();
}

} // namespace

class TestPageProcesses : public QObject
{
    Q_OBJECT

private slots:
    // First, while nothing of the engine is in this process.
    void aPageInThePageProcess()
    {
        QWidget window;
        new QVBoxLayout(&window);
        auto *line = new QLineEdit(&window);
        window.layout()->addWidget(line);
        std::unique_ptr<WebView> view =
            shownPage(QStringLiteral("Merhaba"), Placement::PageProcess,
                      QStringLiteral("<input id='i'><input id='j'>"), &window);
        QVERIFY(view);
        QVERIFY(view->hasEngine());
        QCOMPARE(pageText(*view), QStringLiteral("Merhaba"));
        QTRY_COMPARE(view->title(), QStringLiteral("Başlık"));

        // Keys pressed in the view reach the page.
        window.activateWindow();
        view->setFocus();
        QTRY_COMPARE(js(*view, QStringLiteral("document.getElementById('i').focus(); "
                                              "document.activeElement.id"))
                         .toString(),
                     QStringLiteral("i"));
        QTest::keyClicks(view->focusProxy(), QStringLiteral("a"));
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, 0, Qt::NoModifier, QStringLiteral("ğ"));
            QCoreApplication::sendEvent(view->focusProxy(), &key);
        }
        QTRY_COMPARE(js(*view, QStringLiteral("document.getElementById('i').value")).toString(),
                     QStringLiteral("ağ"));
        // Tab moves within the page, and the window's next widget does not take the focus.
        QTest::keyClick(view->focusProxy(), Qt::Key_Tab);
        QTRY_COMPARE(js(*view, QStringLiteral("document.activeElement.id")).toString(),
                     QStringLiteral("j"));
        QVERIFY(!line->hasFocus());

        // The zoom reaches the page; a factor outside the engine's range is ignored.
        view->setZoomFactor(1.5);
        view->setZoomFactor(9.0);
        QCOMPARE(view->zoomFactor(), 1.5);
        QTRY_COMPARE(js(*view, QStringLiteral("window.devicePixelRatio")).toDouble(), 1.5);

        QTemporaryDir dir;
        QSignalSpy pdf(view.get(), &WebView::pdfPrintingFinished);
        const QString path = dir.filePath(QStringLiteral("sayfa.pdf"));
        view->printToPdf(path, QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, {}));
        QVERIFY(pdf.wait(20000));
        QCOMPARE(pdf.first(), QVariantList({path, true}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(4) == "%PDF");

        view.reset();
        QVERIFY(!engineLoadedHere());
    }

    // The X server hands a key to the window under the pointer, which over a page is the
    // page process's. The key still belongs to the window: its shortcuts take it, and the
    // page gets it through the view.
    void keysWithThePointerOverThePage()
    {
#ifdef KELVA_HAVE_XTEST
        QWidget window;
        new QVBoxLayout(&window);
        int saved = 0;
        QShortcut save(QKeySequence(QStringLiteral("Ctrl+S")), &window);
        connect(&save, &QShortcut::activated, [&] { ++saved; });
        std::unique_ptr<WebView> view = shownPage(QStringLiteral("Merhaba"), Placement::PageProcess,
                                                  QStringLiteral("<input id='i'>"), &window);
        QVERIFY(view);
        window.activateWindow();
        view->setFocus();
        QTRY_VERIFY(window.isActiveWindow());
        QTRY_COMPARE(js(*view, QStringLiteral("document.getElementById('i').focus(); "
                                              "document.activeElement.id"))
                         .toString(),
                     QStringLiteral("i"));
        QVERIFY(kelva::test::showsContent(view.get()));

        Display *display = XOpenDisplay(nullptr);
        QVERIFY(display);
        const QPoint over = view->mapToGlobal(view->rect().center());
        XTestFakeMotionEvent(display, -1, over.x(), over.y(), CurrentTime);
        const auto press = [display](std::initializer_list<KeySym> keys) {
            for (const KeySym key : keys)
                XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
            for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
                XTestFakeKeyEvent(display, XKeysymToKeycode(display, *key), False, CurrentTime);
            XFlush(display);
        };
        press({XK_Control_L, XK_s});
        press({XK_a});
        QTRY_COMPARE(saved, 1);
        QTRY_COMPARE(js(*view, QStringLiteral("document.getElementById('i').value")).toString(),
                     QStringLiteral("a"));
        XCloseDisplay(display);
#else
        QSKIP("built without the X test extension");
#endif
    }

    // On X the clipboard and the selection are held by the process that copied, so what a
    // page copied would be gone with the page process: it is handed to this process.
    void whatIsCopiedOutlivesThePageProcess()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear(QClipboard::Clipboard);
        clipboard->clear(QClipboard::Selection);
        const QString text = QStringLiteral("print(\"Merhaba dünya\")");
        std::unique_ptr<WebView> view = shownPage(text, Placement::PageProcess);
        QVERIFY(view);
        view->activateWindow();
        view->setFocus();
        QTRY_VERIFY(view->isActiveWindow());
        QCOMPARE(js(*view, QStringLiteral("window.getSelection().selectAllChildren("
                                          "document.getElementById('t')); "
                                          "window.getSelection().toString()"))
                     .toString(),
                 text);
        QTest::keyClick(view->focusProxy(), Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(clipboard->text(QClipboard::Clipboard), text);

        view.reset();
        QVERIFY(QTest::qWaitFor([] { return engineProcesses() == 0; }, 15000));
        QCOMPARE(clipboard->text(QClipboard::Clipboard), text);
        QVERIFY(clipboard->ownsClipboard());
        QVERIFY(clipboard->mimeData(QClipboard::Clipboard)->hasHtml());
        QCOMPARE(clipboard->text(QClipboard::Selection), text);
    }

    void theEngineProcessesEndWithTheLastView_data()
    {
        QTest::addColumn<int>("placement");
        QTest::newRow("page process") << int(Placement::PageProcess);
        QTest::newRow("this process") << int(Placement::ThisProcess);
    }

    void theEngineProcessesEndWithTheLastView()
    {
        QFETCH(int, placement);
        for (const QString &round : {QStringLiteral("ilk"), QStringLiteral("ikinci")}) {
            std::unique_ptr<WebView> help =
                shownPage(QStringLiteral("Yardım ") + round, Placement(placement));
            std::unique_ptr<WebView> chart =
                shownPage(QStringLiteral("Akış ") + round, Placement(placement));
            QVERIFY(help && chart);
            QCOMPARE(pageText(*chart), QStringLiteral("Akış ") + round);
            QVERIFY(engineProcesses() > 0);

            // One view gone: the other still shows its page.
            help.reset();
            QCOMPARE(pageText(*chart), QStringLiteral("Akış ") + round);

            chart.reset();
            QVERIFY2(
                QTest::qWaitFor([] { return engineProcesses() == 0; }, 15000),
                qPrintable(QStringLiteral("%1 web engine processes left").arg(engineProcesses())));
        }
    }
};

QTEST_MAIN(TestPageProcesses)
#include "tst_pageprocesses_display.moc"
