#include "webview/webview.h"

#include "core/report.h"
#include "webview/enginemodule.h"
#include "webview/pageprocess.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kelva::webview {

namespace {

// Qt WebEngine draws every page within one GL context shared by all windows, which must be
// asked for before the application object is made; the module is opened too late to ask
// for it itself, so whatever links the views asks for it as it is loaded.
void shareGlContexts()
{
    if (!QCoreApplication::instance())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
Q_CONSTRUCTOR_FUNCTION(shareGlContexts)

// Runs `f` after the current call has returned, unless `view` has gone by then.
template <class F>
void later(WebView *view, F &&f)
{
    QTimer::singleShot(0, view, std::forward<F>(f));
}

} // namespace

QString WebView::missingEngineText()
{
    return QStringLiteral(
        "Bu sayfa gösterilemiyor: Kelva'nın web sayfalarını gösteren bileşeni "
        "(kelva_webengine.so) bulunamadı ya da açılamadı. Kelva'yı yeniden kurmayı "
        "deneyiniz.");
}

WebView::WebView(QWidget *parent, Placement placement)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    EngineEvents events;
    events.loadFinished = [this](bool ok) { emit loadFinished(ok); };
    events.titleChanged = [this](const QString &title) { emit titleChanged(title); };
    events.pdfPrintingFinished = [this](const QString &path, bool ok) {
        emit pdfPrintingFinished(path, ok);
    };
    events.printRequested = [this] { emit printRequested(); };
    events.acceptNavigation = [this](const QUrl &url, Navigation type) {
        return !m_filter || m_filter(url, type);
    };
    if (placement == Placement::PageProcess)
        m_engine.reset(makePageProcessEngine(this, events));
    if (!m_engine)
        m_engine.reset(makeEngine(this, std::move(events)));
    if (m_engine) {
        layout->addWidget(m_engine->widget());
        setFocusProxy(m_engine->widget());
        return;
    }
    m_notice = new QLabel(missingEngineText(), this);
    m_notice->setObjectName(QStringLiteral("missingEngineNotice"));
    m_notice->setWordWrap(true);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setMargin(24);
    layout->addWidget(m_notice);
}

// The engine goes first, while the view is still whole: it may report to it as it ends.
WebView::~WebView()
{
    m_engine.reset();
}

void WebView::load(const QUrl &url)
{
    if (m_engine)
        return m_engine->load(url);
    later(this, [this] { emit loadFinished(false); });
}

void WebView::setHtml(const QString &html, const QUrl &baseUrl)
{
    if (m_engine)
        return m_engine->setHtml(html, baseUrl);
    later(this, [this] { emit loadFinished(false); });
}

QUrl WebView::url() const
{
    return m_engine ? m_engine->url() : QUrl();
}

QString WebView::title() const
{
    return m_engine ? m_engine->title() : QString();
}

void WebView::runJavaScript(const QString &script, std::function<void(const QVariant &)> done)
{
    if (m_engine)
        return m_engine->runJavaScript(script, std::move(done));
    if (done)
        later(this, [done = std::move(done)] { done(QVariant()); });
}

void WebView::registerObject(const QString &name, QObject *object)
{
    if (m_engine)
        m_engine->registerObject(name, object);
}

void WebView::setBackgroundColor(const QColor &color)
{
    if (m_engine)
        m_engine->setBackgroundColor(color);
}

void WebView::setPdfViewerEnabled(bool enabled)
{
    if (m_engine)
        m_engine->setPdfViewerEnabled(enabled);
}

qreal WebView::zoomFactor() const
{
    return m_engine ? m_engine->zoomFactor() : 1.0;
}

void WebView::setZoomFactor(qreal factor)
{
    if (m_engine)
        m_engine->setZoomFactor(factor);
}

void WebView::printToPdf(const QString &path, const QPageLayout &layout)
{
    if (m_engine)
        return m_engine->printToPdf(path, layout);
    later(this, [this, path] { emit pdfPrintingFinished(path, false); });
}

void WebView::print(QPrinter *printer, std::function<void(bool)> done)
{
    if (m_engine)
        return m_engine->print(printer, std::move(done));
    if (done)
        // Even once the view has gone: the callback may own the printer.
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [done = std::move(done)] { done(false); });
}

} // namespace kelva::webview
