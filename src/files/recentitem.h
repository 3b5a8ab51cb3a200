#pragma once

#include <QWidget>

class QFrame;
class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace kelva::files {

// One row of the recent-files popup: the file icon, the name as a bold blue title with
// the path below it, and the date on the right. Fonts come from the settings' popup size
// ([Size] historymenusize): the title at that size + 5, path and date at + 3. The texts
// are shown as plain text, as given; shortening them is the caller's work. GUI thread.
class UcSpRecentItem : public QWidget
{
    Q_OBJECT

public:
    explicit UcSpRecentItem(QWidget *parent = nullptr);

    void setValue(const QString &filename, const QString &filepath, const QString &opendate);

    QWidget *mainWindow;
    QGridLayout *gridLayout_2 = nullptr;
    QFrame *frame = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *lbl_icon = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *lbl_title = nullptr;
    QLabel *lbl_description = nullptr;
    QLabel *lbl_date = nullptr;

private:
    void setupUi(QWidget *uc_sp_recentitem);
    void retranslateUi(QWidget *uc_sp_recentitem);
};

// The family and base point size of the popup's texts from the settings. A setting that
// cannot be read is printed as "error: ..." and the usual face at size 9 is used instead.
struct PopupFont
{
    QString family;
    int size = 9;
};
PopupFont popupFont();

} // namespace kelva::files
