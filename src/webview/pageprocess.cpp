#include "webview/pageprocess.h"

#include "core/report.h"
#include "webview/enginemodule.h"
#include "webview/pagewire.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace kelva::webview {

namespace {

using wire::Kind;
using wire::Message;

// How long the page process waits for a next page once the last one has gone (a chart
// that is drawn again replaces its page), and how long it is given to end.
constexpr int kEndMs = 1000;
constexpr int kEndingMs = 10000;

class RemoteEngine;

// Takes the page's window `child` out of the view's window and hides it, so that it is not
// destroyed with the view under the page process's feet. Asked on a connection of its own
// (window numbers are the X server's) and answered before the view's window can go.
void releaseWindow(quint64 child)
{
    static xcb_connection_t *const connection = [] {
        xcb_connection_t *made = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(made)) {
            xcb_disconnect(made);
            return static_cast<xcb_connection_t *>(nullptr);
        }
        return made;
    }();
    if (!connection)
        return;
    const xcb_window_t window = xcb_window_t(child);
    xcb_unmap_window(connection, window);
    xcb_reparent_window(connection, window,
                        xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root, 0, 0);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// One page process and the pages it shows.
class Host : public QObject
{
public:
    // The running page process, or a new one; nullptr where none can be started.
    static Host *current();

    quint32 add(RemoteEngine *engine)
    {
        m_end.stop();
        m_views.insert(m_next, engine);
        return m_next++;
    }

    void remove(quint32 view)
    {
        m_views.remove(view);
        if (m_views.isEmpty())
            m_end.start();
    }

    void send(const Message &message)
    {
        if (m_process.state() != QProcess::NotRunning)
            m_process.write(message.frame());
    }

    ~Host() override;

private:
    explicit Host(const QString &path);
    void read();
    void end();
    void gone();

    QProcess m_process;
    QByteArray m_in;
    QHash<quint32, RemoteEngine *> m_views;
    quint32 m_next = 1;
    QTimer m_end;
    static Host *s_current;
};

Host *Host::s_current = nullptr;

// The native window the page is drawn into; keys it gets go on to the page.
class Holder : public QWidget
{
public:
    Holder(RemoteEngine *engine, QWidget *owner);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override { pass(event); }
    void keyReleaseEvent(QKeyEvent *event) override { pass(event); }
    // Tab moves within the page, as it does in a page shown by the window itself.
    bool focusNextPrevChild(bool) override { return false; }

private:
    void pass(QKeyEvent *event);
    RemoteEngine *m_engine;
};

class RemoteEngine final : public Engine
{
public:
    RemoteEngine(Host *host, QWidget *owner, EngineEvents events)
        : m_host(host),
          m_events(std::move(events)),
          m_owner(owner),
          m_holder(new Holder(this, owner))
    {
        m_view = host->add(this);
        send(Message(Kind::Create, m_view));
    }

    ~RemoteEngine() override
    {
        if (m_child)
            releaseWindow(m_child);
        if (m_host) {
            send(Message(Kind::Delete, m_view));
            m_host->remove(m_view);
        }
        // A script's answer is dropped with its page; a print's is given, since the
        // callback may own the printer.
        for (const auto &done : std::exchange(m_prints, {}))
            done(false);
    }

    QWidget *widget() override { return m_holder; }

    void load(const QUrl &url) override
    {
        m_url = url;
        sendContextMenu();
        send(Message(Kind::Load, m_view) << url);
    }

    void setHtml(const QString &html, const QUrl &baseUrl) override
    {
        m_url = baseUrl;
        sendContextMenu();
        send(Message(Kind::SetHtml, m_view) << html << baseUrl);
    }

    QUrl url() const override { return m_url; }
    QString title() const override { return m_title; }

    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override
    {
        quint32 call = 0;
        if (done) {
            call = ++m_calls;
            m_scripts.insert(call, std::move(done));
        }
        send(Message(Kind::RunScript, m_view) << call << script);
    }

    void registerObject(const QString &name, QObject *) override
    {
        core::reportFailure(lcWidgets, QStringLiteral("web view: a page in its own process "
                                                      "cannot reach the object ")
                                           + name);
    }

    void setBackgroundColor(const QColor &color) override
    {
        send(Message(Kind::Background, m_view) << quint32(color.rgba()));
    }

