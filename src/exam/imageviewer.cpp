/*
 * Builds the viewer for one question picture. Frame stacks a TitleBar above a content area that
 * stays empty here, while ImageWidget decodes a picture from text and hands it to a Label, which
 * scales it anew at each paint. The bar's buttons act on the Frame, not on the bar. The list of
 * open keys is shared, and the bar's close() takes this viewer's key out of it before it closes
 * the Frame, which then goes away with its children.
 */
#include "exam/imageviewer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelva::exam {

Label::Label(QWidget *parent)
    : QWidget(parent)
{}

void Label::setPixmap(const QPixmap &picture)
{
    p = picture;
    update();
}

void Label::paintEvent(QPaintEvent *)
{
    if (p.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture keeps its shape: scaled to fit, centred on the black ground.
    const QSize shown = p.size().scaled(size(), Qt::KeepAspectRatio);
    // A 400 by 200 picture in a 300 by 300 area is drawn 300 by 150, starting at (0, 75). Small
    // pictures are enlarged in the same way.
    painter.drawPixmap(
        QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown), p);
}

ImageWidget::ImageWidget(const QString &img_base64)
{
    // The text has to be the Base64 alone: the decoder skips characters outside its alphabet, but
    // would take the letters of a data address's prefix for picture data.
    auto *layout = new QVBoxLayout(this);
    label = new Label(this);
    QPixmap picture;
    // Data that is not a picture leaves it null: the viewer then shows its black ground.
    picture.loadFromData(QByteArray::fromBase64(img_base64.toLatin1()));
    label->setPixmap(picture);
    layout->addWidget(label);
}

TitleBar::TitleBar(Frame *parent, const QString &les)
    : QDialog(parent),
      m_frame(parent)
{
    setObjectName(QStringLiteral("imageTitleBar"));
    // This replaces the dialog's window type, so the bar becomes a plain child that the Frame's
    // layout can hold; as a dialog it would open as a window of its own.
    setWindowFlags(Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Highlight);
    setStyleSheet(QStringLiteral(
        "QWidget{Background: black; color:white; font:12px bold; font-weight:bold; height: 11px;}"
        "QDialog{font-size:12px; color: black;}"
        "QToolButton{Background:black; font-size:11px;}"));
    auto makeButton = [this](const char *icon, const char *name) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(15);
        return button;
    };
    btnMinimize = makeButton(":/icon/images/minimize2.png", "btnMinimize");
    btnMaximize = makeButton(":/icon/images/resize2.png", "btnMaximize");
    btnClose = makeButton(":/icon/images/close2.png", "btnClose");
    auto *title = new QLabel(this);
    title->setObjectName(QStringLiteral("imageTitle"));
    title->setTextFormat(Qt::PlainText); // the exam name comes from the portal
    title->setText(les + QStringLiteral(" sınavına ait görüntü"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(btnMinimize);
    layout->addWidget(btnMaximize);
    layout->addWidget(btnClose);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    connect(btnMinimize, &QToolButton::clicked, this, &TitleBar::showSmall);
    connect(btnMaximize, &QToolButton::clicked, this, &TitleBar::showMaxRestore);
    // TitleBar::close hides QWidget::close; the inherited one would close just the bar and leave
    // the viewer and its key in place.
    connect(btnClose, &QToolButton::clicked, this, &TitleBar::close);
}

void TitleBar::showSmall()
{
    m_frame->showMinimized();
}

void TitleBar::showMaxRestore()
{
    // The flag records this button's last press: the first maximizes, the next restores.
    if (maxNormal) {
        m_frame->showNormal();
        maxNormal = false;
    } else {
        m_frame->showMaximized();
        maxNormal = true;
    }
}

void TitleBar::close()
{
    // The list may be null. The key goes out first, because closing the frame leads to the
    // deletion of this bar too.
    if (m_frame->imgs)
        m_frame->imgs->removeOne(m_frame->val);
    m_frame->close();
}

Frame::Frame(QWidget *parent, const QString &les, std::shared_ptr<QStringList> list,
             const QString &key)
    : QFrame(parent),
      imgs(std::move(list)),
      val(key)
{
    setObjectName(QStringLiteral("imageViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(500, 500);
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral(
        "QFrame{Background:  black; color:white; font:13px; font-weight:bold; padding:0px; } "));
    setWindowFlags(Qt::FramelessWindowHint);
    setMouseTracking(true);
    m_titleBar = new TitleBar(this, les);
    m_content = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_titleBar);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *inner = new QVBoxLayout;
    inner->addWidget(m_content);
    inner->setContentsMargins(5, 5, 5, 5);
    inner->setSpacing(0);
    outer->addLayout(inner);
    // Created after the bar and the content, so the grips lie on top of them. They belong to no
    // layout; resizeEvent() places them by index.
    for (int i = 0; i < 4; ++i) {
        auto *grip = new QSizeGrip(this);
        grip->resize(gripSize, gripSize);
        grips.append(grip);
    }
}

void Frame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const QRect r = rect();
    // Grip 0 stays at the top left, where it was created. In a 500 by 500 frame right() and
    // bottom() are 499, so grip 2 goes to (483, 483). A QSizeGrip works out from its position
    // which corner it drags.
    grips[1]->move(r.right() - gripSize, 0);
    grips[2]->move(r.right() - gripSize, r.bottom() - gripSize);
    grips[3]->move(0, r.bottom() - gripSize);
}

} // namespace kelva::exam
