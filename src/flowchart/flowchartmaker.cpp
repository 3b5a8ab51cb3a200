/*
 * Draws a program text as a flowchart in an embedded web page and lets the learner zoom, redraw,
 * preview, print and save it. The constructor builds the window and then runs htmlOpener, which
 * turns the source into chart text and a page and loads that into a new web view. Once the page
 * has loaded, scripts read the drawn size back; that size feeds the page layout of both the saved
 * and the previewed PDF. Much of this is asynchronous, so a generation counter drops answers that
 * belong to an earlier drawing, and PDF requests go through a queue tied to the current view.
 * Redrawing or closing must retire that view before its tab is deleted.
 */
#include "flowchart/flowchartmaker.h"

#include "core/report.h"
#include "files/boxfolder.h"
#include "flowchart/codeflow.h"
#include "flowchart/flowchartpage.h"
#include "webview/webview.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpacerItem>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>

namespace kelva::flowchart {

namespace {

const int kMessageMs = 3000;
const QString kNotMade = QStringLiteral("Akış Şeması Oluşturulamadı!");
const QString kNotSaved = QStringLiteral("Akış Şeması kayıt edilemedi !");

// Returns a reference to one function-local object, so what the testing setter stores is what
// saveFile asks. While it holds no function, saveFile shows the file dialog.
std::function<QString()> &saveAnswer()
{
    static std::function<QString()> answer;
    return answer;
}

// Shared by the preview window and ready3, so the viewer.js that gets rewritten lies beside the
// viewer.html that the preview loads. The path is plainly joined, so helpFolder must already end
// in "/".
QString viewerFolderIn(const QString &helpFolder)
{
    return helpFolder + QStringLiteral("FlowchartFiles/Pdfpreview/");
}

// A top-level window left behind by a closed flowchart window: released at once when
// hidden, else when the learner closes it.
void releaseLater(QWidget *w)
{
    // The callers pass QPointers, which give null when the window was never opened or is already
    // gone.
    if (!w)
        return;
    if (w->isVisible())
        w->setAttribute(Qt::WA_DeleteOnClose);
    else
        w->deleteLater();
}

// The help and preview windows: 1000 x 500 at least, one web view filling them.
void setUpPageWindow(QWidget *w, const QString &title, QHBoxLayout *&layout,
                     webview::WebView *&view,
                     const std::function<void(webview::WebView *)> &settings)
{
    w->setWindowTitle(title);
    w->resize(1000, 500);
    w->setMinimumSize(1000, 500);
    w->setWindowIcon(QIcon(QStringLiteral(":/icon/images/startflow.png")));
    layout = new QHBoxLayout(w);
    layout->setSpacing(0);
    layout->setObjectName(QStringLiteral("horlay2"));
    layout->setContentsMargins(0, 0, 0, 0);
    view = new webview::WebView(w, webview::WebView::Placement::PageProcess);
    // Runs before the caller loads an address, so the settings are in place for the first page. An
    // empty function is allowed and must be skipped, since calling it would throw.
    if (settings)
        settings(view);
    layout->addWidget(view);
    view->setContextMenuPolicy(Qt::NoContextMenu);
}

// Escapes text for use between single quotes in JavaScript: it's.pdf becomes it\'s.pdf.
// Backslashes pass through unchanged, so the caller has to replace them first, as
// rewriteViewerScript does.
QString jsSingleQuoted(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == '\'')
            out += QStringLiteral("\\'");
        else if (c == '\n')
            out += QStringLiteral("\\n");
        else if (c == '\r')
            out += QStringLiteral("\\r");
        else if (c == QChar(0x2028))
            out += QStringLiteral("\\u2028");
        else if (c == QChar(0x2029))
            out += QStringLiteral("\\u2029");
        else
            out += c;
    }
    return out;
}

} // namespace

// ---- LoadingMessageBox ----

