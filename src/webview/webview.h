#pragma once

#include "webview/engine.h"

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPageLayout;
class QPrinter;

namespace kelva::webview {

// A widget that shows one web page. The web engine lives in a module of its own that is
// opened with the first view, so a run that never shows a page never loads it. Where the
// module cannot be opened the view shows a short Turkish notice instead of the page; its
// loads then finish unsuccessfully, scripts answer an invalid value and PDFs fail, each
// told through the usual signal or callback, after the call has returned.
//
// A view made for the page process shows its page from a process of its own (see
// webview/pageprocess.h), where there is one to start and the screen can take its window;
// elsewhere it shows the page itself. Such a page reaches no object of this process and
// takes no navigation filter: what needs either is shown here.
//
// GUI thread only.
class WebView : public QWidget
{
    Q_OBJECT

public:
    enum class Placement { ThisProcess, PageProcess };

    explicit WebView(QWidget *parent = nullptr, Placement placement = Placement::ThisProcess);
    ~WebView() override;

    // Whether the page engine is there (false: the notice is shown).
    bool hasEngine() const { return m_engine != nullptr; }

    void load(const QUrl &url);
    void setHtml(const QString &html, const QUrl &baseUrl = QUrl());
    QUrl url() const;
    QString title() const;
    // `done` gets the script's result once it has run.
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done = {});
    // Makes `object` reachable from the page's scripts through the web channel.
    void registerObject(const QString &name, QObject *object);
    void setBackgroundColor(const QColor &color);
    // Lets the page show PDF files with the engine's own viewer.
    void setPdfViewerEnabled(bool enabled);
    qreal zoomFactor() const;
    void setZoomFactor(qreal factor);
    // One PDF at a time: a request made while another is written is dropped by the
    // engine; pdfPrintingFinished tells when the file is done.
    void printToPdf(const QString &path, const QPageLayout &layout);
    void print(QPrinter *printer, std::function<void(bool)> done);

    // Decides on every navigation of the page; without one every navigation goes ahead.
    using NavigationFilter = std::function<bool(const QUrl &, Navigation)>;
    void setNavigationFilter(NavigationFilter filter) { m_filter = std::move(filter); }

    // The notice shown in place of a page when the engine is missing.
    static QString missingEngineText();

signals:
    void loadFinished(bool ok);
    void titleChanged(const QString &title);
    void pdfPrintingFinished(const QString &path, bool ok);
    void printRequested();

private:
    std::unique_ptr<Engine> m_engine;
    QLabel *m_notice = nullptr;
    NavigationFilter m_filter;
};

} // namespace kelva::webview
