/*
 * Builds the chat panel and keeps its geometry, its folded state and the order of what enters the
 * transcript. The constructor fills in the empty services, then setupUi() makes the header, input
 * area and transcript and puts them into one column. Clicks, Enter, links and timer ticks reach
 * their handlers through core::guarded, so a failure is reported instead of leaving the slot. The
 * height given to resizeObjects() decides how much room the option buttons get above the input
 * line. Text that must not overtake a robot pause goes through inTurn() or pauseThen(), which
 * share one flag and one queue.
 */
#include "chatpanel/ucchatbotview.h"

#include "chatpanel/chatlog.h"
#include "chatpanel/paneltexts.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "core/report.h"
#include "run/toneplayer.h"
#include "widgets/pictures.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <optional>

namespace kelva::chatpanel {

namespace {

QPushButton *iconButton(QWidget *parent, const char *objectName, const QString &image,
                        QSize iconSize)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setCursor(Qt::PointingHandCursor);
    button->setText(QString());
    // Decoded no larger than twice the size it is drawn (the bin's picture is 512 pixels a
    // side).
    button->setIcon(widgets::pictureIcon(QStringLiteral(":/icon/images/") + image,
                                         2 * std::max(iconSize.width(), iconSize.height())));
    button->setIconSize(iconSize);
    return button;
}

// A folder setting joined to the program folder; empty when the key is missing and has
// no default.
QString folderSetting(const config::Settings &settings, const config::Key &key)
{
    // Stays empty when text() throws, so a missing key and an empty value both end in the empty
    // result below. Without that check an empty value would pass for the program folder itself.
    QString relative;
    try {
        relative = settings.text(key);
    } catch (const std::exception &e) {
        core::reportFailure(
            lcChat, QStringLiteral("chat panel setting: %1").arg(QString::fromUtf8(e.what())));
    }
    if (relative.isEmpty())
        return {};
    return config::Configuration::getHomeDir() + relative;
}

} // namespace

UcChatBotView::UcChatBotView(const config::Settings &settings, QWidget *parent,
                             PanelServices services)
    : QWidget(parent),
      m_settings(settings),
      m_services(std::move(services))
{
    if (!m_services.pause)
        m_services.pause = [](QObject *context, int ms, std::function<void()> step) {
            // With the panel as the context, a pause still running when the panel is destroyed
            // never calls its step, which captures the panel.
            QTimer::singleShot(ms, context, std::move(step));
        };
    if (!m_services.makeSuggester)
        m_services.makeSuggester = &makeDatasetSuggester;
    if (!m_services.openHelp)
        m_services.openHelp = [this](const QString &helpId) { openHelpDialog(helpId); };
    setupUi();
}

UcChatBotView::~UcChatBotView() = default;

