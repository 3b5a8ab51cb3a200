/*
 * Builds a viewer window that stacks the caller's page over a fixed-size button; the button's
 * press runs closeClicked(), which ends the window through close().
 */
#include "settings/gpldialog.h"

#include "widgets/interfacefont.h"
#include "widgets/widgets.h"

#include <QIcon>
#include <QVBoxLayout>

namespace kelva::settings {

GPLDialog::GPLDialog(QWidget *parent, QWidget *pView, const config::Settings &settings)
    : widgets::Dialog(parent),
      m_view(pView)
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/license.png")));
    // Replaces the whole set of flags the base left, so a title-bar button not named here is not
    // asked for; Qt::Window keeps the viewer a separate window.
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout;
    setObjectName(QStringLiteral("GPLWidget"));
    setWindowTitle(QStringLiteral("Kelva Hakkında"));
    setMinimumSize(800, 570);
    setLayout(layout);
    // Matters only for show(): exec() makes the dialog modal while it runs.
    setModal(false);

    const QFont font = widgets::interfaceFont(settings);
    auto *closeButton = new widgets::PushButton(this);
    closeButton->setMinimumSize(100, 41);
    closeButton->setMaximumSize(100, 41);
    closeButton->setLayoutDirection(Qt::RightToLeft);
    closeButton->setText(QStringLiteral("KAPAT"));
    closeButton->setFont(font);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(closeButton, &QPushButton::pressed, this, &GPLDialog::closeClicked);

    // Without a page the viewer holds just the button.
    if (pView)
        layout->addWidget(pView);
    layout->addWidget(closeButton);
}

void GPLDialog::closeClicked()
{
    close();
}

} // namespace kelva::settings
