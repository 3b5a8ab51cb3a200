/*
 * Wraps the caller's page in a window of its own and, once the size is settled, places it through
 * center().
 */
#include "settings/helpdialog.h"

#include "widgets/splashscreen.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QVBoxLayout>

namespace kelva::settings {

HelpDialog::HelpDialog(QWidget *parent, QWidget *pView)
    : widgets::Dialog(parent),
      m_view(pView)
{
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/help.png")));
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout;
    setObjectName(QStringLiteral("HelpWidget"));
    setWindowTitle(QStringLiteral("Yardım"));
    setMinimumSize(1200, 700);
    setLayout(layout);
    setModal(false);
    if (pView)
        layout->addWidget(pView);
    // Comes after setMinimumSize(), which has already grown the hidden window: 1200x700 on a
    // 1920x1080 screen lands at (360, 190). With no primary screen the position stays as it was.
    center();
}

void HelpDialog::center()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(widgets::centredPosition(screen->geometry().size(), geometry().size()));
}

} // namespace kelva::settings
