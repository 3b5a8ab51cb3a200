#pragma once

#include <QWidget>

#include <memory>

class QFrame;
class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace kelva::config {
class Configuration;
}

namespace kelva::startpage {

// One row of the start page's recent list: the Python icon, the file name in bold
// (interface size + 2 pt) above its path (at most 245 wide, wrapped), and the date in a
// column 152 wide. Names, paths and dates are shown as plain text, never as markup:
// file names can come from outside (cloud downloads). Takes no input of its own.
class UcSpRecentItem : public QWidget
{
    Q_OBJECT

public:
    explicit UcSpRecentItem(QWidget *parent = nullptr);
    ~UcSpRecentItem() override;

    // Shows the three texts unchanged; the path is also the path label's tooltip.
    void setValue(const QString &filename, const QString &filepath, const QString &opendate);

    QWidget *mainWindow = nullptr;
    QGridLayout *gridLayout_2 = nullptr;
    QFrame *frame = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *lbl_icon = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *lbl_title = nullptr;
    QLabel *lbl_description = nullptr;
    QLabel *lbl_date = nullptr;

private:
    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);

    std::unique_ptr<config::Configuration> c;
};

// A tooltip that shows `text` literally (tooltips are read as rich text when they look
// like markup); empty for an empty text.
QString plainToolTip(const QString &text);

} // namespace kelva::startpage