void UcChatBotView::setupUi()
{
    setObjectName(QStringLiteral("Form"));
    // Made without a parent; gridLayout->addWidget() below hands it to the panel. It has to exist
    // before the three builders, which make their frames its children, and they have to run before
    // the column layout that takes those frames in.
    frame_sagMenuParent = new QFrame;
    frame_sagMenuParent->setObjectName(QStringLiteral("FrameSagMenuParent"));
    QSizePolicy expanding(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame_sagMenuParent->setSizePolicy(expanding);
    frame_sagMenuParent->setMinimumSize(PanelWidth, 0);
    frame_sagMenuParent->setMaximumSize(PanelWidth, QWIDGETSIZE_MAX);
    frame_sagMenuParent->setFrameShape(QFrame::StyledPanel);
    frame_sagMenuParent->setFrameShadow(QFrame::Raised);

    buildHeader();
    buildInputArea();
    buildTranscript();

    auto *verticalLayout_sagMenu = new QVBoxLayout;
    verticalLayout_sagMenu->setObjectName(QStringLiteral("verticalLayout_sagMenu"));
    verticalLayout_sagMenu->addWidget(frame_robotImage);
    verticalLayout_sagMenu->addWidget(textEdit_message);
    verticalLayout_sagMenu->addWidget(frame_lineEdit);
    auto *gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(frame_sagMenuParent, 0, 0, 1, 1);
    auto *gridLayout_2 = new QGridLayout(frame_sagMenuParent);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->addLayout(verticalLayout_sagMenu, 0, 0, 1, 1);
}

void UcChatBotView::buildHeader()
{
    frame_robotImage = new QFrame(frame_sagMenuParent);
    frame_robotImage->setObjectName(QStringLiteral("FrameRobotImage"));
    frame_robotImage->setFixedHeight(70);
    frame_robotImage->setFrameShape(QFrame::StyledPanel);
    frame_robotImage->setFrameShadow(QFrame::Raised);

    label_robot = new QLabel(frame_robotImage);
    label_robot->setObjectName(QStringLiteral("LabelRobot"));
    label_robot->setStyleSheet(robotHeaderStyle());
    label_robot->setGeometry(0, 0, 108, 70);

    // timerTimeout() counts this down: with ticks of 1000 ms it goes 3, 2, 1, 0, and the
    // explanation comes on the third tick. robotProcess() sets it again and starts the timer,
    // which is idle until then.
    answertime = 3;
    robottimer = new QTimer(this);
    connect(robottimer, &QTimer::timeout, this, [this] {
        core::guarded(core::chatPanelGuard, "robot timer", [this] { timerTimeout(); });
    });

    pushButton_close = iconButton(frame_robotImage, "PushButtonFolding",
                                  QStringLiteral("chatnext.png"), QSize(60, 45));
    pushButton_close->setGeometry(250, 0, 91, 71);
    connect(pushButton_close, &QPushButton::clicked, this,
            [this] { core::guarded(core::chatPanelGuard, "fold", [this] { closeForm(); }); });
}

void UcChatBotView::buildInputArea()
{
    frame_lineEdit = new QFrame(frame_sagMenuParent);
    frame_lineEdit->setObjectName(QStringLiteral("FrameLineEdit"));
    frame_lineEdit->setFrameShape(QFrame::StyledPanel);
    frame_lineEdit->setFrameShadow(QFrame::Raised);
    frame_lineEdit->setMinimumSize(130, BaseInputHeight);

    frame_userButton = new QFrame(frame_lineEdit);
    frame_userButton->setObjectName(QStringLiteral("FrameUserButton"));
    frame_userButton->setContentsMargins(0, 0, 0, 0);
    frame_userButton->setFrameShape(QFrame::StyledPanel);
    frame_userButton->setFrameShadow(QFrame::Raised);
    // Takes no room until there are options: resizeObjects() gives it just the height beyond
    // BaseInputHeight.
    frame_userButton->hide();
    VBoxUserButtons = new QVBoxLayout(frame_userButton);
    VBoxUserButtons->setContentsMargins(0, 0, 0, 0);

    // Made before the two buttons because they overlap it: the line covers x 5 to 312, the smile
    // button 0 to 60 and the bin's frame 260 to 320. Later siblings lie on top, so in the other
    // order the line would cover the buttons and take their clicks.
    lineEdit_sendMessage = new QLineEdit(frame_lineEdit);
    lineEdit_sendMessage->setObjectName(QStringLiteral("LineEditSendMessage"));
    // This frame has no layout, so positions are set by hand; these hold until the first
    // resizeObjects(), which works them out from the height.
    lineEdit_sendMessage->setGeometry(5, 45, 307, 55);
    lineEdit_sendMessage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    lineEdit_sendMessage->setCursor(Qt::ArrowCursor);
    lineEdit_sendMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lineEdit_sendMessage->setEnabled(true);
    lineEdit_sendMessage->setFocus();
    lineEdit_sendMessage->setFont(getfont());
    lineEdit_sendMessage->setPlaceholderText(placeholderText());
    connect(lineEdit_sendMessage, &QLineEdit::returnPressed, this, [this] {
        core::guarded(core::chatPanelGuard, "send", [this] { enterSendAndReceive(); });
    });

    pushButton_smile =
        iconButton(frame_lineEdit, "PushButtonSmile", QStringLiteral("happy.png"), QSize(45, 45));
    pushButton_smile->setGeometry(0, 3, 60, 60);
    connect(pushButton_smile, &QPushButton::clicked, this, [this] {
        core::guarded(core::chatPanelGuard, "emoji", [this] { btnSmileClicked(); });
    });

    frame_pushButton_trush = new QFrame(frame_lineEdit);
    frame_pushButton_trush->setGeometry(260, 0, 60, 60);
    pushButton_trush = iconButton(frame_pushButton_trush, "PushButtonTrush",
                                  QStringLiteral("trash.png"), QSize(37, 37));
    pushButton_trush->setFixedSize(37, 37);
    connect(pushButton_trush, &QPushButton::clicked, this, [this] {
        core::guarded(core::chatPanelGuard, "clear chat", [this] { btnTrushClicked(); });
    });
}

void UcChatBotView::buildTranscript()
{
    textEdit_message = new QTextBrowser(frame_sagMenuParent);
    textEdit_message->setObjectName(QStringLiteral("TextEditMessage"));
    textEdit_message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    textEdit_message->setMinimumSize(300, 200);
    if (const auto opening = robotBalloonMessage())
        textEdit_message->append(*opening);
    log_mesaj_ekle(QString(), robot_message);
    textEdit_message->setFont(getfont());
    textEdit_message->setReadOnly(true);
    // A click on a link then only emits anchorClicked. Otherwise the browser would load the link's
    // target in place of the transcript.
    textEdit_message->setOpenLinks(false);
    textEdit_message->setOpenExternalLinks(false);
    connect(textEdit_message, &QTextBrowser::anchorClicked, this, [this](const QUrl &link) {
        core::guarded(core::chatPanelGuard, "help link", [this, link] { HelpLinkClicked(link); });
    });
}

void UcChatBotView::setRobotLabel(QLabel *label)
{
    m_foldedPicture = label;
}

bool UcChatBotView::closeForm()
{
    // Works as a toggle: folds a visible panel and returns false, shows a hidden one and returns
    // true. RunErrorMessage() calls it only while the panel is hidden, and so learns whether it
    // opened it.
    if (form()->isVisible()) {
        form()->hide();
        if (m_foldedPicture) {
            const QPixmap image(QStringLiteral(":/icon/images/robot-rotate.png"));
            m_foldedPicture->setPixmap(image.scaled(image.width() / 3, image.height() / 3));
            m_foldedPicture->setAlignment(Qt::AlignTop);
            m_foldedPicture->show();
        }
        return false;
    }
    form()->show();
    return true;
}

void UcChatBotView::retranslateUi(QWidget *Form)
{
    Form->setWindowTitle(QCoreApplication::translate("Form", "Form"));
}

void UcChatBotView::setChatbotEnable(bool boolValue)
{
    // ErrorButtonsClear() reads these three states back to decide whether it has anything to do,
    // so a further widget switched here belongs in its test too.
    lineEdit_sendMessage->setEnabled(boolValue);
    pushButton_smile->setEnabled(boolValue);
    pushButton_trush->setEnabled(boolValue);
}

void UcChatBotView::resizeObjects(double height)
{
    const int h = int(height);
    // The base height means no option buttons, so the answer buttons are forgotten; chatButtons is
    // left as it is.
    if (h == BaseInputHeight)
        errorButtons.clear();
    parentHeight = h;
    // The options take the top and the input line and its buttons keep their distance from the
    // bottom. One row of short buttons gives h = 139: the line goes to y 74, the smile button to
    // 72 and the bin's frame to 83.
    frame_userButton->setGeometry(0, 0, 317, h - BaseInputHeight);
    frame_lineEdit->setFixedHeight(h);
    lineEdit_sendMessage->setGeometry(5, h - 65, 307, 55);
    pushButton_smile->setGeometry(0, h - 67, 60, 60);
    frame_pushButton_trush->setGeometry(260, h - 56, 60, 60);
}

QFont UcChatBotView::getfont() const
{
    QFont font(m_settings.text(config::keys::editorFont));
    // A size that is not a whole number still gives a usable font, from number(). The report is
    // repeated on every call, and createUserButton() calls this for each new set of buttons.
    if (const std::optional<int> size = m_settings.wholeNumber(config::keys::editorFontSize)) {
        font.setPointSize(*size);
    } else {
        const int fallback = m_settings.number(config::keys::editorFontSize);
        core::reportFailure(lcChat, QStringLiteral("chat panel font: [Size] editorsize \"%1\" is "
                                                   "not a whole number, using %2")
                                        .arg(m_settings.text(config::keys::editorFontSize))
                                        .arg(fallback));
        font.setPointSize(fallback);
    }
    return font;
}

QString UcChatBotView::currentTime()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm"));
}

