#pragma once

#include "checks/checkededitor.h"
#include "checks/outcome.h"
#include "core/finding.h"

#include <QDialog>
#include <QPointer>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QsciScintilla;

namespace kelva::checks {

// What the two check windows share: a heading with the file's name, a list of findings
// whose double click jumps into the editor, "Kaydet + Güncelle" and "Tamam". A window is
// top-level and not modal, deletes itself when closed and closes when its editor goes;
// after that its handlers do nothing. GUI thread only.
class CheckDialog : public QDialog
{
    Q_OBJECT

public:
    QListWidget *listWidget() const { return m_listWidget; }

public slots:
    // "Kaydet + Güncelle": saves the window's own editor, then lists its findings anew.
    void update();
    // A double click on a row.
    virtual void gotoPos() = 0;
    // "Tamam": closes the window as its title bar's close button does.
    void onClose();

protected:
    explicit CheckDialog(const CheckedEditor &target);

    // Makes the widgets; the caller lays them out and styles them.
    void makeWidgets();
    // Fills the list from the editor's program; a failure leaves the list empty.
    virtual Outcome<bool> fillList() = 0;
    // The text of a finding's row.
    virtual QString rowText(const core::Finding &finding) const = 0;

    // Lists `findings`, one row each in their order, after the rows already there; the
    // rows' double clicks read them back through currentFinding.
    void showFindings(std::vector<core::Finding> findings);
    // The finding of the list's current row; nothing when no finding's row is current.
    const core::Finding *currentFinding() const;

    // Fills a newly built window and shows it; nothing stays open on failure.
    template <typename Dialog>
    static Outcome<Dialog *> openDialog(Dialog *dialog)
    {
        const Outcome<bool> filled = static_cast<CheckDialog *>(dialog)->fillList();
        if (!filled) {
            delete dialog;
            return filled.failure();
        }
        connectRows(dialog);
        static_cast<CheckDialog *>(dialog)->fitRows();
        dialog->show();
        return dialog;
    }

    // Widens the window to its widest row and heightens it to its rows, as far as its
    // screen allows; a row still wider than the list shows its whole text as its tooltip.
    void fitRows();

    QPointer<QsciScintilla> m_textPad;
    CheckedEditor m_target;
    QLabel *m_label = nullptr;
    QListWidget *m_listWidget = nullptr;
    QPushButton *m_updateButton = nullptr;
    QPushButton *m_okButton = nullptr;

private:
    std::vector<core::Finding> m_findings;
    static void connectRows(CheckDialog *dialog);
};

} // namespace kelva::checks
