#include "widgets/dialog.h"

#include "core/fontstyle.h"

#include <QFontInfo>
#include <QIcon>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace kelva::widgets {

Dialog::Dialog(QWidget *parent, QObject *textPad)
    : QDialog(nullptr),
      m_mainWindow(parent)
{
    Q_UNUSED(textPad)
    Q_ASSERT(parent);
    const QPoint corner = parent ? parent->pos() : QPoint();
    setGeometry(corner.x() + 200, corner.y() + 100, 500, 400);
}

fontDialog::fontDialog(QWidget *parent)
    : QWidget(parent)
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/headerLogo1.png")));
}

namespace {

// Shows a style list's names in Turkish; the list itself keeps the fonts' own names, by
// which the chooser finds the font.
class TurkishStyleNames : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        return core::turkishFontStyle(QStyledItemDelegate::displayText(value, locale));
    }
};

// The chooser picks its style by name, and a family names its upright style in its own
// way ("Book", "Regular", "Roman"): a font without a style name is given the family and
// style it is drawn in (a missing family is drawn in another), else the chooser falls
// back on the first family or style it lists.
QFont withStyleName(const QFont &font)
{
    if (!font.styleName().isEmpty())
        return font;
    const QFontInfo drawn(font);
    QFont named(font);
    if (!drawn.styleName().isEmpty()) {
        named.setFamily(drawn.family());
        named.setStyleName(drawn.styleName());
    }
    return named;
}

} // namespace

bool chooseFont(const QFont &start, QFontDialog::FontDialogOptions options, const QString &title,
                QWidget *parent, QFont *chosen)
{
    // The options first: the chooser filters its family list when it is given the font,
    // and a font given before them would leave every family listed.
    QFontDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setOptions(options);
    dialog.setCurrentFont(withStyleName(start));
    // Qt's own chooser lays out, in this order, the family, style and size lists, each
    // under a read-only line that repeats the choice (the size's can be typed in).
    const auto lists = dialog.findChildren<QListView *>(QString(), Qt::FindDirectChildrenOnly);
    const auto lines = dialog.findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    if (lists.size() == 3 && lines.size() == 3) {
        lists.at(1)->setItemDelegate(new TurkishStyleNames(lists.at(1)));
        QLineEdit *styleLine = lines.at(1);
        const auto translate = [styleLine] {
            const QString shown = core::turkishFontStyle(styleLine->text());
            if (shown != styleLine->text()) {
                const QSignalBlocker quiet(styleLine);
                styleLine->setText(shown);
            }
        };
        QObject::connect(styleLine, &QLineEdit::textChanged, styleLine, translate);
        translate();
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *chosen = dialog.selectedFont();
    return true;
}

} // namespace kelva::widgets
