#include "packages/pmdialog.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelva::packages {

PMDialog::PMDialog(QWidget *parent, QObject *textPad)
    : widgets::Dialog(parent, textPad)
{
    setObjectName(QStringLiteral("PMDialog"));
    setWindowTitle(QStringLiteral("Paket Yöneticisi"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/package.png")));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Paket Yöneticisi"), this));
    layout->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("Kapat"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    exec();
}

} // namespace kelva::packages
