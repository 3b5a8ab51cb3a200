#pragma once

#include "checks/checkdialog.h"

namespace kelva::checks {

// The style-check window: one row per pycodestyle finding in the editor's saved file,
// checked by its full path; a double click selects the reported character.
class PyCodeCheckerDialog : public CheckDialog
{
    Q_OBJECT

public:
    // Shown only when the check ran; otherwise nothing stays open and the failure's text
    // comes back.
    static Outcome<PyCodeCheckerDialog *> open(const CheckedEditor &target);

public slots:
    void gotoPos() override;

private:
    explicit PyCodeCheckerDialog(const CheckedEditor &target);
    void initUI();
    Outcome<bool> fillList() override;
    QString rowText(const core::Finding &finding) const override;
};

} // namespace kelva::checks
