/*
 * Builds a fixed form in code: the constructor prepares a bold font, setupUi creates the widgets
 * and layouts around it, and retranslateUi fills in the texts last. The order matters, since
 * setupUi hands the font to the hint label and retranslateUi writes to a label that setupUi has
 * made. Both helpers receive the widget itself as `form`, and Qt's parent chain frees what they
 * create.
 */
#include "startpage/ucemptyrecent.h"

#include "widgets/interfacefont.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>

namespace kelva::startpage {

UcEmptyRecent::UcEmptyRecent(const config::Settings &settings, QWidget *parent)
    : QWidget(parent),
      mainWindow(parent)
{
    font = widgets::interfaceFont(settings);
    font.setBold(true);
    font.setWeight(75);
    setupUi(this);
}

void UcEmptyRecent::setupUi(QWidget *form)
{
    form->setObjectName(QStringLiteral("Form"));
    form->resize(503, 658);
    form->setLayoutDirection(Qt::LeftToRight);
    // The rule has no selector, so the frame and both labels inherit the grey too; with no margins
    // around it, the frame covers the whole form.
    form->setStyleSheet(QStringLiteral("background-color: rgb(245, 245, 245);"));
    gridLayout = new QGridLayout(form);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    frame = new QFrame(form);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setObjectName(QStringLiteral("frame"));
    gridLayout_2 = new QGridLayout(frame);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    // Grid rows decide the order on screen, not the calls: 0 and 3 are stretching spacers, 1 is
    // the picture, 2 the hint.
    gridLayout_2->addItem(new QSpacerItem(20, 30, QSizePolicy::Minimum, QSizePolicy::Expanding), 3,
                          0, 1, 1);

    lbl_info = new QLabel(frame);
    lbl_info->setWordWrap(true);
    QSizePolicy infoPolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A new QSizePolicy starts with this flag off, so the label's own value is carried over before
    // its policy is replaced.
    infoPolicy.setHeightForWidth(lbl_info->sizePolicy().hasHeightForWidth());
    lbl_info->setSizePolicy(infoPolicy);
    lbl_info->setAlignment(Qt::AlignCenter);
    lbl_info->setFont(font);
    lbl_info->setStyleSheet(QStringLiteral("color:gray;"));
    lbl_info->setObjectName(QStringLiteral("label_2"));
    gridLayout_2->addWidget(lbl_info, 2, 0, 1, 1);

    lbl_image = new QLabel(frame);
    QSizePolicy imagePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    imagePolicy.setHeightForWidth(lbl_image->sizePolicy().hasHeightForWidth());
    lbl_image->setSizePolicy(imagePolicy);
    lbl_image->setMaximumSize(QWIDGETSIZE_MAX, 177);
    lbl_image->setPixmap(QPixmap(QStringLiteral(":/icon/images/empty_recent.png")));
    lbl_image->setAlignment(Qt::AlignCenter);
    lbl_image->setObjectName(QStringLiteral("label"));
    gridLayout_2->addWidget(lbl_image, 1, 0, 1, 1);
    gridLayout_2->addItem(new QSpacerItem(20, 30, QSizePolicy::Minimum, QSizePolicy::Expanding), 0,
                          0, 1, 1);
    gridLayout->addWidget(frame, 0, 0, 1, 1);

    retranslateUi(form);
}

void UcEmptyRecent::retranslateUi(QWidget *form)
{
    form->setWindowTitle(QCoreApplication::translate("Form", "Form"));
    // The source text is also the lookup key in the context Form: changing it loses its
    // translation, and without one it is shown as written.
    lbl_info->setText(QCoreApplication::translate(
        "Form", "Açık Dosya Bulunamadı! \n Yandaki menüden Yeni Proje oluşturabilir veya "
                "mevcut projenizi açabilirsiniz."));
}

} // namespace kelva::startpage