    void setPdfViewerEnabled(bool enabled) override
    {
        send(Message(Kind::PdfViewer, m_view) << enabled);
    }

    qreal zoomFactor() const override { return m_zoom; }

    void setZoomFactor(qreal factor) override
    {
        // The engine's own range; a factor outside it is ignored there too.
        if (factor >= 0.25 && factor <= 5.0)
            m_zoom = factor;
        send(Message(Kind::Zoom, m_view) << double(factor));
    }

    void printToPdf(const QString &path, const QPageLayout &layout) override
    {
        m_pdfs.append(path);
        Message message(Kind::PrintToPdf, m_view);
        message << path;
        wire::writeLayout(message, layout);
        send(message);
    }

    void print(QPrinter *printer, std::function<void(bool)> done) override
    {
        const quint32 call = ++m_calls;
        if (done)
            m_prints.insert(call, std::move(done));
        if (!printer || !m_host)
            return finishPrint(call, false);
        Message message(Kind::Print, m_view);
        message << call;
        wire::writePrinter(message, *printer);
        send(message);
    }

    // What the page process says of this page. A handler may delete the view.
    void handle(wire::Reader &r)
    {
        switch (r.kind) {
        case Kind::Embedded: m_child = r.take<quint64>(); break;
        case Kind::LoadFinished: {
            const bool ok = r.take<bool>();
            if (m_events.loadFinished)
                m_events.loadFinished(ok);
            break;
        }
        case Kind::TitleChanged:
            m_title = r.take<QString>();
            if (m_events.titleChanged)
                m_events.titleChanged(m_title);
            break;
        case Kind::UrlChanged: m_url = r.take<QUrl>(); break;
        case Kind::ZoomChanged: m_zoom = r.take<double>(); break;
        case Kind::PdfFinished: {
            const QString path = r.take<QString>();
            const bool ok = r.take<bool>();
            m_pdfs.removeOne(path);
            if (m_events.pdfPrintingFinished)
                m_events.pdfPrintingFinished(path, ok);
            break;
        }
        case Kind::PrintRequested:
            if (m_events.printRequested)
                m_events.printRequested();
            break;
        case Kind::ScriptFinished: {
            const quint32 call = r.take<quint32>();
            const QVariant result = r.take<QVariant>();
            if (auto done = m_scripts.take(call))
                done(result);
            break;
        }
        case Kind::PrintFinished: {
            const quint32 call = r.take<quint32>();
            finishPrint(call, r.take<bool>());
            break;
        }
        case Kind::Pressed: m_holder->setFocus(Qt::MouseFocusReason); break;
        default: break;
        }
    }

    // The page process has ended: whatever was asked of it is answered as failed.
    void hostGone()
    {
        m_host = nullptr;
        m_child = 0;
        for (const auto &done : std::exchange(m_scripts, {}))
            done(QVariant());
        for (const auto &done : std::exchange(m_prints, {}))
            done(false);
        for (const QString &path : std::exchange(m_pdfs, {}))
            if (m_events.pdfPrintingFinished)
                m_events.pdfPrintingFinished(path, false);
    }

    void shown()
    {
        const quint64 window = quint64(m_holder->winId());
        if (window == m_parent)
            return;
        m_parent = window;
        sendContextMenu();
        send(Message(Kind::Embed, m_view) << window);
        resized();
    }

    void resized()
    {
        send(Message(Kind::Resize, m_view)
             << qint32(m_holder->width()) << qint32(m_holder->height()));
    }

    void key(const QKeyEvent *event)
    {
        send(Message(Kind::Key, m_view)
             << qint32(event->type()) << qint32(event->key()) << qint32(event->modifiers())
             << event->text() << event->isAutoRepeat() << qint32(event->count())
             << event->nativeScanCode() << event->nativeVirtualKey() << event->nativeModifiers());
    }

private:
    void send(const Message &message)
    {
        if (m_host)
            m_host->send(message);
    }

    void sendContextMenu()
    {
        send(Message(Kind::ContextMenu, m_view)
             << (!m_owner || m_owner->contextMenuPolicy() != Qt::NoContextMenu));
    }

    void finishPrint(quint32 call, bool ok)
    {
        if (auto done = m_prints.take(call))
            QTimer::singleShot(0, QCoreApplication::instance(),
                               [done = std::move(done), ok] { done(ok); });
    }

