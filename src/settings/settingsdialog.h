#pragma once

#include "widgets/dialog.h"

namespace kelva::settings {

// The editor settings dialog (fonts, tab width, chat assistant, logging, interpreter).
// The main window builds it for one showing and runs it with exec().
class SettingsDialog : public widgets::Dialog
{
    Q_OBJECT

public:
    SettingsDialog(QWidget *parent, QObject *textPad);
};

} // namespace kelva::settings
