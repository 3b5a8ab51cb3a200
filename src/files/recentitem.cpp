/*
 * Builds one row of a list of files and fills it with texts. The constructor runs setupUi, which
 * reads the fonts through popupFont, creates the labels and gives them placeholder texts; setValue
 * then has to be called to put in the real ones. Each row reads the settings for itself, so a
 * changed font shows only in rows built afterwards.
 */
#include "files/recentitem.h"

#include "config/configuration.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <iostream>

namespace kelva::files {

namespace {
// An empty family keeps Qt's default face. With the base size 9, the title (extra 5) gets 14
// points and the path and date (extra 3) get 12.
QFont fontOf(const PopupFont &base, int extra, bool bold)
{
    QFont font;
    if (!base.family.isEmpty())
        font.setFamily(base.family);
    font.setPointSize(base.size + extra);
    font.setBold(bold);
    return font;
}

QLabel *plainLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // File names and paths are the learner's text, never markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

PopupFont popupFont()
{
    PopupFont font;
    // The values are stored one by one, so the result can be mixed: if reading the size throws,
    // the family already read stays and the size remains 9.
    try {
        const config::Configuration settings;
        font.family = settings.getEditorFont();
        font.size = settings.getHistoryMenuFontSize();
    } catch (const std::exception &e) {
        std::cout << "error: " << e.what() << std::endl;
    }
    return font;
}

UcSpRecentItem::UcSpRecentItem(QWidget *parent)
    : QWidget(parent), mainWindow(parent)
{
    // The sheet has no selector and so reaches the child widgets too, taking the border off the
    // frame. The labels' own sheets only add a colour.
    setStyleSheet(QStringLiteral("border: 0px solid black;"));
    setupUi(this);
}

// The argument is the row itself. Its grid holds just the frame, whose own grid has three columns:
// icon, title above path, and date.
void UcSpRecentItem::setupUi(QWidget *uc_sp_recentitem)
{
    const PopupFont base = popupFont();
    uc_sp_recentitem->setObjectName(QStringLiteral("ucSpRecentItem"));
    // The icon's 35 pixels, the path's 205 and the date's 110 make 350, which leaves 80 of the 430
    // for margins and spacing.
    uc_sp_recentitem->resize(430, 110);
    gridLayout_2 = new QGridLayout(uc_sp_recentitem);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    frame = new QFrame(uc_sp_recentitem);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    gridLayout = new QGridLayout(frame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    lbl_icon = new QLabel(frame);
    lbl_icon->setObjectName(QStringLiteral("lblIcon"));
    lbl_icon->setPixmap(QPixmap(QStringLiteral(":/icon/images/pythonstart.png")));
    lbl_icon->setScaledContents(true);
    lbl_icon->setMaximumSize(35, 35);
    lbl_icon->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    gridLayout->addWidget(lbl_icon, 0, 0, 1, 1);

    verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    lbl_title = plainLabel(frame, "lblTitleRecent");
    lbl_title->setFont(fontOf(base, 5, true));
    lbl_title->setStyleSheet(QStringLiteral("color:#0070ba;"));
    verticalLayout->addWidget(lbl_title);
    lbl_description = plainLabel(frame, "lblDescriptionRecent");
    lbl_description->setFixedWidth(205);
    lbl_description->setWordWrap(true);
    lbl_description->setFont(fontOf(base, 3, false));
    lbl_description->setStyleSheet(QStringLiteral("color:#394b58;"));
    lbl_description->setWhatsThis(QString());
    verticalLayout->addWidget(lbl_description);
    gridLayout->addLayout(verticalLayout, 0, 1, 1, 1);

    lbl_date = plainLabel(frame, "lblDateRecent");
    lbl_date->setFixedWidth(110);
    // At the popup's sizes the date and the time do not fit side by side in 110 pixels:
    // the time goes under the date instead of being cut off.
    lbl_date->setWordWrap(true);
    lbl_date->setStyleSheet(QStringLiteral("color:#394b58;"));
    lbl_date->setFont(fontOf(base, 3, false));
    lbl_date->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    gridLayout->addWidget(lbl_date, 0, 2, 1, 1);
    gridLayout_2->addWidget(frame, 0, 0, 1, 1);

    // Has to come last, as it writes to the three labels created above.
    retranslateUi(uc_sp_recentitem);
}

void UcSpRecentItem::retranslateUi(QWidget *uc_sp_recentitem)
{
    uc_sp_recentitem->setWindowTitle(QCoreApplication::translate("UcSpRecentItem", "Form"));
    lbl_title->setText(QCoreApplication::translate("UcSpRecentItem", "Title"));
    lbl_description->setText(QCoreApplication::translate("UcSpRecentItem", "Desc"));
    lbl_date->setText(QCoreApplication::translate("UcSpRecentItem", "09.09.9999 00:00:00"));
}

// The "<qt>" wrapper makes Qt read the tooltip as rich text, so the escapes turn back into
// characters: "a&b.py" goes in as "a&amp;b.py" and is shown as "a&b.py". An empty path gets an
// empty tooltip, which Qt does not show.
void UcSpRecentItem::setValue(const QString &filename, const QString &filepath,
                              const QString &opendate)
{
    lbl_title->setText(filename);
    lbl_description->setText(filepath);
    // A tooltip is read as markup when it looks like some; the path is shown as it is.
    lbl_description->setToolTip(filepath.isEmpty()
                                    ? QString()
                                    : QStringLiteral("<qt>%1</qt>").arg(filepath.toHtmlEscaped()));
    lbl_date->setText(opendate);
}

} // namespace kelva::files
