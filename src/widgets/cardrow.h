#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QGridLayout;
class QLabel;
class QLayout;
class QVBoxLayout;

namespace kelva::widgets {

// The lists whose entries are card rows. Each kind has its own look (object names,
// sizes, fonts, colours, picture) and its own meaning of the third value of `setValue`.
enum class CardKind {
    StartMenu,   // an entry of the start page's menu ("ucSpMenuItem"): picture given by setValue
    StartRecent, // a recent file on the start page ("ucSpRecentItem"): with its date
    RecentPopup, // a recent file in the main window's popup ("ucSpRecentItem"): with its date
    Exam,        // an exam of the exam popup ("ucSpExamItem"): the third value is not shown
};

// The family and the base point size a card's fonts are made from; the kind adds its
// own steps to the size. An empty family keeps the usual face.
struct CardFont
{
    QString family;
    int size = 9;
};

// One entry of a list: a picture on the left, a bold title above a description, and
// for the recent files the date on the right. The row takes no input and emits nothing:
// the list around it handles hover and clicks (the start page also restyles and watches
// the help entry's `frame`). Texts come from outside (file names, portal records) and
// are always shown as plain text, never as markup. GUI thread only.
class CardRow : public QWidget
{
    Q_OBJECT

public:
    CardRow(CardKind kind, const CardFont &font, QWidget *parent = nullptr);

    // Shows `title` and `description` unchanged; the description is also its tooltip
    // (none for the start menu). `third` is the date of a recent file, the picture of a
    // start-menu entry (a resource path, shown scaled; a path that names no picture leaves
    // the cell empty), and is not shown for an exam.
    void setValue(const QString &title, const QString &description, const QString &third);

    CardKind kind() const { return m_kind; }

    QWidget *mainWindow = nullptr; // the parent the row was made with
    QFrame *frame = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *lbl_icon = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *lbl_title = nullptr;
    QLabel *lbl_description = nullptr;
    QLabel *lbl_date = nullptr; // only for the recent files

private:
    CardKind m_kind;
};

} // namespace kelva::widgets
