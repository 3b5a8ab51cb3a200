/*
 * Shows a topic's help page in a web view inside a dialog. The dialog turns a display text into a
 * help id through the program-wide topic table, and the page widget turns that id into a file URL
 * or a notice. The table has to be filled before a dialog is made from a display text.
 */
#include "snippets/treehelpdialog.h"

#include "config/configuration.h"
#include "config/settings.h"
#include "snippets/helpurl.h"
#include "snippets/topictable.h"
#include "webview/webview.h"

#include <QIcon>
#include <QStackedWidget>
#include <QTextStream>
#include <QVBoxLayout>

namespace kelva::snippets {

namespace {

const QString NotFoundPage = QStringLiteral(
    "<html><head><meta charset=\"utf-8\"></head>"
    "<body style=\"font-family:sans-serif;margin:2em\"><h2>Yardım sayfası bulunamadı</h2>"
    "</body></html>");

// Follows the program's own loads, and links only as far as the help folder reaches.
webview::WebView::NavigationFilter insideHelpFolder(const QString &helpFolder)
{
    // The folder is captured by value because the filter is used after the constructor's local
    // string is gone.
    return [helpFolder](const QUrl &url, webview::Navigation type) {
        return type == webview::Navigation::Typed || isInsideHelpFolder(helpFolder, url);
    };
}

} // namespace

TanimSayfasi::TanimSayfasi(const config::Settings &settings, const QString &dosyaAdi)
{
    auto *layout = new QVBoxLayout;
    view = new webview::WebView;
    const QString helpFolder =
        config::Configuration::getHomeDir() + settings.text(config::keys::helpFolder);
    // Set before the first load, so the filter is in place for it too.
    view->setNavigationFilter(insideHelpFolder(helpFolder));

    // No URL means the id leads out of the folder. Whether the page exists is not checked, so an
    // id for an absent file inside the folder is still loaded.
    if (const std::optional<QUrl> url = helpPageUrl(helpFolder, dosyaAdi)) {
        view->load(*url);
    } else {
        QTextStream(stdout) << "error: help page outside the help folder: " << dosyaAdi << Qt::endl;
        view->setHtml(NotFoundPage);
    }
    layout->addWidget(view);
    layout->addStretch(1);
    setLayout(layout);
}

void TanimSayfasi::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A fixed height does not follow the layout, so it is set again on each resize.
    view->setFixedHeight(height());
}

TreeHelpDialog::TreeHelpDialog(const config::Settings &settings, const QString &dosyaAdi)
{
    // With "Loops" stored under "p.html#x", "Loops" opens that id, while an unlisted "p.html#y" is
    // used as it is.
    const QString helpId = getKey(dosyaAdi).value_or(dosyaAdi);
    setWindowTitle(QStringLiteral("Yardım Menüsü"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/helpwinIcon.png")));
    auto *mainLayout = new QVBoxLayout;
    setLayout(mainLayout);
    setModal(false);
    pagesWidget = new QStackedWidget;
    m_page = new TanimSayfasi(settings, helpId);
    pagesWidget->addWidget(m_page);
    mainLayout->addWidget(pagesWidget);
}

std::optional<QString> TreeHelpDialog::getKey(const QString &val)
{
    return moduleDescriptions().keyFor(val);
}

} // namespace kelva::snippets
