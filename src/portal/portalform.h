#pragma once

#include <QFont>
#include <QJsonObject>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace kelva::config {
class Settings;
}

namespace kelva::portal {

// Pieces the portal's small dialogs share.

// The blue and the amber button style of the dialogs.
QString blueButtonStyle();
QString amberButtonStyle();

// The dialogs' frame: the window icon, the grey-blue ground, no context-help button.
void frameDialog(QWidget *dialog, const QString &title);

// The white inner panel of a dialog, laid as the dialog's only item, in `font`.
QWidget *makePanel(QWidget *dialog, const QFont &font);

// Moves a window to the middle of the screen.
void centerOnScreen(QWidget *window);

// A styled one-button box, in the font of `settings`, with `text` shown as plain text
// (portal answers, system errors).
void showPlain(const config::Settings &settings, const QString &text, const QString &icon);

// A failure told to the learner in a critical box as `text` (a Turkish sentence), with
// `detail` (the technical side) printed only.
void showFailure(const config::Settings &settings, const QString &text, const QString &detail);

// A form call whose failure (no answer, not JSON, no "ok") is told in a critical box;
// `done` then gets none, else the answer. It runs from the event loop, unless `context`
// went away first; `settings` must outlive the call.
void askPortal(const config::Settings &settings, const QString &address, const QString &token,
               const QUrlQuery &form, int timeoutMs, QObject *context,
               std::function<void(const std::optional<QJsonObject> &)> done);

} // namespace kelva::portal
