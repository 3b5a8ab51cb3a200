#include "settings/helpdialog.h"

#include "widgets/splashscreen.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QVBoxLayout>

namespace kelva::settings {

HelpDialog::HelpDialog(QWidget *parent, QWidget *pView)
    : QDialog(nullptr)
    , m_parent(parent)
{
    setObjectName(QStringLiteral("HelpWidget"));
    setWindowTitle(QStringLiteral("Yardım"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/help.png")));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setMinimumSize(1200, 700);
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (pView)
        layout->addWidget(pView);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(widgets::centredPosition(screen->size(), minimumSize()));
}

} // namespace kelva::settings
