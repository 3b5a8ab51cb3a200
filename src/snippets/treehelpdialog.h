#pragma once

#include <QDialog>
#include <QWidget>

#include <optional>

class QStackedWidget;

namespace kelva::config {
class Settings;
}

namespace kelva::webview {
class WebView;
}

namespace kelva::snippets {

// One help page in a web view. It shows only pages inside the help folder, as the
// settings name it when the page is made: an id that points elsewhere shows a short
// notice, and links out of the folder are not followed.
class TanimSayfasi : public QWidget
{
    Q_OBJECT

public:
    // `dosyaAdi` is a help id, "<file>#<anchor>".
    TanimSayfasi(const config::Settings &settings, const QString &dosyaAdi);

    webview::WebView *view = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// The help of one snippet topic: the topic's page, opened at its anchor. Parentless and
// not modal; whoever makes it sets its flags and size and shows it. GUI thread.
class TreeHelpDialog : public QDialog
{
    Q_OBJECT

public:
    // `dosyaAdi` is a topic's display text. A text that names no topic is taken as the
    // help id itself, which is how the chat panel's "page#anchor" links arrive.
    TreeHelpDialog(const config::Settings &settings, const QString &dosyaAdi);

    static std::optional<QString> getKey(const QString &val);

    QStackedWidget *pagesWidget = nullptr;
    TanimSayfasi *page() const { return m_page; }

private:
    TanimSayfasi *m_page = nullptr;
};

} // namespace kelva::snippets
