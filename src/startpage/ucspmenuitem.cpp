/*
 * Lays out a menu entry once, with placeholder texts, and lets setValue replace them later. The
 * constructor creates the configuration object before it calls setupUi, which reads the font
 * family and size from it for both text labels. setValue changes only the contents of labels that
 * setupUi made, so it can be called again while the fonts stay as built.
 */
#include "startpage/ucspmenuitem.h"

#include "config/configuration.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace kelva::startpage {

UcSpMenuItem::UcSpMenuItem(QWidget *parent)
    : QWidget(parent)
    , mainWindow(parent)
    , c(std::make_unique<config::Configuration>())
{
    setStyleSheet(QStringLiteral("border: 0px solid black;"));
    setupUi(this);
}

// Defined here, where Configuration is a complete type: the header only declares it, and
// unique_ptr cannot delete an incomplete type.
UcSpMenuItem::~UcSpMenuItem() = default;

void UcSpMenuItem::setupUi(QWidget *form)
{
    form->setObjectName(QStringLiteral("ucSpMenuItem"));
    form->resize(400, 100);
    horizontalLayout = new QHBoxLayout(form);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    frame = new QFrame(form);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setObjectName(QStringLiteral("frame"));
    gridLayout = new QGridLayout(frame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(12);

    lbl_icon = new QLabel(frame);
    lbl_icon->setMaximumSize(45, 45);
    lbl_icon->setObjectName(QStringLiteral("lblIcon"));
    gridLayout->addWidget(lbl_icon, 0, 0, 1, 1);

    // Made without a parent because `frame` already has gridLayout as its layout; addLayout below
    // takes ownership.
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    const QString family = c->getEditorFont();
    const int size = c->getEditorFontSize();

    lbl_title = new QLabel(frame);
    QFont titleFont;
    titleFont.setFamily(family);
    // With a configured size of 10, the title gets 14 pt and the description 10 pt.
    titleFont.setPointSize(size + 4);
    titleFont.setBold(true);
    titleFont.setWeight(75);
    lbl_title->setFont(titleFont);
    lbl_title->setTextFormat(Qt::PlainText);
    lbl_title->setObjectName(QStringLiteral("lblTitleMenu"));
    verticalLayout->addWidget(lbl_title);

    lbl_description = new QLabel(frame);
    QFont descriptionFont;
    descriptionFont.setFamily(family);
    descriptionFont.setPointSize(size);
    lbl_description->setFont(descriptionFont);
    lbl_description->setWhatsThis(QString());
    lbl_description->setWordWrap(false);
    lbl_description->setTextFormat(Qt::PlainText);
    lbl_description->setObjectName(QStringLiteral("lblDescriptionMenu"));
    verticalLayout->addWidget(lbl_description);
    gridLayout->addLayout(verticalLayout, 0, 1, 1, 1);
    horizontalLayout->addWidget(frame);

    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

// Calling this after setValue would put the placeholders back, and the icon's text would replace
// its picture.
void UcSpMenuItem::retranslateUi(QWidget *form)
{
    const char *context = "UcSpMenuItem";
    form->setWindowTitle(QCoreApplication::translate(context, "Form"));
    lbl_icon->setText(QCoreApplication::translate(context, "icon"));
    lbl_title->setText(QCoreApplication::translate(context, "Title"));
    lbl_description->setText(QCoreApplication::translate(context, "Desc"));
}

void UcSpMenuItem::setValue(const QString &menuName, const QString &description,
                            const QString &icon)
{
    lbl_icon->setPixmap(QPixmap(icon));
    // Scaling fills the label without keeping proportions: in a 45 x 45 cell, a 90 x 45 picture is
    // squeezed to half its width.
    lbl_icon->setScaledContents(true);
    lbl_title->setText(menuName);
    lbl_description->setText(description);
}

} // namespace kelva::startpage
