#pragma once

#include <QFont>
#include <QWidget>

namespace kelva::config {
class Settings;
}

class QFrame;
class QGridLayout;
class QLabel;

namespace kelva::startpage {

// What an empty recent-files list shows instead: a light grey block with the empty-list
// picture above a bold grey hint to create or open a program from the menu, held in the
// middle of whatever height its parent's layout gives it. Used by the start page and by
// the main window's recent-files popup. The hint font comes from the settings (editor
// font and size).
class UcEmptyRecent : public QWidget
{
    Q_OBJECT

public:
    explicit UcEmptyRecent(const config::Settings &settings, QWidget *parent = nullptr);

    QWidget *mainWindow = nullptr;
    QFont font;
    QGridLayout *gridLayout = nullptr;
    QFrame *frame = nullptr;
    QGridLayout *gridLayout_2 = nullptr;
    QLabel *lbl_info = nullptr;
    QLabel *lbl_image = nullptr;

private:
    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);
};

} // namespace kelva::startpage
