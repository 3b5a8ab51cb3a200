/*
 * One private builder assembles every box, and the public functions choose the buttons and decide
 * whether to run the box or hand it over. The kind word is used twice on the way: it names the
 * picture in the text and is mapped to the "state" property that the style sheet selects on. Where
 * a function runs the box itself, exec() blocks until an answer is given, and the two-button
 * question turns that answer into callbacks.
 */
#include "widgets/messagebox.h"

#include "config/configuration.h"
#include "widgets/interfacefont.h"

#include <QAbstractButton>
#include <QFile>
#include <QFont>
#include <QMessageBox>
#include <QTextStream>

#include <exception>
#include <stdexcept>
#include <utility>

namespace kelva::widgets {

namespace {

struct ButtonTitle
{
    QMessageBox::StandardButton button;
    QString title;
};

QString readMessageBoxStyleSheet(const QString &homeDir)
{
    // Joined without a separator, so homeDir has to end with one.
    const QString path = homeDir + QStringLiteral("qssfiles/qmessagebox.qss");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + path.toStdString() + ": "
                                 + file.errorString().toStdString());
    // The style sheet is a text file in the system locale's encoding.
    QTextStream in(&file);
    return in.readAll();
}

// Builds a box up to its buttons; the callers only decide how it is run.
std::unique_ptr<QMessageBox> buildBox(const config::Settings &settings, const QString &message,
                                      const QString &icon, const QList<ButtonTitle> &buttons)
{
    // Held by unique_ptr from the start: reading the style sheet below may throw, and the
    // half-built box must then be freed.
    auto box = std::make_unique<QMessageBox>();
    box->setText(messageBoxText(message, icon));
    box->setWindowFlags(box->windowFlags() | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);

    QMessageBox::StandardButtons standard;
    for (const ButtonTitle &b : buttons)
        standard |= b.button;
    // This creates the buttons, so it comes before button() asks for them below. The set carries
    // no order: Qt places the buttons by role and platform, not by their place in the list.
    box->setStandardButtons(standard);

    const QFont font = interfaceFont(settings);
    box->setFont(font);
    // Set before the style sheet so that its [state=...] selectors apply from the start.
    box->setProperty("state", stateForKind(icon));
    box->setStyleSheet(readMessageBoxStyleSheet(config::Configuration::getHomeDir()));

    for (int i = 0; i < buttons.size(); ++i) {
        QAbstractButton *button = box->button(buttons[i].button);
        button->setText(buttons[i].title);
        button->setFont(font);
        if (i == 0)
            button->setCursor(Qt::PointingHandCursor);
    }
    return box;
}

} // namespace

// The match is exact and case-sensitive. "warning" and "question" share one state, while
// "information" and an unknown word fall through to "normal".
QString stateForKind(const QString &icon)
{
    if (icon == QLatin1String("critical"))
        return QStringLiteral("critical");
    if (icon == QLatin1String("warning") || icon == QLatin1String("question"))
        return QStringLiteral("question");
    return QStringLiteral("normal");
}

QString messageBoxText(const QString &message, const QString &icon)
{
    // The kind word becomes a file name as it stands: "warning" shows :icon/images/warning.png.
    return QStringLiteral("<table cellpadding='2'><tr valign='middle'><td ><img src=':icon/images/")
           + icon + QStringLiteral(".png'/></td><td>") + message
           + QStringLiteral("</td></tr></table>");
}

std::unique_ptr<QMessageBox> CustomizeMessageBox_Ok(const config::Settings &settings,
                                                    const QString &message, const QString &icon,
                                                    bool control)
{
    auto box = buildBox(settings, message, icon, {{QMessageBox::Ok, QStringLiteral("Tamam")}});
    if (control)
        return box;
    box->exec();
    return nullptr;
}

void CustomizeMessageBox_Yes_No(const config::Settings &settings, const QString &message,
                                const YesNoOptions &options)
{
    auto box = buildBox(settings, message, options.icon,
                        {{QMessageBox::Ok, options.yes}, {QMessageBox::Cancel, options.no}});
    // The callbacks run inside Qt's signal delivery, which an exception must not cross:
    // a failure is held and passed on to the caller once the box has closed.
    std::exception_ptr failure;
    // An empty callback is left unconnected, and the box then just closes. The lambda keeps its
    // own copy of the callback but refers to the local failure, which stays valid because exec()
    // returns before this function does.
    auto connectGuarded = [&](auto signal, const std::function<void()> &callback) {
        if (!callback)
            return;
        QObject::connect(box.get(), signal, box.get(), [&failure, callback]() {
            try {
                callback();
            } catch (...) {
                failure = std::current_exception();
            }
        });
    };
    // Ok has the accept role and Cancel the reject role, so these signals fire whatever titles the
    // buttons bear.
    connectGuarded(&QMessageBox::accepted, options.clickAccept);
    connectGuarded(&QMessageBox::rejected, options.clickCancel);
    box->exec();
    if (failure)
        std::rethrow_exception(failure);
}

void CustomizeMessageBox_Yes_No(const config::Settings &settings, const QString &message,
                                std::function<void()> clickAccept,
                                std::function<void()> clickCancel)
{
    YesNoOptions options;
    options.clickAccept = std::move(clickAccept);
    options.clickCancel = std::move(clickCancel);
    CustomizeMessageBox_Yes_No(settings, message, options);
}

std::unique_ptr<QMessageBox> CustomizeMessageBox_Yes_No_Cancel(const config::Settings &settings,
                                                               const QString &message,
                                                               const QString &icon)
{
    // Escape yields Cancel here, so dismissing the prompt does not read as No.
    return buildBox(settings, message, icon,
                    {{QMessageBox::Yes, QStringLiteral("Evet")},
                     {QMessageBox::No, QStringLiteral("Hayır")},
                     {QMessageBox::Cancel, QStringLiteral("Vazgeç")}});
}

} // namespace kelva::widgets
