// The page engine behind every web view: Qt WebEngine, in a module of its own that the
// program opens with its first view (see webview/engine.h).

#include "webview/engine.h"

#include <QColor>
#include <QContextMenuEvent>
#include <QPageLayout>
#include <QPrinter>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <malloc.h>

namespace kelva::webview {

namespace {

Navigation navigationOf(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked: return Navigation::LinkClicked;
    case QWebEnginePage::NavigationTypeTyped: return Navigation::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted: return Navigation::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward: return Navigation::BackForward;
    case QWebEnginePage::NavigationTypeReload: return Navigation::Reload;
    case QWebEnginePage::NavigationTypeRedirect: return Navigation::Redirect;
    default: return Navigation::Other;
    }
}

// What the engine is told before it starts, with the first page, so that it keeps as little
// as it can once the last page has gone. Pages are drawn by the processor, not the graphics
// card: the pages the program shows (help, charts, questions, PDFs) need no more, and the
// graphics stack (its driver, or the software one on machines without) would stay loaded
// for the rest of the run.
void setUpEngine()
{
    static const bool asked = [] {
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        const auto add = [&flags](const QByteArray &flag) {
            if (!flags.split(' ').contains(flag))
                flags = (flags + ' ' + flag).trimmed();
        };
        add("--disable-gpu");
        // Without the sandbox the engine's process that starts the page processes (and
        // its sandboxed twin) guards nothing: each page process is started on its own
        // instead, so that none of the engine's processes outlives the last page.
        const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        if ((!sandbox.isEmpty() && sandbox != "0") || flags.split(' ').contains("--no-sandbox"))
            add("--no-zygote");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        return true;
    }();
    (void)asked;
}

// The pages alive; once the last one has gone and the engine has ended its page
// processes, the memory the engine freed is handed back to the system.
int s_pages = 0;
constexpr int kGiveBackMs = 3000;

void pageGone()
{
    if (--s_pages > 0)
        return;
    QTimer::singleShot(kGiveBackMs, [] {
        if (s_pages == 0)
            malloc_trim(0);
    });
}

class Page : public QWebEnginePage
{
public:
    Page(const EngineEvents &events, QObject *parent)
        : QWebEnginePage(parent),
          m_events(events)
    {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool) override
    {
        return !m_events.acceptNavigation || m_events.acceptNavigation(url, navigationOf(type));
    }

private:
    const EngineEvents &m_events;
};

// The engine's menu only where the owning view allows a context menu.
class View : public QWebEngineView
{
public:
    using QWebEngineView::QWebEngineView;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        const QWidget *owner = parentWidget();
        if (owner && owner->contextMenuPolicy() == Qt::NoContextMenu) {
            event->ignore();
            return;
        }
        QWebEngineView::contextMenuEvent(event);
    }
};

class WebEngine final : public Engine
{
public:
    WebEngine(QWidget *owner, EngineEvents events)
        : m_events(std::move(events)),
          m_view(new View(owner))
    {
        m_view->setPage(new Page(m_events, m_view));
        ++s_pages;
        QWebEnginePage *page = m_view->page();
        QObject::connect(page, &QWebEnginePage::loadFinished, m_view, [this](bool ok) {
            if (m_events.loadFinished)
                m_events.loadFinished(ok);
        });
        QObject::connect(page, &QWebEnginePage::titleChanged, m_view, [this](const QString &title) {
            if (m_events.titleChanged)
                m_events.titleChanged(title);
        });
        QObject::connect(page, &QWebEnginePage::pdfPrintingFinished, m_view,
                         [this](const QString &path, bool ok) {
                             if (m_events.pdfPrintingFinished)
                                 m_events.pdfPrintingFinished(path, ok);
                         });
        QObject::connect(page, &QWebEnginePage::printRequested, m_view, [this] {
            if (m_events.printRequested)
                m_events.printRequested();
        });
    }

    // The view's page reports nothing more once the engine is going.
    ~WebEngine() override
    {
        QObject::disconnect(m_view->page(), nullptr, m_view, nullptr);
        delete m_view;
        pageGone();
    }

    QWidget *widget() override { return m_view; }
    void load(const QUrl &url) override { m_view->load(url); }
    void setHtml(const QString &html, const QUrl &baseUrl) override
    {
        m_view->setHtml(html, baseUrl);
    }
    QUrl url() const override { return m_view->url(); }
    QString title() const override { return m_view->title(); }

    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override
    {
        if (done)
            m_view->page()->runJavaScript(script,
                                          [done = std::move(done)](const QVariant &v) { done(v); });
        else
            m_view->page()->runJavaScript(script);
    }

    void registerObject(const QString &name, QObject *object) override
    {
        if (!m_channel) {
            m_channel = new QWebChannel(m_view);
            m_view->page()->setWebChannel(m_channel);
        }
        m_channel->registerObject(name, object);
    }

    void setBackgroundColor(const QColor &color) override
    {
        m_view->page()->setBackgroundColor(color);
    }

    void setPdfViewerEnabled(bool enabled) override
    {
        m_view->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, enabled);
        m_view->settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, enabled);
    }

    qreal zoomFactor() const override { return m_view->zoomFactor(); }
    void setZoomFactor(qreal factor) override { m_view->setZoomFactor(factor); }

    void printToPdf(const QString &path, const QPageLayout &layout) override
    {
        m_view->page()->printToPdf(path, layout);
    }

    void print(QPrinter *printer, std::function<void(bool)> done) override
    {
        m_view->page()->print(printer, [done = std::move(done)](bool ok) {
            if (done)
                done(ok);
        });
    }

private:
    EngineEvents m_events;
    QWebEngineView *m_view;
    QWebChannel *m_channel = nullptr;
};

} // namespace

} // namespace kelva::webview

extern "C" Q_DECL_EXPORT kelva::webview::Engine *
kelva_webview_create(int abi, QWidget *owner, kelva::webview::EngineEvents events)
{
    if (abi != kelva::webview::kEngineAbi)
        return nullptr;
    kelva::webview::setUpEngine();
    return new kelva::webview::WebEngine(owner, std::move(events));
}
