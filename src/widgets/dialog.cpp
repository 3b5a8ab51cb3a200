#include "widgets/dialog.h"

#include <QIcon>

namespace kelva::widgets {

Dialog::Dialog(QWidget *parent, QObject *textPad)
    : QDialog(nullptr)
    , m_mainWindow(parent)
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

} // namespace kelva::widgets
