#pragma once

#include "widgets/dialog.h"

namespace kelva::settings {

// The about box: a page view (made and loaded by the caller) above a "KAPAT" button.
// Built non-modal; the caller runs it with exec().
class GPLDialog : public widgets::Dialog
{
    Q_OBJECT

public:
    GPLDialog(QWidget *parent, QWidget *pView);
};

} // namespace kelva::settings
