/*
 * Builds one row of the exam list in code: a framed grid with a picture on the left and a title
 * above a description on the right. The constructor makes the configuration first, because setupUi
 * takes the editor font and the text sizes from it. Until setValue is called the labels hold
 * placeholder texts.
 */
#include "mainwindow/ucspexamitem.h"

#include "config/configuration.h"
#include "startpage/ucsprecentitem.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace kelva::mainwindow {

UcSpExamItem::UcSpExamItem(QWidget *parent)
    : QWidget(parent)
    , mainWindow(parent)
    , c(std::make_unique<config::Configuration>())
{
    // A style sheet without a selector reaches the child widgets too, so the frame and labels
    // below lose their borders as well; the labels' own sheets set only a colour.
    setStyleSheet(QStringLiteral("border: 0px solid black;"));
    setupUi(this);
}

// Defined here because the header only forward declares Configuration, and unique_ptr needs the
// complete type to delete it.
UcSpExamItem::~UcSpExamItem() = default;

void UcSpExamItem::setupUi(QWidget *form)
{
    form->setObjectName(QStringLiteral("ucSpExamItem"));
    form->resize(430, 110);
    gridLayout_2 = new QGridLayout(form);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    frame = new QFrame(form);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setObjectName(QStringLiteral("frame"));
    gridLayout = new QGridLayout(frame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    lbl_icon = new QLabel(frame);
    lbl_icon->setPixmap(QPixmap(QStringLiteral(":/icon/images/quiz.png")));
    // The picture is stretched to the label's size, which setMaximumSize keeps within 60 by 65.
    lbl_icon->setScaledContents(true);
    lbl_icon->setMaximumSize(60, 65);
    lbl_icon->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    lbl_icon->setObjectName(QStringLiteral("lblIcon"));
    gridLayout->addWidget(lbl_icon, 0, 0, 1, 1);

    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    const QString family = c->getEditorFont();
    lbl_title = new QLabel(frame);
    lbl_title->setTextFormat(Qt::PlainText);
    QFont titleFont(family);
    // Both texts scale with the history menu's font size: at 10 the title gets 15 points and the
    // description 13.
    titleFont.setPointSize(c->getHistoryMenuFontSize() + 5);
    titleFont.setBold(true);
    lbl_title->setFont(titleFont);
    lbl_title->setObjectName(QStringLiteral("lblTitleExam"));
    lbl_title->setStyleSheet(QStringLiteral("color:#0070ba;"));
    verticalLayout->addWidget(lbl_title);

    lbl_description = new QLabel(frame);
    lbl_description->setTextFormat(Qt::PlainText);
    lbl_description->setFixedWidth(205);
    lbl_description->setWordWrap(true);
    QFont descriptionFont(family);
    descriptionFont.setPointSize(c->getHistoryMenuFontSize() + 3);
    descriptionFont.setBold(false);
    lbl_description->setFont(descriptionFont);
    lbl_description->setStyleSheet(QStringLiteral("color:#394b58;"));
    lbl_description->setWhatsThis(QString());
    lbl_description->setObjectName(QStringLiteral("lblDescriptionExam"));
    verticalLayout->addWidget(lbl_description);

    gridLayout->addLayout(verticalLayout, 0, 1, 1, 1);
    gridLayout_2->addWidget(frame, 0, 0, 1, 1);
    // Comes last because it writes to both labels, which must exist by then.
    retranslateUi(form);
}

// Running this again after setValue would put the placeholders back over the row's real texts.
void UcSpExamItem::retranslateUi(QWidget *form)
{
    form->setWindowTitle(QCoreApplication::translate("UcSpExamItem", "Form"));
    lbl_title->setText(QCoreApplication::translate("UcSpExamItem", "Title"));
    lbl_description->setText(QCoreApplication::translate("UcSpExamItem", "Desc"));
}

void UcSpExamItem::setValue(const QString &filename, const QString &filepath, const QString &)
{
    lbl_title->setText(filename);
    lbl_description->setText(filepath);
    // The labels' PlainText format does not cover tooltips, which Qt draws as rich text when they
    // look like HTML, so the path goes through plainToolTip.
    lbl_description->setToolTip(startpage::plainToolTip(filepath));
}

} // namespace kelva::mainwindow
