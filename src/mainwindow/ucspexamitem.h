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

namespace kelva::mainwindow {

// One row of the exam pop-up: the quiz picture beside the exam's name in bold blue above
// a grey description wrapped at 205 pixels. Texts are shown as plain text (they come from
// the portal). The row takes no input of its own; the list around it does.
class UcSpExamItem : public QWidget
{
    Q_OBJECT

public:
    explicit UcSpExamItem(QWidget *parent = nullptr);
    ~UcSpExamItem() override;

    // The title shows `filename`; the description and its tooltip show `filepath`;
    // `opendate` is taken and not shown.
    void setValue(const QString &filename, const QString &filepath, const QString &opendate);

    QWidget *mainWindow = nullptr;
    QGridLayout *gridLayout_2 = nullptr;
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

} // namespace kelva::mainwindow
