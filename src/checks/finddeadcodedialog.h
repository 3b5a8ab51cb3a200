#pragma once

#include "checks/checkdialog.h"

namespace kelva::checks {

// The dead-code window "Gereksiz Kod Listesi": one row per vulture finding in the
// editor's current text; a double click finds the reported name from the reported line
// on. A program vulture cannot read shows its syntax error instead of an empty list.
class FindDeadCodeDialog : public CheckDialog
{
    Q_OBJECT

public:
    // Shown only when the scan ran; otherwise nothing stays open.
    static Outcome<FindDeadCodeDialog *> open(const CheckedEditor &target);

public slots:
    void gotoPos() override;

private:
    explicit FindDeadCodeDialog(const CheckedEditor &target);
    void initUI();
    Outcome<bool> fillList() override;
    QString rowText(const core::Finding &finding) const override;
};

} // namespace kelva::checks
