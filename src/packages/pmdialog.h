#pragma once

#include "widgets/dialog.h"

namespace kelva::packages {

// The package manager of the selected interpreter. It runs itself modally from its
// constructor; when the constructor returns the learner has closed it.
class PMDialog : public widgets::Dialog
{
    Q_OBJECT

public:
    PMDialog(QWidget *parent, QObject *textPad);
};

} // namespace kelva::packages
