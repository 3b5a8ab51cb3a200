/*
 * Puts the wording of config::OwnEnvironment into the application's own question and error boxes.
 */
#include "packages/ownenvironmentbox.h"

#include "config/ownenvironment.h"
#include "widgets/messagebox.h"

namespace kelva::packages {

bool askForOwnEnvironment(const config::Settings &settings)
{
    // Only the accept callback changes this, so any other way out counts as no. The callback
    // refers to a local variable, hence the box must be modal.
    bool yes = false;
    widgets::YesNoOptions options;
    options.clickAccept = [&yes] { yes = true; };
    options.icon = QStringLiteral("question");
    widgets::CustomizeMessageBox_Yes_No(settings, config::OwnEnvironment::question(), options);
    return yes;
}

void tellOwnEnvironmentFailed(const config::Settings &settings, const QString &reason)
{
    widgets::CustomizeMessageBox_Ok(
        settings, config::OwnEnvironment::failureHeading() + QStringLiteral("<br>") + reason,
        QStringLiteral("critical"));
}

} // namespace kelva::packages
