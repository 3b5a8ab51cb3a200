#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

namespace kelva::config {
class Settings;
}

namespace kelva::widgets {

// The three styled message boxes through which every window informs, warns and asks.
// Each call builds a new frameless QMessageBox: a one-row HTML table with the kind picture
// beside the message, the editor font of the settings as they stand, the dynamic property "state" and
// the style sheet qssfiles/qmessagebox.qss, both read anew on every call.
//
// The message is HTML so that callers can use <b> and <br>; callers escape every outside
// text they put in it (file names, system error texts, server answers) with toHtmlEscaped.
//
// The font comes from `settings` as they stand at the call: a missing or odd font setting
// takes the key's default. Nothing is caught: a missing style sheet throws before anything
// is shown. GUI thread only; the boxes that run themselves start a nested event loop.

// Kind words used by the callers: "critical", "information", "warning", "question".
QString stateForKind(const QString &icon);
QString messageBoxText(const QString &message, const QString &icon);

// A one-button notice ("Tamam"). With control false it runs modally and returns nothing;
// with control true nothing is shown and the finished box is handed to the caller.
std::unique_ptr<QMessageBox>
CustomizeMessageBox_Ok(const config::Settings &settings, const QString &message,
                       const QString &icon = QStringLiteral("question"), bool control = false);

// The later arguments of the two-button question, each settable on its own.
struct YesNoOptions
{
    std::function<void()> clickAccept; // run for the first button
    std::function<void()> clickCancel; // run for the second button, Escape or a close
    QString yes = QStringLiteral("Evet");
    QString no = QStringLiteral("Hayır");
    QString icon = QStringLiteral("question");
};

// A two-button question, run modally; the answer reaches the caller only through the
// callbacks, which have run to their end when this returns. A callback's exception is
// passed on to the caller after the box has closed.
void CustomizeMessageBox_Yes_No(const config::Settings &settings, const QString &message,
                                const YesNoOptions &options = {});
void CustomizeMessageBox_Yes_No(const config::Settings &settings, const QString &message,
                                std::function<void()> clickAccept,
                                std::function<void()> clickCancel = {});

// The three-button save prompt ("Evet", "Hayır", "Vazgeç"), returned unshown; the caller
// runs exec() and compares the result with QMessageBox::Yes, No and Cancel.
std::unique_ptr<QMessageBox>
CustomizeMessageBox_Yes_No_Cancel(const config::Settings &settings, const QString &message,
                                  const QString &icon = QStringLiteral("question"));

} // namespace kelva::widgets
