#include "widgets/cardrow.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace kelva::widgets {

namespace {

// Everything the four lists' rows differ in; the defaults are those of a recent file on
// the start page.
struct Look
{
    const char *name = "ucSpRecentItem";    // the row's object name
    const char *context = "UcSpRecentItem"; // the translation context of the placeholders
    QSize size{430, 110};                   // the row's first size
    bool boxLayout = false;                 // the frame sits in a box layout rather than a grid
    int spacing = -1;                       // the frame grid's horizontal spacing; -1: the style's
    const char *picture = ":/icon/images/pythonstart.png"; // null: given by setValue
    QSize pictureMax{35, 35};
    bool pictureTopLeft = true;
    const char *titleName = "lblTitleRecent";
    bool titleElides = false; // elided at the room it gets, else cut off
    int titleStep = 2;        // added to the base size; the title is bold
    const char *titleColour = nullptr;
    const char *descriptionName = "lblDescriptionRecent";
    int descriptionStep = 0;
    const char *descriptionColour = nullptr;
    int descriptionWidth = 245;             // wrapped at this width; 0: one line
    bool descriptionFixed = false;          // the width is fixed, not only a limit
    bool toolTip = true;                    // the description is its own tooltip
    const char *dateName = "lblDateRecent"; // null: no date column
    int dateStep = 0;
    const char *dateColour = nullptr;
    int dateWidth = 152;
    // Wrapped in a fixed width (the popup: the time goes under the date) or cut at the
    // column's edge, at least 30 high.
    bool dateWraps = false;
};

Look startMenuLook()
{
    Look look;
    look.name = "ucSpMenuItem";
    look.context = "UcSpMenuItem";
    look.size = {400, 100};
    look.boxLayout = true;
    look.spacing = 12;
    look.picture = nullptr;
    look.pictureMax = {45, 45};
    look.pictureTopLeft = false;
    look.titleName = "lblTitleMenu";
    look.titleStep = 4;
    look.descriptionName = "lblDescriptionMenu";
    look.descriptionWidth = 0;
    look.toolTip = false;
    look.dateName = nullptr;
    return look;
}

// The popups' rows: larger type in the popup's colours, the description fixed at 205.
Look popupLook()
{
    Look look;
    look.titleStep = 5;
    look.titleColour = "color:#0070ba;";
    look.descriptionStep = 3;
    look.descriptionColour = "color:#394b58;";
    look.descriptionWidth = 205;
    look.descriptionFixed = true;
    return look;
}

Look recentPopupLook()
{
    Look look = popupLook();
    look.dateStep = 3;
    look.dateColour = "color:#394b58;";
    look.dateWidth = 110;
    look.dateWraps = true;
    return look;
}

// The exams' rows show the name whole, eliding it (the whole name as its tooltip) only
// where the list cannot be as wide as the name; the times stand one to a line.
Look examLook()
{
    Look look = popupLook();
    look.name = "ucSpExamItem";
    look.context = "UcSpExamItem";
    look.picture = ":/icon/images/quiz.png";
    look.pictureMax = {60, 65};
    look.titleName = "lblTitleExam";
    look.titleElides = true;
    look.descriptionName = "lblDescriptionExam";
    look.descriptionWidth = 0;
    look.descriptionFixed = false;
    look.dateName = nullptr;
    return look;
}

const Look &lookOf(CardKind kind)
{
    static const Look startMenu = startMenuLook();
    static const Look startRecent;
    static const Look recentPopup = recentPopupLook();
    static const Look exam = examLook();
    switch (kind) {
    case CardKind::StartMenu: return startMenu;
    case CardKind::StartRecent: return startRecent;
    case CardKind::RecentPopup: return recentPopup;
    case CardKind::Exam: return exam;
    }
    return startRecent;
}

const Qt::Alignment kTopLeft = Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop;

QFont fontOf(const CardFont &base, int step, bool bold)
{
    QFont font;
    if (!base.family.isEmpty())
        font.setFamily(base.family);
    font.setPointSize(base.size + step);
    font.setBold(bold);
    return font;
}

// A label for outside text: never read as markup.
template <class Label = QLabel>
Label *plainLabel(QWidget *parent, const char *name, const char *colour)
{
    auto *label = new Label(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    if (colour)
        label->setStyleSheet(QLatin1String(colour));
    return label;
}

// A wrapped label whose height is measured at the width it really gets: a layout asks
// at its column's width, which a long title can make wider than the label's limit, and
// the description's last line would then be cut off.
class WrappedLabel : public QLabel
{
public:
    using QLabel::QLabel;

    int heightForWidth(int width) const override
    {
        return QLabel::heightForWidth(qMin(width, maximumWidth()));
    }
};

// A one-line label that shows as much of its text as its width allows, ending in "…",
// with the whole text as its tooltip then. It asks for the whole text's width.
class ElidingLabel : public QLabel
{
public:
    using QLabel::QLabel;

    void setWholeText(const QString &text)
    {
        m_whole = text;
        updateGeometry();
        // Elided once the label has the width its row gives it.
        if (isVisible())
            elide();
        else
            QLabel::setText(text);
    }

    QSize sizeHint() const override
    {
        const QSize usual = QLabel::sizeHint();
        const int frame = usual.width() - fontMetrics().horizontalAdvance(text());
        return {fontMetrics().horizontalAdvance(m_whole) + frame, usual.height()};
    }
    QSize minimumSizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(QStringLiteral("Abc…")),
                QLabel::minimumSizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    void elide()
    {
        const QString shown =
            fontMetrics().elidedText(m_whole, Qt::ElideRight, contentsRect().width());
        if (shown != text())
            QLabel::setText(shown);
        setToolTip(shown == m_whole ? QString() : m_whole);
    }

    QString m_whole;
};

// A tooltip that shows `text` literally, its spaces and line breaks kept (tooltips are
// read as rich text when they look like markup); none for an empty text.
QString plainToolTip(const QString &text)
{
    if (text.isEmpty())
        return {};
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

// The row's frame in its outer layout, the frame's grid and the picture at its left.
void makeFrame(CardRow &row, const Look &look)
{
    row.frame = new QFrame(&row);
    row.frame->setObjectName(QStringLiteral("frame"));
    row.frame->setFrameShape(QFrame::StyledPanel);
    row.frame->setFrameShadow(QFrame::Raised);
    if (look.boxLayout) {
        auto *outer = new QHBoxLayout(&row);
        outer->setObjectName(QStringLiteral("horizontalLayout"));
        outer->addWidget(row.frame);
    } else {
        auto *outer = new QGridLayout(&row);
        outer->setObjectName(QStringLiteral("gridLayout_2"));
        outer->addWidget(row.frame, 0, 0, 1, 1);
    }
    row.gridLayout = new QGridLayout(row.frame);
    row.gridLayout->setObjectName(QStringLiteral("gridLayout"));
    if (look.spacing >= 0)
        row.gridLayout->setHorizontalSpacing(look.spacing);

    row.lbl_icon = new QLabel(row.frame);
    row.lbl_icon->setObjectName(QStringLiteral("lblIcon"));
    row.lbl_icon->setMaximumSize(look.pictureMax);
    if (look.picture) {
        row.lbl_icon->setPixmap(QPixmap(QLatin1String(look.picture)));
        row.lbl_icon->setScaledContents(true);
    }
    if (look.pictureTopLeft)
        row.lbl_icon->setAlignment(kTopLeft);
    row.gridLayout->addWidget(row.lbl_icon, 0, 0, 1, 1);
}

// The title over the description beside the picture, and the date column if the kind
// has one.
void makeTexts(CardRow &row, const Look &look, const CardFont &font)
{
    row.verticalLayout = new QVBoxLayout;
    row.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    row.lbl_title = look.titleElides
                        ? plainLabel<ElidingLabel>(row.frame, look.titleName, look.titleColour)
                        : plainLabel(row.frame, look.titleName, look.titleColour);
    row.lbl_title->setFont(fontOf(font, look.titleStep, true));
    row.verticalLayout->addWidget(row.lbl_title);

    QLabel *description =
        plainLabel<WrappedLabel>(row.frame, look.descriptionName, look.descriptionColour);
    row.lbl_description = description;
    description->setFont(fontOf(font, look.descriptionStep, false));
    description->setWhatsThis(QString());
    if (look.descriptionWidth > 0) {
        if (look.descriptionFixed)
            description->setFixedWidth(look.descriptionWidth);
        else
            description->setMaximumWidth(look.descriptionWidth);
        description->setWordWrap(true);
    }
    row.verticalLayout->addWidget(description);
    row.gridLayout->addLayout(row.verticalLayout, 0, 1, 1, 1);

    if (!look.dateName)
        return;
    row.lbl_date = plainLabel(row.frame, look.dateName, look.dateColour);
    row.lbl_date->setFont(fontOf(font, look.dateStep, false));
    if (look.dateWraps) {
        row.lbl_date->setFixedWidth(look.dateWidth);
        row.lbl_date->setWordWrap(true);
    } else {
        row.lbl_date->setMinimumSize(look.dateWidth, 30);
        row.lbl_date->setMaximumSize(look.dateWidth, QWIDGETSIZE_MAX);
    }
    row.lbl_date->setAlignment(kTopLeft);
    row.gridLayout->addWidget(row.lbl_date, 0, 2, 1, 1);
}

// The placeholders until setValue.
void showPlaceholders(CardRow &row, const Look &look)
{
    row.setWindowTitle(QCoreApplication::translate(look.context, "Form"));
    if (!look.picture)
        row.lbl_icon->setText(QCoreApplication::translate(look.context, "icon"));
    const QString titlePlaceholder = QCoreApplication::translate(look.context, "Title");
    if (look.titleElides)
        static_cast<ElidingLabel *>(row.lbl_title)->setWholeText(titlePlaceholder);
    else
        row.lbl_title->setText(titlePlaceholder);
    row.lbl_description->setText(QCoreApplication::translate(look.context, "Desc"));
    if (row.lbl_date)
        row.lbl_date->setText(QCoreApplication::translate(look.context, "09.09.9999 00:00:00"));
}

} // namespace

CardRow::CardRow(CardKind kind, const CardFont &font, QWidget *parent)
    : QWidget(parent),
      mainWindow(parent),
      m_kind(kind)
{
    const Look &look = lookOf(kind);
    // No selector: no border on the row, its frame (a styled panel) or its labels.
    setStyleSheet(QStringLiteral("border: 0px solid black;"));
    setObjectName(QLatin1String(look.name));
    resize(look.size);
    makeFrame(*this, look);
    makeTexts(*this, look, font);
    showPlaceholders(*this, look);
}

void CardRow::setValue(const QString &title, const QString &description, const QString &third)
{
    const Look &look = lookOf(m_kind);
    if (!look.picture) {
        lbl_icon->setPixmap(QPixmap(third));
        lbl_icon->setScaledContents(true);
    }
    if (look.titleElides)
        static_cast<ElidingLabel *>(lbl_title)->setWholeText(title);
    else
        lbl_title->setText(title);
    lbl_description->setText(description);
    if (look.toolTip)
        lbl_description->setToolTip(plainToolTip(description));
    if (lbl_date)
        lbl_date->setText(third);
}

} // namespace kelva::widgets
