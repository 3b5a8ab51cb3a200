#include "chatpanel/ucchatbotview.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace kelva::chatpanel {

UcChatBotView::UcChatBotView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("FrameSagMenuParent"));
    m_frame->setMinimumWidth(PanelWidth);
    m_frame->setMaximumWidth(PanelWidth);
    layout->addWidget(m_frame);
}

void UcChatBotView::setRobotLabel(QLabel *label)
{
    m_robot = label;
}

bool UcChatBotView::closeForm()
{
    if (form()->isVisible()) {
        form()->hide();
        if (m_robot) {
            const QPixmap image(QStringLiteral(":/icon/images/robot-rotate.png"));
            m_robot->setPixmap(image.scaled(image.width() / 3, image.height() / 3));
            m_robot->setAlignment(Qt::AlignTop);
            m_robot->show();
        }
        return false;
    }
    form()->show();
    return true;
}

} // namespace kelva::chatpanel
