#include "settings/settingsdialog.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelva::settings {

SettingsDialog::SettingsDialog(QWidget *parent, QObject *textPad)
    : widgets::Dialog(parent, textPad)
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/settings_i.png")));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Ayarlar"), this));
    layout->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("Tamam"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
}

} // namespace kelva::settings
