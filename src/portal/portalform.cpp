/*
 * Gives small dialogs a common look and turns the outcome of a portal call into message boxes. A
 * dialog is framed and given its panel first and centred once it has its final size, since
 * centring uses the geometry of that moment. askPortal reports a failed or incomplete answer
 * through showPlain or showFailure before its callback runs.
 */
#include "portal/portalform.h"

#include "core/report.h"
#include "portal/portalcall.h"
#include "widgets/messagebox.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QIcon>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>

namespace kelva::portal {

QString blueButtonStyle()
{
    return QStringLiteral(
        "QPushButton { color: white;padding: 5px;margin: 4px 2px;border-radius: 4px; "
        "background-color: rgb(0, 170, 255);} "
        "QPushButton::hover{background-color:rgb(4, 124, 184)}");
}

QString amberButtonStyle()
{
    return QStringLiteral(
        "QPushButton { color: white;padding: 5px;margin: 4px 2px;border-radius: 4px; "
        "background-color: #dba502;} QPushButton::hover{background-color:#ba8d06;}");
}

void frameDialog(QWidget *dialog, const QString &title)
{
    dialog->setWindowTitle(title);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/icon/images/headerLogo1.png")));
    // Clearing one bit keeps the dialog's other flags. Setting flags hides a window that is
    // already visible, so the frame comes before show().
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog->setStyleSheet(QStringLiteral("background-color: #CAD7E0;"));
}

QWidget *makePanel(QWidget *dialog, const QFont &font)
{
    auto *panel = new QWidget;
    panel->setFont(font);
    panel->setStyleSheet(QStringLiteral(" background-color: rgb(255, 255, 255);"));
    panel->setObjectName(QStringLiteral("settingsTab"));
    // The layout makes the dialog the panel's parent, so the panel is deleted with it; the dialog
    // must not have a layout yet.
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(panel);
    return panel;
}

void centerOnScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QRect own = window->geometry();
    // A 400 x 300 window on a 1920 x 1080 screen goes to (760, 390).
    window->move((area.width() - own.width()) / 2, (area.height() - own.height()) / 2);
}

void showPlain(const config::Settings &settings, const QString &text, const QString &icon)
{
    widgets::CustomizeMessageBox_Ok(settings, text.toHtmlEscaped(), icon);
}

void showFailure(const config::Settings &settings, const QString &text, const QString &detail)
{
    core::reportFailure(lcPortal, QStringLiteral("error portal: ") + detail);
    showPlain(settings, text, QStringLiteral("critical"));
}

void askPortal(const config::Settings &settings, const QString &address, const QString &token,
               const QUrlQuery &form, int timeoutMs, QObject *context,
               std::function<void(const std::optional<QJsonObject> &)> done)
{
    postForm(address, token, form, timeoutMs, context,
             [&settings, done](const std::optional<QJsonObject> &answer, const QString &error) {
                 // postForm has printed the detail of this failure already, so only the box is
                 // left to show.
                 if (!answer) {
                     showPlain(settings, error, QStringLiteral("critical"));
                     return done(std::nullopt);
                 }
                 if (!answer->contains(QStringLiteral("ok"))) {
                     showFailure(settings, failure::incomplete(),
                                 QStringLiteral("the answer has no 'ok'"));
                     return done(std::nullopt);
                 }
                 // Only the presence of `ok` was checked: an answer with `ok` false arrives here
                 // too, and the caller must judge it.
                 done(answer);
             });
}

} // namespace kelva::portal
