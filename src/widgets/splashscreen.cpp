#include "widgets/splashscreen.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

namespace kelva::widgets {

namespace {

int floorHalf(int value)
{
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

} // namespace

QPoint centredPosition(const QSize &screen, const QSize &window)
{
    return {floorHalf(screen.width() - window.width()),
            floorHalf(screen.height() - window.height())};
}

UcSplashScreen::UcSplashScreen()
{
    setupUi(this);
    center();
}

void UcSplashScreen::setupUi(QDialog *Form)
{
    Form->setObjectName(QStringLiteral("SplashScreen"));
    Form->setWindowFlags(Form->windowFlags() | Qt::FramelessWindowHint);
    Form->setAttribute(Qt::WA_TranslucentBackground);
    Form->setModal(false);

    // Created first so that it lies beneath the frame; it is in no layout.
    container_widget = new QWidget(Form);
    container_widget->setObjectName(QStringLiteral("CustomWidget"));
    container_widget->setGeometry(0, 0, 609, 249);

    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(false);
    Form->setSizePolicy(policy);
    Form->setMinimumSize(610, 250);
    Form->setMaximumSize(610, 250);

    gridLayout = new QGridLayout(Form);
    gridLayout->setObjectName(QStringLiteral("SplashScreenGrid"));
    gridLayout->setContentsMargins(15, 15, 15, 15);

    frame = new QFrame(Form);
    frame->setObjectName(QStringLiteral("SplashFrame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);

    horizontalLayout = new QHBoxLayout(frame);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(40, 10, 40, 10);

    label = new QLabel(frame);
    label->setObjectName(QStringLiteral("label"));
    label->setPixmap(QPixmap(QStringLiteral(":/icon/images/startLogo.png")));
    label->setScaledContents(true);
    horizontalLayout->addWidget(label);

    gridLayout->addWidget(frame, 0, 0, 1, 1);

    // As in the original form, the title goes to the inner widget and the dialog's own
    // title stays empty.
    retranslateUi(container_widget);
}

void UcSplashScreen::retranslateUi(QWidget *Form)
{
    Form->setWindowTitle(QCoreApplication::translate("SplashScreen", "SplashScreen"));
}

void UcSplashScreen::center()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize();
    // The primary screen's own origin is not added: the card is placed by the size alone.
    move(centredPosition(screenSize, geometry().size()));
}

void UcSplashScreen::closeScreen()
{
    close();
}

} // namespace kelva::widgets
