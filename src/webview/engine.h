#pragma once

// What the web view and the module that holds the web engine agree on. The module is a
// shared object beside the executable, opened on the first web view; it exports one C
// function, kelva_webview_create, of type EngineFactory. Nothing here may need the web
// engine's own headers: the program links only this side.

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QColor;
class QPageLayout;
class QPrinter;
class QWidget;

namespace kelva::webview {

// Raised whenever this contract changes; a module built for another one is not used.
constexpr int kEngineAbi = 1;

// Why a page is about to be left for another address.
enum class Navigation { Typed, LinkClicked, FormSubmitted, BackForward, Reload, Redirect, Other };

// What the engine tells the view that owns it. Every call comes on the GUI thread.
struct EngineEvents
{
    std::function<void(bool ok)> loadFinished;
    std::function<void(const QString &title)> titleChanged;
    std::function<void(const QString &path, bool ok)> pdfPrintingFinished;
    // The page asked to be printed (window.print()).
    std::function<void()> printRequested;
    // Whether a navigation of the page or one of its frames may go ahead.
    std::function<bool(const QUrl &url, Navigation type)> acceptNavigation;
};

// One page in one view. The view owns it; widget() is laid into the view.
class Engine
{
public:
    virtual ~Engine() = default;

    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void setHtml(const QString &html, const QUrl &baseUrl) = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual void runJavaScript(const QString &script,
                               std::function<void(const QVariant &)> done) = 0;
    // The object is reached from the page's scripts through the web channel as `name`.
    virtual void registerObject(const QString &name, QObject *object) = 0;
    virtual void setBackgroundColor(const QColor &color) = 0;
    virtual void setPdfViewerEnabled(bool enabled) = 0;
    virtual qreal zoomFactor() const = 0;
    virtual void setZoomFactor(qreal factor) = 0;
    virtual void printToPdf(const QString &path, const QPageLayout &layout) = 0;
    virtual void print(QPrinter *printer, std::function<void(bool)> done) = 0;
};

// `owner` becomes the parent of the engine's widget; its context-menu policy is the
// page's. Returns nullptr when `abi` is not the module's.
using EngineFactory = Engine *(*)(int abi, QWidget *owner, EngineEvents events);

} // namespace kelva::webview
