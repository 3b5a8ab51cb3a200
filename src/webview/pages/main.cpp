// kelva_pages: the page process. It shows the pages the window asks for, each in a view of
// its own whose window is drawn into the window's view, tells the window what the pages do,
// and ends when its input closes (see webview/pageprocess.h).

#include "webview/enginemodule.h"
#include "webview/pagewire.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrinter>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <map>
#include <memory>

#include <xcb/xcb.h>

#include <unistd.h>

namespace {

using kelva::webview::Engine;
using kelva::webview::EngineEvents;
using kelva::webview::wire::Kind;
using kelva::webview::wire::Message;
using kelva::webview::wire::Reader;

// One page: its window, the engine drawn in it, and the window's view it is drawn into.
struct Hosted
{
    QWidget *view = nullptr;
    std::unique_ptr<Engine> engine;
    QWindow *parent = nullptr; // the window's view, as a foreign window
};

class Pages : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit Pages(int out)
        : m_out(out),
          m_input(0, QSocketNotifier::Read),
          m_x(xcb_connect(nullptr, nullptr))
    {
        connect(&m_input, &QSocketNotifier::activated, this, &Pages::read);
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &Pages::copied);
    }

    ~Pages() override
    {
        for (auto &[id, hosted] : m_views)
            drop(hosted);
        xcb_disconnect(m_x);
    }

    // The X server hands a key to the page's window when the pointer is over it, whichever
    // window has the keyboard. Keys belong to the window's process (its shortcuts, Escape in
    // a dialog, the view that passes them on), so they are handed to the view's window there.
    bool nativeEventFilter(const QByteArray &type, void *message, long *) override
    {
        if (type != "xcb_generic_event_t" || xcb_connection_has_error(m_x))
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        xcb_key_press_event_t key = *reinterpret_cast<xcb_key_press_event_t *>(event);
        const auto parent = m_parents.find(key.event);
        if (parent == m_parents.end())
            return false;
        key.response_type = kind;
        key.event = parent->second;
        key.child = XCB_NONE;
        xcb_send_event(m_x, false, key.event, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char *>(&key));
        xcb_flush(m_x);
        return true;
    }

protected:
    // A press on a page tells the window, which gives its view the focus; a zoom by the
    // wheel is told once the page has taken it.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        const bool press = event->type() == QEvent::MouseButtonPress;
        const bool zoom = event->type() == QEvent::Wheel
                          && (static_cast<QWheelEvent *>(event)->modifiers() & Qt::ControlModifier);
        if (!press && !zoom)
            return false;
        auto *widget = qobject_cast<QWidget *>(object);
        if (!widget)
            return false;
        for (auto &[id, hosted] : m_views) {
            if (hosted.view != widget && !hosted.view->isAncestorOf(widget))
                continue;
            if (press)
                send(Message(Kind::Pressed, id));
            else
                QTimer::singleShot(100, hosted.view, [this, id = id, engine = hosted.engine.get()] {
                    send(Message(Kind::ZoomChanged, id) << double(engine->zoomFactor()));
                });
            break;
        }
        return false;
    }