LoadingMessageBox::LoadingMessageBox(QWidget *parent)
    : QMessageBox(parent)
{
    auto *movie = new QMovie(QStringLiteral(":/icon/images/loading.gif"), QByteArray(), this);
    auto *label_gif = new QLabel(this);
    label_gif->setMovie(movie);
    label_gif->setAlignment(Qt::AlignCenter);
    label_gif->setGeometry(18, 0, 205, 20);
    // As line edits, the two texts stay outside the QLabel rule of the style sheet below, which
    // would force them to 255 x 110 pixels like the picture.
    auto *label_text = new QLineEdit(QStringLiteral("Akış Şeması Düzenleniyor"), this);
    label_text->setReadOnly(true);
    label_text->setGeometry(68, 110, 195, 25);
    label_text->setAlignment(Qt::AlignCenter);
    auto *label_text2 = new QLineEdit(QStringLiteral("Lütfen bekleyiniz..."), this);
    label_text2->setReadOnly(true);
    label_text2->setGeometry(68, 135, 185, 25);
    label_text2->setAlignment(Qt::AlignCenter);
    movie->start();
    movie->setSpeed(250);
    movie->setPaused(false);
    setStyleSheet(QStringLiteral(
        "QLineEdit{border:none; background-color:transparent}QMessageBox{opacity: 0;border: 10px "
        "solid #00ff88;background-color: #ffff88;border-radius:10px;}QLabel{margin: 10px "
        "10px;font-size: 12pt;height: 110px; min-height: 110px; max-height: 110px; width: 255px; "
        "min-width: 255px; max-width: 255px;}QPushButton{background-color: #00aaff;color: "
        "white;font-size: 12pt;padding: 5px 18px 5px 18px;text-align: center;text-decoration: "
        "none;display: inline-block;margin: 4px 2px;border-radius: 7px;}QPushButton:hover "
        "{background: #58c1e7;}"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    // Without buttons the box offers the learner nothing to press; it is closed by the done(0)
    // calls in FlowchartMaker, when loading ends or fails or the time limit runs out.
    setStandardButtons(QMessageBox::NoButton);
}

// ---- HelpDialog ----

HelpDialog::HelpDialog(const QString &helpFolder)
{
    setUpPageWindow(this, QStringLiteral("Akış Şeması Yardımı"), horlay2, webView, {});
    webView->load(
        QUrl::fromLocalFile(helpFolder + QStringLiteral("FlowchartFiles/Help/Yardim.html")));
}

// ---- GetPageSize ----

GetPageSize::GetPageSize(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Sayfa Düzenlemesi"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/startflow.png")));
    resize(375, 292);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setMinimumSize(375, 0);
    // Minimum and maximum width are both 375, which fixes the width; 16777215 is Qt's own largest
    // widget size, so the height stays free.
    setMaximumSize(375, 16777215);
    setStyleSheet(QStringLiteral(
        "QDialog{background-color: #CAD7E0;}QPushButton {min-width:70px;width:70px; color: "
        "white;padding: 5px;font-size: 14px;margin: 4px 2px;border-radius: 4px; "
        "background-color: rgb(0, 170, 255);}QPushButton::hover{background-color:rgb(4, 124, "
        "184)}"));

    glay1 = new QGridLayout(this);
    paperlab = new QLabel(this);
    frame = new QFrame(this);
    hlay = new QHBoxLayout(frame);
    okbut = new QPushButton(QStringLiteral("Tamam"), frame);
    frame_2 = new QFrame(this);
    glay2 = new QGridLayout(frame_2);
    sizelab = new QLabel(QStringLiteral("Kağıt Boyutu:"), frame_2);
    sizeBox = new QComboBox(frame_2);
    directlab = new QLabel(QStringLiteral("Kağıt Yönü:"), frame_2);
    horrad = new QRadioButton(QStringLiteral("Yatay"), frame_2);
    verrad = new QRadioButton(QStringLiteral("Dikey"), frame_2);
    cancelbut = new QPushButton(QStringLiteral("İptal"), frame);

    hlay->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    hlay->addWidget(okbut);
    hlay->addWidget(cancelbut);
    glay1->addItem(new QSpacerItem(158, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2, 1,
                   1);
    glay1->addItem(new QSpacerItem(20, 30, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1, 1,
                   1);
    glay1->addItem(new QSpacerItem(158, 68, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0, 1,
                   1);
    glay1->addItem(new QSpacerItem(20, 31, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1, 1,
                   1);
    glay1->addWidget(paperlab, 1, 1, 1, 1);
    glay1->addWidget(frame, 4, 1, 1, 2);
    glay1->addWidget(frame_2, 3, 0, 1, 3);
    glay2->addWidget(sizelab, 0, 0, 1, 1);
    glay2->addWidget(sizeBox, 0, 1, 1, 2);
    glay2->addWidget(directlab, 1, 0, 1, 1);
    glay2->addWidget(horrad, 1, 1, 1, 1);
    glay2->addWidget(verrad, 1, 2, 1, 1);

    sizeBox->addItems({"A0", "A1", "A2", "A3", "A4", "B0", "B1", "B2", "B3", "B4"});
    // The two radio buttons share the parent frame_2, which makes them exclusive: checking one
    // unchecks the other. layoutFromDialog can therefore look at verrad alone.
    verrad->setChecked(true);
    // The index counts from 0, so 4 selects "A4". Adding an entry before it in the list above
    // would shift this default.
    sizeBox->setCurrentIndex(4);
    // Called by hand for the first picture, because setChecked does not emit clicked and the
    // connections are made only afterwards.
    paperorientation();
    connect(verrad, &QRadioButton::clicked, this, &GetPageSize::paperorientation);
    connect(horrad, &QRadioButton::clicked, this, &GetPageSize::paperorientation);
    connect(okbut, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelbut, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs after a click on either radio button and reads the state anew, so it does not matter which
// of them sent the signal.
void GetPageSize::paperorientation()
{
    const QPixmap sheet(horrad->isChecked() ? QStringLiteral(":/icon/images/x.png")
                                            : QStringLiteral(":/icon/images/y.png"));
    paperlab->setPixmap(sheet);
    // The grid would squeeze the picture between its spacers and cut it off.
    paperlab->setMinimumSize(sheet.size());
    paperlab->setAlignment(Qt::AlignCenter);
}

// ---- PdfPreview ----

PdfPreview::PdfPreview(const QString &helpFolder)
{
    // The PDF viewer setting is passed as the callback so that it is on before viewer.html is
    // loaded below.
    setUpPageWindow(this, QStringLiteral("Akış Şeması Önizlemesi"), horlay2, webView,
                    [](webview::WebView *v) { v->setPdfViewerEnabled(true); });
    webView->load(QUrl::fromLocalFile(viewerFolderIn(helpFolder) + QStringLiteral("viewer.html")));
}

// ---- FlowchartMaker ----

FlowchartMaker::FlowchartMaker(const config::Settings &settings, const QString &source_,
                               QWidget *parent)
    : QMainWindow(parent),
      m_settings(settings)
{
    // These two have no parent, so Qt does not delete them with the window; the catch block below
    // and the destructor must do it.
    loading = new LoadingMessageBox;
    papersize = new GetPageSize;
    pagewidth = 0;
    pageheight = 0;
    source = source_;

    mainWid = new QWidget(this);
    horLay = new QHBoxLayout(mainWid);
    view = new QFrame(mainWid);
    tabWidget = new QTabWidget(view);
    horLay_2 = new QHBoxLayout(view);
    chartStatus = new QStatusBar(this);
    toolBar = new QToolBar(this);
    // The order counts: layOut puts the actions made here on the tool bar, and htmlOpener then
    // needs the tab widget, the status bar and the actions.
    makeActions();
    layOut();

    // An exception that leaves a constructor skips the class's own destructor. The widgets
    // parented to this window still go with the QMainWindow base, so just the parentless ones need
    // care here.
    try {
        htmlOpener(kNoGrab);
    } catch (...) {
        // The windows without parent would outlive a window that was never made.
        delete loading;
        delete papersize;
        throw;
    }
}

// The tool bar's seven actions with their pictures, tips and keys; disabled until the
// chart is drawn.
void FlowchartMaker::makeActions()
{
    auto action = [this](const char *icon) {
        return new QAction(QIcon(QStringLiteral(":/icon/images/") + QLatin1String(icon)), QString(),
                           this);
    };
    savebut = action("savefile.png");
    magnifyplus = action("zoom_in.png");
    magnifyminus = action("zoom_out.png");
    defhome = action("defhome.png");
    grabpage = action("grab.png");
    printpreview = action("printicon.png");
    helppage = action("help.png");
    savebut->setObjectName(QStringLiteral("savebut"));
    magnifyplus->setObjectName(QStringLiteral("magnifyplus"));
    magnifyminus->setObjectName(QStringLiteral("magnifyminus"));
    defhome->setObjectName(QStringLiteral("defhome"));
    grabpage->setObjectName(QStringLiteral("grabpage"));
    printpreview->setObjectName(QStringLiteral("printpreview"));
    helppage->setObjectName(QStringLiteral("helppage"));

    savebut->setToolTip(QStringLiteral("Kaydet."));
    defhome->setToolTip(QStringLiteral("Eski Haline getir."));
    grabpage->setToolTip(QStringLiteral("Sayfayı Sürükle."));
    printpreview->setToolTip(QStringLiteral("Sayfayı Önizle ve Yazdır."));
    magnifyplus->setToolTip(QStringLiteral("Yakınlaştır."));
    magnifyminus->setToolTip(QStringLiteral("Uzaklaştır."));
    helppage->setToolTip(QStringLiteral("Yardım."));
    printpreview->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    magnifyplus->setShortcut(QKeySequence(QStringLiteral("Ctrl++")));
    savebut->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    magnifyminus->setShortcut(QKeySequence(QStringLiteral("Ctrl+-")));
    helppage->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));

    connect(savebut, &QAction::triggered, this, &FlowchartMaker::saveFile);
    connect(magnifyplus, &QAction::triggered, this, [this] { zoomBy(0.1); });
    connect(magnifyminus, &QAction::triggered, this, [this] { zoomBy(-0.1); });
    // This action and grabpage both run the whole drawing again; they differ only in the situation
    // handed to buildPage, which decides whether the chart can be dragged.
    connect(defhome, &QAction::triggered, this, [this] { htmlOpener(kNoGrab); });
    connect(grabpage, &QAction::triggered, this, [this] { htmlOpener(kGrab); });
    connect(printpreview, &QAction::triggered, this, &FlowchartMaker::previewflow);
    connect(helppage, &QAction::triggered, this, &FlowchartMaker::helpme);

    // htmlOpener enables six of these at the end of a drawing. The seventh, printpreview, waits
    // for ready3, because the viewer has no PDF to show before that.
    for (QAction *a :
         {savebut, magnifyplus, magnifyminus, defhome, grabpage, printpreview, helppage})
        a->setEnabled(false);
}

// The window's frame: the chart's tab pages in the middle, the tool bar above and the
// status bar below, in the flowchart's colours.
void FlowchartMaker::layOut()
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/startflow.png")));
    setCentralWidget(mainWid);
    setStatusBar(chartStatus);
    addToolBar(Qt::TopToolBarArea, toolBar);
    setWindowTitle(QStringLiteral("Kelva Akış Şeması"));

    horLay->setSpacing(0);
    horLay->setContentsMargins(0, 0, 0, 0);
    horLay_2->setSpacing(0);
    horLay_2->setContentsMargins(0, 0, 0, 0);
    horLay->addWidget(view);
    horLay_2->addWidget(tabWidget);
    view->setMinimumSize(800, 500);
    toolBar->setIconSize(QSize(40, 40));
    for (QAction *a :
         {savebut, magnifyplus, magnifyminus, defhome, grabpage, printpreview, helppage})
        toolBar->addAction(a);
    toolBar->setStyleSheet(QStringLiteral(
        "QToolBar{ background: #394b58;border:none;spacing:4px;}QToolButton{min-width:45px;"
        "min-height:45px;}QToolButton::hover {background: #6b899f; "
        "margin-left:2px;margin-bottom:2px;};QToolButton:pressed{background-color: transparent;}"));
    toolBar->setMovable(false);

    // Tabs are given a height and width of 0, so the tab widget shows its page without a visible
    // tab.
    mainWid->setStyleSheet(QStringLiteral(
        "QTabWidget::pane { background: transparent;color: white;}QTabBar::tab{height: 0px;width: "
        "0px;}QTabWidget::tab-bar:top {top: 0px;}QTabWidget::tab-bar:bottom {bottom: "
        "0px;}QTabWidget::tab-bar:left {right: 0px;}QTabWidget::tab-bar:right {left: "
        "0px;}QTabBar::tab:selected {color: white;background: #394b58;}QTabBar::tab:!selected "
        "{background: transparent;color: white;}QTabBar::tab:!selected:hover {background: "
        "#6b899f;color: black;}QTabBar::tab:top:last,QTabBar::tab:bottom:last,QTabBar::tab:top:"
        "only-one,QTabBar::tab:bottom:only-one {margin-right: 0;}QTabBar::tab:left:last,"
        "QTabBar::tab:right:last,QTabBar::tab:left:only-one,QTabBar::tab:right:only-one "
        "{margin-bottom: 0;}"));
    chartStatus->setStyleSheet(
        QStringLiteral("QStatusBar{background-color: rgb(0,96,132);color:white;}"));
    toolBar->setMinimumHeight(60);
}

FlowchartMaker::~FlowchartMaker()
{
    // A page that goes away answers its pending read-back with nothing; those answers
    // must find a stale generation, not a half-destroyed window.
    ++m_generation;
    // Comes before the tab widget is deleted, because a view still writing a PDF has to be lifted
    // out of its tab first. It may also write to the status bar, which must still exist.
    retireView();
    // Deleted here rather than left to the base class, so that the answers released by the dying
    // page can still compare m_generation while that member is alive.
    delete tabWidget;
    tabWidget = nullptr;
    delete loading;
    delete papersize;
    releaseLater(helpmepage);
    releaseLater(preview);
}

// Runs one complete drawing: show the box, drop the old tab, read the library, make the chart
// text, load the page. It returns before the page has been drawn; onLoadFinished carries on from
// there.
void FlowchartMaker::htmlOpener(const QString &situation)
{
    // Zero means "not measured yet": ready1 and ready2 store a value only over a zero, and
    // saveFile refuses to save while either is zero.
    pagewidth = 0;
    pageheight = 0;
    // Read-back answers of an earlier page must not set the size of this one.
    ++m_generation;

    // The box asks the learner to wait while the chart is made and drawn, over the
    // previous chart on a redraw, and takes the input the while; it goes when the page has
    // loaded.
    loading->setWindowModality(Qt::ApplicationModal);
    loading->show();
    // Lets the box appear before the work below blocks the event loop. User input stays excluded,
    // so a click cannot start a second drawing inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // With the box as context object, the timer's call is dropped if the box is deleted before the
    // time is up.
    QTimer::singleShot(kLoadingLimitMs, loading, [this] { loading->done(0); });

    // The index is -1 when there is no tab yet, as in the first drawing.
    if (tabWidget->currentIndex() >= 0) {
        QWidget *old = tabWidget->currentWidget();
        tabWidget->removeTab(tabWidget->currentIndex());
        // removeTab does not delete the page, so the old view is still alive here. It must be
        // retired before its tab is deleted, or a view busy with a PDF would go down with it.
        retireView();
        old->deleteLater();
    }
    tab = new QWidget;
    horLay_3 = new QHBoxLayout(tab);
    horLay_3->setContentsMargins(0, 0, 0, 0);
    horLay_3->setSpacing(0);
    isExcept = false;

    QString library;
    try {
        library = readFlowchartScript(m_settings);
    } catch (...) {
        loading->done(0);
        // The tab has not been added to the tab widget yet and has no parent, so nothing else
        // would delete it once the exception leaves.
        delete tab;
        tab = nullptr;
        horLay_3 = nullptr;
        throw;
    }

    QString chart;
    bool haveChart = false;
    try {
        chart = displayFlowchart(source);
        // Set only after displayFlowchart has returned. A failure there does not end the drawing:
        // the window gets a blank view, and isExcept tells openFlowchartWindow to discard it.
        haveChart = true;
    } catch (const std::exception &e) {
        core::reportFailure(lcFlowchart,
                            QStringLiteral("flowchart: ") + QString::fromUtf8(e.what()));
        isExcept = true;
        chartStatus->showMessage(kNotMade, kMessageMs);
    }

    browser = new webview::WebView(nullptr, webview::WebView::Placement::PageProcess);
    m_pageHtml.clear();
    m_chart = chart;
    if (haveChart) {
        m_pageHtml = buildPage(situation, library, chart);
        browser->setHtml(m_pageHtml);
        chartStatus->showMessage(QStringLiteral("Akış Şeması Düzenlendi."), kMessageMs);
    } else {
        isExcept = true;
        chartStatus->showMessage(kNotMade, kMessageMs);
        // Nothing was loaded into the view on this branch, so the box is closed here instead of
        // waiting for a load to finish.
        loading->done(0);
    }

    // The view was made without a parent; adding it to the layout makes it a child of the tab,
    // which deletes it unless retireView takes it out.
    horLay_3->addWidget(browser);
    tabWidget->addTab(tab, QString());
    connect(browser, &webview::WebView::loadFinished, this, &FlowchartMaker::onLoadFinished);
    m_pdfJobs.clear();
    m_pdfBusy = false;
    connect(browser, &webview::WebView::pdfPrintingFinished, this, &FlowchartMaker::onPdfFinished);

    // printpreview is left out on purpose: ready3 enables it once the viewer script names this
    // chart's PDF.
    for (QAction *a : {defhome, grabpage, magnifyminus, magnifyplus, helppage, savebut})
        a->setEnabled(true);
}

void FlowchartMaker::onLoadFinished(bool ok)
{
    // Ignores a view that has been replaced. The check also needs a real signal: a direct call has
    // no sender and returns here.
    if (!browser || sender() != browser)
        return;
    loading->done(0); // the chart is drawn, or the page failed
    if (!ok)
        return;
    // Copied into each callback. If a page of generation 1 answers after a redraw has raised the
    // counter to 2, the numbers differ and the answer is dropped.
    const int generation = m_generation;
    browser->runJavaScript(
        QStringLiteral("document.getElementsByTagName('svg')[0]['clientWidth'];"),
        [this, generation](const QVariant &v) {
            if (generation == m_generation)
                ready1(v);
        });
    browser->runJavaScript(
        QStringLiteral("document.getElementsByTagName('svg')[0]['clientHeight'];"),
        [this, generation](const QVariant &v) {
            if (generation == m_generation)
                ready2(v);
        });
    // Asked last because ready3 uses the sizes that ready1 and ready2 store. The markup itself is
    // not used; its arrival marks the end of the read-back.
    browser->runJavaScript(QStringLiteral("document.getElementsByTagName('svg')[0].outerHTML;"),
                           [this, generation](const QVariant &v) {
                               if (generation == m_generation)
                                   ready3(v);
                           });
}

// Keeps the first non-zero width of a drawing. An answer that is no number converts to 0, which
// leaves the chart unmeasured.
void FlowchartMaker::ready1(const QVariant &width)
{
    if (pagewidth == 0)
        pagewidth += width.toInt();
}

void FlowchartMaker::ready2(const QVariant &height)
{
    if (pageheight == 0)
        pageheight += height.toInt();
}

void FlowchartMaker::ready3(const QVariant &)
{
    // A page without a drawn chart has no size to give a PDF page.
    if (pagewidth > 0 && pageheight > 0) {
        QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/FlowchartXXXXXX.pdf"));
        // The file must outlast this object: the PDF is written later by the web engine and read
        // after that by the viewer.
        temp.setAutoRemove(false);
        if (temp.open()) {
            tempfilename = QFileInfo(temp.fileName()).absoluteFilePath();
            temp.close();
            // Takes the paper choice as it stands in the dialog, without showing it; in a new
            // window that is A4, portrait.
            pagelay = layoutFromDialog();
            requestPdf(tempfilename, pagelay, false);

            const QString scriptPath = viewerFolder() + QStringLiteral("viewer.js");
            QFile in(scriptPath);
            if (in.open(QIODevice::ReadOnly)) {
                const QString script = QString::fromUtf8(in.readAll());
                // Closed before the same path is replaced below, since some platforms refuse to
                // replace a file that is open.
                in.close();
                // QSaveFile writes to a temporary file and puts it in place at commit, so a failed
                // write leaves the existing viewer script as it was.
                QSaveFile out(scriptPath);
                const QByteArray rewritten = rewriteViewerScript(script, tempfilename).toUtf8();
                // Unbuffered, so that a short write is seen and never committed.
                if (out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
                    && out.write(rewritten) == rewritten.size() && out.commit()) {
                    printpreview->setEnabled(true);
                } else {
                    core::reportFailure(
                        lcFlowchart,
                        QStringLiteral("flowchart preview: %1 cannot be written").arg(scriptPath));
                }
            } else {
                core::reportFailure(
                    lcFlowchart,
                    QStringLiteral("flowchart preview: %1 cannot be read").arg(scriptPath));
            }
        }
    }
    // Emitted with or without a measured chart and also after a file error, so a waiting caller is
    // not left hanging.
    emit readBackDone();
}

QString FlowchartMaker::viewerFolder() const
{
    return viewerFolderIn(flowchartHelpFolder(m_settings));
}

// Steps add up rather than multiply: from 1.0, two presses of plus give 1.2.
void FlowchartMaker::zoomBy(double step)
{
    if (browser)
        browser->setZoomFactor(browser->zoomFactor() + step);
}

QPageLayout FlowchartMaker::layoutFromDialog() const
{
    QPageLayout layout = pagelay;
    layout.setOrientation(papersize->verrad->isChecked() ? QPageLayout::Portrait
                                                         : QPageLayout::Landscape);
    // The page gets the measured size of the chart. The chosen paper name is passed as the name
    // that goes with this size and does not scale it.
    layout.setPageSize(QPageSize(QSize(pagewidth, pageheight), papersize->sizeBox->currentText()));
    return layout;
}

// Used when the page-size dialog is cancelled. A chart wider than tall gives landscape, say 900 x
// 600; a square one gives portrait.
QPageLayout FlowchartMaker::layoutFromShape() const
{
    QPageLayout layout = pagelay;
    layout.setOrientation(pagewidth > pageheight ? QPageLayout::Landscape : QPageLayout::Portrait);
    layout.setPageSize(QPageSize(QSize(pagewidth, pageheight), QStringLiteral("A4")));
    return layout;
}

void FlowchartMaker::saveFile()
{
    if (pagewidth == 0 || pageheight == 0) {
        chartStatus->showMessage(kNotSaved, kMessageMs);
        return;
    }
    const QString box = flowchartBoxFolder();
    QString path = saveAnswer()
                       ? saveAnswer()()
                       : QFileDialog::getSaveFileName(this, QStringLiteral("Kaydet"), box,
                                                      QStringLiteral("Akış şeması PDF (*.pdf)"));
    if (path.isEmpty()) {
        chartStatus->showMessage(kNotSaved, kMessageMs);
        return;
    }
    // Cancelling this dialog does not cancel the save; the layout is then taken from the chart's
    // own shape.
    pagelay = papersize->exec() == QDialog::Accepted ? layoutFromDialog() : layoutFromShape();
    if (!path.endsWith(QLatin1String(".pdf")))
        path += QStringLiteral(".pdf");
    // Checked again because the dialogs above run their own event loops, during which the view may
    // have gone.
    if (!browser) {
        chartStatus->showMessage(kNotSaved, kMessageMs);
        return;
    }
    requestPdf(QFileInfo(path).absoluteFilePath(), pagelay, true);
    chartStatus->showMessage(path + QStringLiteral(" kaydedildi."), kMessageMs);
}

// An idle view is not deleted here: it stays a child of its tab, which the caller deletes. Only a
// view that is writing a PDF is detached and left to delete itself.
void FlowchartMaker::retireView()
{
    if (!browser)
        return;
    webview::WebView *view = browser;
    // Cleared first, so the other methods treat the window as having no view from here on. The
    // local name hides the member view, which is the frame.
    browser = nullptr;
    disconnect(view, nullptr, this, nullptr);
    // Reports saves that will never start. The front job is spared while busy, since it is still
    // being written: with save A in progress and save B waiting, only B is reported.
    for (const PdfJob &job : m_pdfJobs)
        if (job.save && !(m_pdfBusy && &job == &m_pdfJobs.front()))
            chartStatus->showMessage(kNotSaved, kMessageMs);
    m_pdfJobs.clear();
    if (m_pdfBusy) {
        // The web engine crashes when a page goes away while it writes the page's PDF:
        // the view lives on, unseen, until the file is done.
        view->setParent(nullptr);
        connect(view, &webview::WebView::pdfPrintingFinished, view,
                [view] { view->deleteLater(); });
    }
    // The next view starts with an idle queue; a flag left set would keep requestPdf from ever
    // starting its first job.
    m_pdfBusy = false;
}

void FlowchartMaker::requestPdf(const QString &path, const QPageLayout &layout, bool save)
{
    m_pdfJobs.push_back({path, layout, save});
    if (!m_pdfBusy)
        startNextPdf();
}

void FlowchartMaker::startNextPdf()
{
    if (m_pdfJobs.empty() || !browser)
        return;
    // The job stays at the front of the queue while it is written. onPdfFinished removes it, and
    // retireView relies on finding it there.
    m_pdfBusy = true;
    browser->printToPdf(m_pdfJobs.front().path, m_pdfJobs.front().layout);
}

void FlowchartMaker::onPdfFinished(const QString &path, bool ok)
{
    if (!browser || sender() != browser || m_pdfJobs.empty())
        return;
    // A copy, because pop_front destroys the element and its save flag is still needed below.
    const PdfJob job = m_pdfJobs.front();
    m_pdfJobs.pop_front();
    m_pdfBusy = false;
    // The save said "kaydedildi" when it asked; a file that was not written is told too.
    if (job.save && !ok)
        chartStatus->showMessage(kNotSaved, kMessageMs);
    if (!ok)
        core::reportFailure(lcFlowchart,
                            QStringLiteral("flowchart: the PDF %1 was not written").arg(path));
    // Runs after a failure too, so one file that cannot be written does not hold up the jobs
    // behind it.
    startNextPdf();
}

void FlowchartMaker::printflow()
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    QPrintDialog dialog(printer, this);
    // The view is tested after the dialog, whose event loop may have let it go. Until print has
    // taken over the printer, this method has to delete it.
    if (dialog.exec() != QDialog::Accepted || !browser) {
        delete printer;
        return;
    }
    // The chart page itself goes to the chosen printer; the printer must live until the
    // web engine has finished with it.
    browser->print(printer, [printer](bool) { delete printer; });
}

void FlowchartMaker::previewflow()
{
    // A preview the learner closed is merely hidden, as it is not set to delete on close; it is
    // released here or by the destructor. helpme treats the help window the same way.
    if (preview) {
        preview->close();
        preview->deleteLater();
    }
    preview = new PdfPreview(flowchartHelpFolder(m_settings));
    preview->show();
    // Connected anew for each preview window. The request prints the chart page of this window,
    // not the PDF shown in the preview.
    connect(preview->webView, &webview::WebView::printRequested, this, &FlowchartMaker::printflow);
}

void FlowchartMaker::helpme()
{
    if (helpmepage) {
        helpmepage->close();
        helpmepage->deleteLater();
    }
    helpmepage = new HelpDialog(flowchartHelpFolder(m_settings));
    helpmepage->show();
}

QString flowchartBoxFolder()
{
    try {
        return files::ensureBoxFolder();
    } catch (const std::exception &) {
        return {};
    }
}

// Splits the script by hand so that the three line endings count alike. Run again on its own
// output of two or more lines, it changes just the path, so each new drawing can rewrite the same
// file.
QString rewriteViewerScript(const QString &script, const QString &pdfPath)
{
    QStringList lines;
    int start = 0;
    for (int i = 0; i < script.size(); ++i) {
        if (script[i] == '\n' || script[i] == '\r') {
            lines << script.mid(start, i - start) + '\n';
            // A carriage return followed by a newline is one line end; without the skip it would
            // add an empty line. "a\r\nb\nc" gives the three pieces "a\n", "b\n" and "c".
            if (script[i] == '\r' && i + 1 < script.size() && script[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // A last line without a line end is kept as it is, with none added.
    if (start < script.size())
        lines << script.mid(start);
    QString path = pdfPath;
    path.replace('\\', '/');
    // For C:\Temp\a.pdf the second line becomes var DEFAULT_URL = 'C:/Temp/a.pdf'; with its own
    // newline at the end.
    const QString own[2] = {QStringLiteral("'use strict';\n"), QStringLiteral("var DEFAULT_URL = '")
                                                                   + jsSingleQuoted(path)
                                                                   + QStringLiteral("';\n")};
    QString out;
    for (int i = 0; i < lines.size(); ++i)
        out += i < 2 ? own[i] : lines[i];
    return out;
}

bool openFlowchartWindow(const config::Settings &settings, const QString &source)
{
    // The constructor has already drawn the chart when this returns, so isExcept is final. Until
    // release below, the pointer deletes the window on the early return.
    auto window = std::make_unique<FlowchartMaker>(settings, source);
    if (window->isExcept)
        return false;
    // Set before ownership is given up: from then on, closing the window is what deletes it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window.release()->show();
    return true;
}

namespace testing {
// Passing an empty function brings the file dialog back.
void setSaveFileAnswer(std::function<QString()> answer)
{
    saveAnswer() = std::move(answer);
}
} // namespace testing

} // namespace kelva::flowchart
