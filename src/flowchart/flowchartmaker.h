#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <deque>
#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QToolBar;

namespace kelva::config {
class Settings;
}

namespace kelva::webview {
class WebView;
}

namespace kelva::flowchart {

// The one-second "please wait" box run before every drawing of a chart.
class LoadingMessageBox : public QMessageBox
{
    Q_OBJECT
public:
    explicit LoadingMessageBox(QWidget *parent = nullptr);
};

// The flowchart help window: the shipped help page below `helpFolder` (absolute, ending
// in "/") in a web view of its own.
class HelpDialog : public QWidget
{
    Q_OBJECT
public:
    explicit HelpDialog(const QString &helpFolder);

    QHBoxLayout *horlay2 = nullptr;
    webview::WebView *webView = nullptr;
};

// The page-size dialog of the PDF output. The window keeps one for its whole life, so the
// learner's last choice (paper name and orientation) stays for the next save and preview.
class GetPageSize : public QDialog
{
    Q_OBJECT
public:
    explicit GetPageSize(QWidget *parent = nullptr);

    // Shows the landscape sheet when "Yatay" is checked, else the portrait one.
    void paperorientation();

    QGridLayout *glay1 = nullptr;
    QLabel *paperlab = nullptr;
    QFrame *frame = nullptr;
    QHBoxLayout *hlay = nullptr;
    QPushButton *okbut = nullptr;
    QFrame *frame_2 = nullptr;
    QGridLayout *glay2 = nullptr;
    QLabel *sizelab = nullptr;
    QComboBox *sizeBox = nullptr;
    QLabel *directlab = nullptr;
    QRadioButton *horrad = nullptr;
    QRadioButton *verrad = nullptr;
    QPushButton *cancelbut = nullptr;
};

// The PDF preview window: the shipped PDF viewer page below `helpFolder` (absolute,
// ending in "/"), which opens the PDF that the first lines of its script name.
class PdfPreview : public QWidget
{
    Q_OBJECT
public:
    explicit PdfPreview(const QString &helpFolder);

    QHBoxLayout *horlay2 = nullptr;
    webview::WebView *webView = nullptr;
};

// The flowchart window of one program text: a top-level window without parent, built
// unshown. The constructor draws the chart (a modal loading box for a second, then the
// chart page in a new web view); isExcept then tells whether the chart could not be made.
// A flowchart.js that cannot be read is thrown to the caller. The tool bar saves the
// chart as a PDF, zooms, draws it anew (plain or draggable), previews it and opens the
// help window. Every outcome is told in the window's own status bar.
//
// The help folder (where flowchart.js, the viewer and the help page lie) is read from
// `settings`, which must outlive the window, at each drawing, preview and help.
//
// GUI thread only. The window lives on its own once shown; the preview and help windows
// it opens are top-level windows that it owns and closes with itself.
class FlowchartMaker : public QMainWindow
{
    Q_OBJECT
public:
    explicit FlowchartMaker(const config::Settings &settings, const QString &source = {},
                            QWidget *parent = nullptr);
    ~FlowchartMaker() override;

    // The loading box stands from the start of a drawing until the page has drawn the
    // chart (or no chart could be made); should the page never say so, this long at most.
    static constexpr int kLoadingLimitMs = 10000;
    LoadingMessageBox *loadingBox() const { return loading; }

    void onLoadFinished(bool ok);
    void ready1(const QVariant &width);
    void ready2(const QVariant &height);
    void ready3(const QVariant &html);
    void htmlOpener(const QString &situation);
    void saveFile();
    void previewflow();
    void printflow();
    void helpme();

    LoadingMessageBox *loading = nullptr;
    GetPageSize *papersize = nullptr;
    QPageLayout pagelay;
    int pagewidth = 0;
    int pageheight = 0;
    QString source;
    QWidget *mainWid = nullptr;
    QHBoxLayout *horLay = nullptr;
    QFrame *view = nullptr;
    QTabWidget *tabWidget = nullptr;
    QHBoxLayout *horLay_2 = nullptr;
    QStatusBar *chartStatus = nullptr;
    QToolBar *toolBar = nullptr;
    QAction *savebut = nullptr;
    QAction *magnifyplus = nullptr;
    QAction *magnifyminus = nullptr;
    QAction *defhome = nullptr;
    QAction *grabpage = nullptr;
    QAction *printpreview = nullptr;
    QAction *helppage = nullptr;

    QWidget *tab = nullptr;
    QHBoxLayout *horLay_3 = nullptr;
    webview::WebView *browser = nullptr;
    bool isExcept = false;
    QPointer<HelpDialog> helpmepage;
    QPointer<PdfPreview> preview;
    QString tempfilename;

    // The page of the last drawing, as handed to the view (empty when none was made).
    QString pageHtml() const { return m_pageHtml; }
    // The chart text of the last drawing, display words in (empty when none was made).
    QString chartText() const { return m_chart; }

signals:
    // The read-back of a loaded page has ended (after ready3), for whoever waits on it.
    void readBackDone();

private:
    void makeActions();
    void layOut();
    void zoomBy(double step);
    QPageLayout layoutFromDialog() const;
    QPageLayout layoutFromShape() const;
    // The web engine writes one PDF of a page at a time and drops a request made while
    // it writes another; requests wait here for their turn instead.
    void requestPdf(const QString &path, const QPageLayout &layout, bool save);
    void startNextPdf();
    void onPdfFinished(const QString &path, bool ok);
    // Takes the current view out of the window's hands (before a redraw or the window's
    // end); a view whose PDF is being written is released once the file is done.
    void retireView();

    QString viewerFolder() const;

    const config::Settings &m_settings;
    QString m_pageHtml;
    QString m_chart;
    int m_generation = 0;
    struct PdfJob
    {
        QString path;
        QPageLayout layout;
        bool save = false;
    };
    std::deque<PdfJob> m_pdfJobs;
    bool m_pdfBusy = false;
};

// The learner's box folder for the PDF save, made when missing. Empty when it cannot be
// found or made (the file dialog then opens in its own default folder).
QString flowchartBoxFolder();

// The viewer script with its first two lines replaced: "'use strict';" and the line
// naming `pdfPath` (backslashes turned into "/", written as a single-quoted JavaScript
// string). Every line keeps its place, so the script keeps its number of lines; a
// one-line script gets only the first line, an empty one stays empty.
QString rewriteViewerScript(const QString &script, const QString &pdfPath);

// Opens the flowchart window of a program text as a window of its own, deleted when it is
// closed. False, and nothing shown, when no chart can be made of the text.
bool openFlowchartWindow(const config::Settings &settings, const QString &source);

namespace testing {
// While set, the PDF save asks this instead of the file dialog ("" = cancelled).
void setSaveFileAnswer(std::function<QString()> answer);
} // namespace testing

} // namespace kelva::flowchart