QString UcChatBotView::helpFolder() const
{
    // Unlike folderSetting(), this lets an exception from text() through to the caller, and an
    // empty value gives the program folder.
    return config::Configuration::getHomeDir() + m_settings.text(config::keys::helpFolder);
}

QString UcChatBotView::initHtmlChatbotPaht() const
{
    return folderSetting(m_settings, config::keys::chatbotFolder);
}

QString UcChatBotView::initDataPaht() const
{
    return folderSetting(m_settings, config::keys::dataFolder);
}

void UcChatBotView::resizeEvent(QResizeEvent *event)
{
    Q_UNUSED(event);
    textEdit_message->setMinimumSize(300, 200);
    textEdit_message->setMaximumSize(320, QWIDGETSIZE_MAX);
    // A new size wraps the text anew; moving the cursor to the end keeps the latest message in
    // view.
    textEdit_message->moveCursor(QTextCursor::End);
}

void UcChatBotView::appendMessage(const QString &text)
{
    inTurn([this, text] { textEdit_message->append(text); });
}

void UcChatBotView::inTurn(std::function<void()> step)
{
    // Outside a pause the step runs before this returns; during one it joins the queue, first in,
    // first out.
    if (m_pausing) {
        m_waiting.append(std::move(step));
        return;
    }
    step();
}

