#pragma once

#include <QWidget>

#include <memory>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kelva::config {
class Configuration;
}

namespace kelva::startpage {

// One entry of the start menu: an icon of at most 45 x 45 on the left, a bold title
// (interface size + 4 pt) above a one-line description. It takes no input of its own;
// its creator restyles `frame` and watches it for clicks. The fonts are read from the
// settings once, at construction; a missing font setting throws from the constructor.
class UcSpMenuItem : public QWidget
{
    Q_OBJECT

public:
    explicit UcSpMenuItem(QWidget *parent = nullptr);
    ~UcSpMenuItem() override;

    // Shows the picture at `icon` scaled into the icon cell (left empty when it names no
    // picture), the title and the description, as plain text.
    void setValue(const QString &menuName, const QString &description, const QString &icon);

    QWidget *mainWindow = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QFrame *frame = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *lbl_icon = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *lbl_title = nullptr;
    QLabel *lbl_description = nullptr;

private:
    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);

    std::unique_ptr<config::Configuration> c;
};

} // namespace kelva::startpage