private:
    // On X what is copied is held by the process that copied it, and this one ends soon after
    // its last page. So what a page copies is handed to the window, which takes it over; once
    // it has, this process no longer holds it and nothing is sent back.
    void copied(QClipboard::Mode mode)
    {
        const QClipboard *clipboard = QGuiApplication::clipboard();
        const bool ours = (mode == QClipboard::Clipboard && clipboard->ownsClipboard())
                          || (mode == QClipboard::Selection && clipboard->ownsSelection());
        const QMimeData *data = ours ? clipboard->mimeData(mode) : nullptr;
        if (!data)
            return;
        send(Message(Kind::Copied, 0)
             << qint32(mode) << data->hasText() << data->text() << data->hasHtml() << data->html());
    }

    void read()
    {
        char buffer[65536];
        const ssize_t got = ::read(0, buffer, sizeof buffer);
        if (got <= 0) {
            m_input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        m_in.append(buffer, int(got));
        kelva::webview::wire::takeFrames(m_in, [this](const QByteArray &frame) {
            Reader r(frame);
            handle(r);
        });
    }

    void send(const Message &message)
    {
        const QByteArray frame = message.frame();
        for (qsizetype at = 0; at < frame.size();) {
            const ssize_t put = ::write(m_out, frame.constData() + at, size_t(frame.size() - at));
            if (put <= 0)
                return;
            at += put;
        }
    }

    void create(quint32 id)
    {
        auto *view = new QWidget;
        view->setWindowFlags(Qt::FramelessWindowHint);
        auto *layout = new QVBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        EngineEvents events;
        events.loadFinished = [this, id](bool ok) {
            Engine *engine = m_views[id].engine.get();
            send(Message(Kind::UrlChanged, id) << engine->url());
            send(Message(Kind::ZoomChanged, id) << double(engine->zoomFactor()));
            send(Message(Kind::LoadFinished, id) << ok);
        };
        events.titleChanged = [this, id](const QString &title) {
            send(Message(Kind::TitleChanged, id) << title);
        };
        events.pdfPrintingFinished = [this, id](const QString &path, bool ok) {
            send(Message(Kind::PdfFinished, id) << path << ok);
        };
        events.printRequested = [this, id] { send(Message(Kind::PrintRequested, id)); };
        Engine *engine = kelva::webview::makeEngine(view, std::move(events));
        if (!engine) {
            delete view;
            return;
        }
        layout->addWidget(engine->widget());
        view->setFocusProxy(engine->widget());
        m_views[id].view = view;
        m_views[id].engine.reset(engine);
    }

    // Draws the view's window into the window's view `parent`.
    void embed(quint32 id, Hosted &hosted, quint64 parent)
    {
        QWindow *was = hosted.parent;
        hosted.parent = QWindow::fromWinId(WId(parent));
        hosted.view->winId();
        hosted.view->windowHandle()->setParent(hosted.parent);
        hosted.view->move(0, 0);
        hosted.view->show();
        delete was;
        m_parents[xcb_window_t(hosted.view->winId())] = xcb_window_t(parent);
        send(Message(Kind::Embedded, id) << quint64(hosted.view->winId()));
    }

    // The engine goes first, while its window is still whole.
    static void drop(Hosted &hosted)
    {
        hosted.engine.reset();
        delete hosted.view;
        delete hosted.parent;
    }

    // The key as the window's view got it, to the widget of the page that takes keys.
    static void key(QWidget *view, Reader &r)
    {
        const auto type = QEvent::Type(r.take<qint32>());
        const int key = r.take<qint32>();
        const auto modifiers = Qt::KeyboardModifiers(r.take<qint32>());
        const QString text = r.take<QString>();
        const bool autoRepeat = r.take<bool>();
        const int count = r.take<qint32>();
        const quint32 scanCode = r.take<quint32>();
        const quint32 virtualKey = r.take<quint32>();
        const quint32 nativeModifiers = r.take<quint32>();
        QWidget *target = view;
        while (target->focusProxy())
            target = target->focusProxy();
        QKeyEvent event(type, key, modifiers, scanCode, virtualKey, nativeModifiers, text,
                        autoRepeat, ushort(count));
        QCoreApplication::sendEvent(target, &event);
    }

    void handle(Reader &r);

    int m_out;
    QSocketNotifier m_input;
    QByteArray m_in;
    std::map<quint32, Hosted> m_views;
    xcb_connection_t *m_x;
    std::map<xcb_window_t, xcb_window_t> m_parents; // page's window → the view's
};

void Pages::handle(Reader &r)
{
    if (r.kind == Kind::Create)
        return create(r.view);
    const auto found = m_views.find(r.view);
    if (found == m_views.end())
        return;
    Hosted &hosted = found->second;
    QWidget *view = hosted.view;
    Engine *engine = hosted.engine.get();
    switch (r.kind) {
    case Kind::Embed: embed(r.view, hosted, r.take<quint64>()); break;
    case Kind::Resize: {
        const int width = r.take<qint32>();
        view->setGeometry(0, 0, width, r.take<qint32>());
        break;
    }
    case Kind::Load: engine->load(r.take<QUrl>()); break;
    case Kind::SetHtml: {
        const QString html = r.take<QString>();
        engine->setHtml(html, r.take<QUrl>());
        break;
    }
    case Kind::RunScript: {
        const quint32 call = r.take<quint32>();
        const QString script = r.take<QString>();
        if (!call)
            return engine->runJavaScript(script, {});
        engine->runJavaScript(script, [this, id = r.view, call](const QVariant &result) {
            send(Message(Kind::ScriptFinished, id) << call << result);
        });
        break;
    }
    case Kind::Background: engine->setBackgroundColor(QColor::fromRgba(r.take<quint32>())); break;
    case Kind::PdfViewer: engine->setPdfViewerEnabled(r.take<bool>()); break;
    case Kind::Zoom: engine->setZoomFactor(r.take<double>()); break;
    case Kind::PrintToPdf: {
        const QString path = r.take<QString>();
        engine->printToPdf(path, kelva::webview::wire::readLayout(r));
        break;
    }
    case Kind::Print: {
        const quint32 call = r.take<quint32>();
        auto *printer = new QPrinter(QPrinter::HighResolution);
        kelva::webview::wire::readPrinter(r, *printer);
        engine->print(printer, [this, id = r.view, call, printer](bool ok) {
            delete printer;
            send(Message(Kind::PrintFinished, id) << call << ok);
        });
        break;
    }
    case Kind::ContextMenu:
        view->setContextMenuPolicy(r.take<bool>() ? Qt::DefaultContextMenu : Qt::NoContextMenu);
        break;
    case Kind::Key: key(view, r); break;
    case Kind::Delete:
        m_parents.erase(xcb_window_t(view->internalWinId()));
        drop(hosted);
        m_views.erase(found);
        break;
    default: break;
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Standard output carries the frames; whatever else would be printed goes with the
    // errors.
    const int out = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    // As the window's process asks for it (see webview.cpp): the engine's pages share it.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    Pages pages(out);
    return app.exec();
}