void UcChatBotView::pauseThen(int ms, std::function<void()> step)
{
    // The pause itself takes its turn: one asked for during another starts its time only when the
    // queue reaches it.
    inTurn([this, ms, step = std::move(step)] {
        // Set before the service is called, because a service may run the step at once. Set
        // afterwards, the flag would stay up and everything later would wait for good.
        m_pausing = true;
        m_services.pause(this, ms, [this, step] {
            // Lowered before the step runs, so what the step passes to inTurn() is done at once,
            // ahead of the queue, instead of waiting behind it.
            m_pausing = false;
            core::guarded(core::chatPanelGuard, "pause", step);
            // A queued step may begin a pause of its own, hence the flag is tested each time. With
            // text B, pause C and text D waiting, B runs, C starts and ends this loop, and D
            // follows after C's step.
            while (!m_pausing && !m_waiting.isEmpty()) {
                // Taken off the queue before it runs, since the step may add to the queue.
                const std::function<void()> next = m_waiting.takeFirst();
                core::guarded(core::chatPanelGuard, "pause", next);
            }
        });
    });
}

void UcChatBotView::scrollToEnd()
{
    textEdit_message->moveCursor(QTextCursor::End);
}

void UcChatBotView::playNotification()
{
    QString folder = config::Configuration::getHomeDir();
    // Drops the folder's closing separator, as the path added below begins with one.
    folder.chop(1);
    if (m_services.tones)
        m_services.tones->play(folder + QStringLiteral("/Data/Sounds/notification.mp3"));
}

} // namespace kelva::chatpanel
