#include "packages/ownenvironmentbox.h"

#include "config/ownenvironment.h"
#include "widgets/messagebox.h"

namespace kelva::packages {

bool askForOwnEnvironment()
{
    bool yes = false;
    widgets::YesNoOptions options;
    options.clickAccept = [&yes] { yes = true; };
    options.icon = QStringLiteral("question");
    widgets::CustomizeMessageBox_Yes_No(config::OwnEnvironment::question(), options);
    return yes;
}

void tellOwnEnvironmentFailed(const QString &reason)
{
    widgets::CustomizeMessageBox_Ok(config::OwnEnvironment::failureHeading()
                                        + QStringLiteral("<br>") + reason,
                                    QStringLiteral("critical"));
}

} // namespace kelva::packages