    QPointer<Host> m_host;
    EngineEvents m_events;
    QPointer<QWidget> m_owner;
    Holder *m_holder;
    quint32 m_view = 0;
    quint32 m_calls = 0;
    quint64 m_parent = 0;
    quint64 m_child = 0;
    QUrl m_url;
    QString m_title;
    qreal m_zoom = 1.0;
    QHash<quint32, std::function<void(const QVariant &)>> m_scripts;
    QHash<quint32, std::function<void(bool)>> m_prints;
    QStringList m_pdfs;
};

Holder::Holder(RemoteEngine *engine, QWidget *owner)
    : QWidget(owner),
      m_engine(engine)
{
    setAttribute(Qt::WA_NativeWindow);
    // Nothing of this window shows: the page's own window covers it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void Holder::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_engine->shown();
}

void Holder::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_engine->resized();
}

// Passed on, and left to the windows around the view as well: a key the page does not
// use (Escape in a dialog) does there what it does beside a page shown in this process.
// Tab is the page's alone: it moves within the page, not to the window's next widget.
void Holder::pass(QKeyEvent *event)
{
    m_engine->key(event);
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    event->setAccepted(tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
}

Host *Host::current()
{
    if (s_current)
        return s_current;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const QString path = pageProcessPath();
    if (path.isEmpty() || !QFileInfo(path).isExecutable() || !QFileInfo::exists(modulePath()))
        return nullptr;
    s_current = new Host(path);
    return s_current;
}

Host::Host(const QString &path)
    : QObject(QCoreApplication::instance())
{
    m_end.setSingleShot(true);
    m_end.setInterval(kEndMs);
    connect(&m_end, &QTimer::timeout, this, &Host::end);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &Host::read);
    connect(&m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &Host::gone);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            core::reportFailure(lcWidgets, QStringLiteral("web view: the page process cannot "
                                                          "be started: ")
                                               + m_process.errorString());
            gone();
        }
    });
    m_process.start(path, QStringList());
}

// Only at the application's exit is a page process still running here.
Host::~Host()
{
    if (s_current == this)
        s_current = nullptr;
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(1000))
        m_process.kill();
    m_process.waitForFinished(1000);
}

// What a page copied becomes this process's own, so that it can still be pasted once the
// page process has ended.
void takeCopy(wire::Reader &r)
{
    const auto mode = QClipboard::Mode(r.take<qint32>());
    if (mode != QClipboard::Clipboard && mode != QClipboard::Selection)
        return;
    const bool hasText = r.take<bool>();
    const QString text = r.take<QString>();
    const bool hasHtml = r.take<bool>();
    const QString html = r.take<QString>();
    auto *data = new QMimeData;
    if (hasText)
        data->setText(text);
    if (hasHtml)
        data->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(data, mode);
}

void Host::read()
{
    m_in += m_process.readAllStandardOutput();
    wire::takeFrames(m_in, [this](const QByteArray &frame) {
        wire::Reader r(frame);
        if (r.kind == Kind::Copied)
            takeCopy(r);
        else if (RemoteEngine *engine = m_views.value(r.view))
            engine->handle(r);
    });
}

// No page came back in time: the process is told to end (its input closes) and a later
// page starts a new one.
void Host::end()
{
    if (!m_views.isEmpty())
        return;
    if (s_current == this)
        s_current = nullptr;
    m_process.closeWriteChannel();
    // Once it has ended, gone() lets this go.
    QTimer::singleShot(kEndingMs, this, [this] { m_process.kill(); });
}

void Host::gone()
{
    if (s_current == this)
        s_current = nullptr;
    for (RemoteEngine *engine : std::exchange(m_views, {}))
        engine->hostGone();
    deleteLater();
}

} // namespace

QString pageProcessPath()
{
    const QString fromEnvironment = qEnvironmentVariable("KELVA_PAGE_PROCESS");
    if (fromEnvironment == QLatin1String("none"))
        return QString();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QFileInfo(modulePath()).dir().filePath(QStringLiteral("kelva_pages"));
}

Engine *makePageProcessEngine(QWidget *owner, EngineEvents events)
{
    Host *host = Host::current();
    return host ? new RemoteEngine(host, owner, std::move(events)) : nullptr;
}

} // namespace kelva::webview
