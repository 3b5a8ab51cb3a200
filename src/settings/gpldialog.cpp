#include "settings/gpldialog.h"

#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelva::settings {

GPLDialog::GPLDialog(QWidget *parent, QWidget *pView)
    : widgets::Dialog(parent)
{
    setWindowTitle(QStringLiteral("Kelva Hakkında"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/license.png")));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setMinimumSize(800, 570);
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    if (pView)
        layout->addWidget(pView);
    auto *close = new QPushButton(QStringLiteral("KAPAT"), this);
    close->setFixedSize(100, 41);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignRight);
}

} // namespace kelva::settings
