/*
 * Builds a three-column row, icon, name above path, and date, then swaps its placeholder texts for
 * real ones in setValue. The configuration object must exist before setupUi runs, because the
 * label fonts are derived from it there. Two helpers support the path: a label that limits the
 * width used for measuring its height, and plainToolTip, which setValue uses to turn the path into
 * literal tooltip text.
 */
#include "startpage/ucsprecentitem.h"

#include "config/configuration.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace kelva::startpage {

namespace {

QFont labelFont(const QString &family, int pointSize, bool bold)
{
    QFont font;
    font.setFamily(family);
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

// A wrapped label whose height is measured at the width it really gets: a layout asks
// at its column's width, which a long file name can make wider than the label's limit,
// and the path's last line would then be cut off.
class WrappedPathLabel : public QLabel
{
public:
    using QLabel::QLabel;

    int heightForWidth(int width) const override
    {
        // With a limit of 245, a question asked at 300 is answered for 245, where the text may
        // need more lines; one asked at 200 stays at 200.
        return QLabel::heightForWidth(qMin(width, maximumWidth()));
    }
};

} // namespace

QString plainToolTip(const QString &text)
{
    // The wrapper below would turn an empty text into a non-empty string, so an empty one returns
    // early.
    if (text.isEmpty())
        return {};
    // The paragraph tag makes Qt read the tooltip as rich text, so the escaped characters come out
    // as typed: a&b.py is stored as a&amp;b.py and shown as a&b.py. The style keeps runs of spaces
    // and prevents wrapping.
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

UcSpRecentItem::UcSpRecentItem(QWidget *parent)
    : QWidget(parent)
    , mainWindow(parent)
    , c(std::make_unique<config::Configuration>())
{
    setStyleSheet(QStringLiteral("border: 0px solid black;"));
    setupUi(this);
}

// The unique_ptr needs the complete Configuration type here to delete it; the header has only a
// declaration.
UcSpRecentItem::~UcSpRecentItem() = default;

void UcSpRecentItem::setupUi(QWidget *form)
{
    form->setObjectName(QStringLiteral("ucSpRecentItem"));
    form->resize(430, 110);
    gridLayout_2 = new QGridLayout(form);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    frame = new QFrame(form);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setObjectName(QStringLiteral("frame"));
    gridLayout = new QGridLayout(frame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    const QString family = c->getEditorFont();
    const int size = c->getEditorFontSize();
    const Qt::Alignment topLeft = Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop;

    lbl_icon = new QLabel(frame);
    lbl_icon->setMaximumSize(35, 35);
    lbl_icon->setPixmap(QPixmap(QStringLiteral(":/icon/images/pythonstart.png")));
    lbl_icon->setScaledContents(true);
    lbl_icon->setAlignment(topLeft);
    lbl_icon->setObjectName(QStringLiteral("lblIcon"));
    gridLayout->addWidget(lbl_icon, 0, 0, 1, 1);

    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    lbl_title = new QLabel(frame);
    lbl_title->setFont(labelFont(family, size + 2, true));
    lbl_title->setTextFormat(Qt::PlainText);
    lbl_title->setObjectName(QStringLiteral("lblTitleRecent"));
    verticalLayout->addWidget(lbl_title);

    // Held through a QLabel pointer, yet heightForWidth is virtual, so the layout still reaches
    // the override. That override depends on the maximum width set next.
    lbl_description = new WrappedPathLabel(frame);
    lbl_description->setMaximumWidth(245);
    lbl_description->setWordWrap(true);
    lbl_description->setFont(labelFont(family, size, false));
    lbl_description->setWhatsThis(QString());
    lbl_description->setTextFormat(Qt::PlainText);
    lbl_description->setObjectName(QStringLiteral("lblDescriptionRecent"));
    verticalLayout->addWidget(lbl_description);
    gridLayout->addLayout(verticalLayout, 0, 1, 1, 1);

    lbl_date = new QLabel(frame);
    // Equal minimum and maximum widths keep this column from shrinking or growing with its text;
    // only the height may grow, from 30 upwards.
    lbl_date->setMinimumSize(152, 30);
    lbl_date->setMaximumSize(152, QWIDGETSIZE_MAX);
    lbl_date->setFont(labelFont(family, size, false));
    lbl_date->setAlignment(topLeft);
    lbl_date->setTextFormat(Qt::PlainText);
    lbl_date->setObjectName(QStringLiteral("lblDateRecent"));
    gridLayout->addWidget(lbl_date, 0, 2, 1, 1);
    gridLayout_2->addWidget(frame, 0, 0, 1, 1);

    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void UcSpRecentItem::retranslateUi(QWidget *form)
{
    const char *context = "UcSpRecentItem";
    form->setWindowTitle(QCoreApplication::translate(context, "Form"));
    lbl_title->setText(QCoreApplication::translate(context, "Title"));
    lbl_description->setText(QCoreApplication::translate(context, "Desc"));
    lbl_date->setText(QCoreApplication::translate(context, "09.09.9999 00:00:00"));
}

void UcSpRecentItem::setValue(const QString &filename, const QString &filepath,
                              const QString &opendate)
{
    lbl_title->setText(filename);
    lbl_description->setText(filepath);
    // The label's PlainText format does not extend to its tooltip, so the path is escaped
    // separately.
    lbl_description->setToolTip(plainToolTip(filepath));
    lbl_date->setText(opendate);
}

} // namespace kelva::startpage
