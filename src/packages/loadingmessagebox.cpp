/*
 * Shows a modal waiting box and keeps it open until the work behind it is done. Both execute()
 * overloads queue the start of the work and then enter exec(), so the work begins inside the box's
 * own loop. Its end arrives as the parameterless finished(), whose queued handler sets m_closing
 * and accepts the dialog. Until that flag is set, closeEvent() and reject() turn down every
 * request to close.
 */
#include "packages/loadingmessagebox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QTimer>

#include <algorithm>

namespace kelva::packages {

namespace {

// Position and width are provisional, as showEvent() later stretches the line across the box. It
// finds the lines as direct children, so the parent must be the box itself.
QLineEdit *textLine(QWidget *parent, const QString &text, int y)
{
    auto *line = new QLineEdit(parent);
    line->setReadOnly(true);
    line->setStyleSheet(QStringLiteral("border:none; background-color:transparent"));
    line->setAlignment(Qt::AlignCenter);
    line->setGeometry(0, y, 203, 25);
    line->setText(text);
    return line;
}

} // namespace

LoadingMessageBox::LoadingMessageBox(QWidget *parent)
    : QMessageBox(parent)
{
    // Queued, so that a finish announced before the modal loop runs still closes it.
    connect(
        this, qOverload<>(&LoadingMessageBox::finished), this,
        [this] {
            // Must come before accept(), because closeEvent() refuses to close while the flag is
            // false. qOverload<>() above picks this class's signal, since QDialog has a
            // finished(int) too.
            m_closing = true;
            accept();
        },
        Qt::QueuedConnection);
    auto *movie = new QMovie(QStringLiteral(":/icon/images/loading.gif"), QByteArray(), this);
    auto *animation = new QLabel(this);
    // showEvent() looks the label up by this name in order to centre it.
    animation->setObjectName(QStringLiteral("loadingAnimation"));
    animation->setMovie(movie);
    animation->setAlignment(Qt::AlignCenter);
    animation->setGeometry(18, 0, 205, 20);
    movie->start();
    textLine(this, QStringLiteral("Kurulum yapılıyor"), 105);
    textLine(this, QStringLiteral("Lütfen bekleyiniz..."), 130);
}

QString LoadingMessageBox::boxStyleSheet()
{
    return QStringLiteral("QMessageBox{\n  background-color: #e8f2c6;\n"
                          "  border-left:1px solid #acd33b;\n"
                          "  border-right:1px solid #acd33b;\n"
                          "  border-bottom:1px solid #acd33b;\n"
                          "  border-top: 8px solid #00ccff;\n}"
                          "\n\n"
                          "QLabel{background-color:transparent;height: 110px; min-height: 110px; "
                          "max-height: 110px; width: 155px; min-width: 155px; max-width: 155px;}");
}

void LoadingMessageBox::applyLook(const QFont &font)
{
    setFont(font);
    setStyleSheet(boxStyleSheet());
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    // Also keeps the message box from adding an "OK" button of its own.
    setStandardButtons(QMessageBox::NoButton);
}

int LoadingMessageBox::execute(AppJarInstaller *installer)
{
    connect(installer, &AppJarInstaller::finished, this, qOverload<>(&LoadingMessageBox::finished));
    // A finished installer will not signal again, so the box sends the signal itself. The queued
    // handler then runs inside exec() and closes the box.
    if (installer->isFinished()) {
        emit finished();
    } else {
        // With the installer as context, the call is dropped if the installer is destroyed before
        // the timer fires.
        QTimer::singleShot(0, installer, [this, installer] {
            emit started();
            installer->start();
        });
    }
    return exec();
}

int LoadingMessageBox::execute(Work work)
{
    QTimer::singleShot(0, this, [this, work = std::move(work)] {
        emit started();
        // The work may call its callback before it returns, as closing is queued. The callback
        // refers to this box and must not be called after the box is gone.
        work([this] { emit finished(); });
    });
    return exec();
}

void LoadingMessageBox::keyPressEvent(QKeyEvent *event)
{
    // QDialog answers Escape by calling reject(), so the key is stopped before it gets there.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void LoadingMessageBox::showEvent(QShowEvent *event)
{
    // The base class comes first because it sets the size that the measuring below starts from.
    QMessageBox::showEvent(event);
    const QList<QLineEdit *> lines =
        findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    int width = size().width();
    int height = size().height();
    for (const QLineEdit *line : lines) {
        // The text, the line's own margins and a blank on each side.
        width = std::max(width, line->fontMetrics().horizontalAdvance(line->text())
                                    + 2 * line->fontMetrics().averageCharWidth() + 8);
        // A line at y 130 that is 25 high asks for 130 + 25 + 8 = 163. The box only grows: a
        // larger size of its own is kept.
        height =
            std::max(height, line->y() + std::max(line->height(), line->sizeHint().height()) + 8);
    }
    if (width != this->width() || height != this->height())
        setFixedSize(width, height);
    for (QLineEdit *line : lines)
        line->setGeometry(0, line->y(), width, std::max(line->height(), line->sizeHint().height()));
    // In a box 240 wide, an animation 155 wide moves to x = (240 - 155) / 2 = 42.
    if (QLabel *animation = findChild<QLabel *>(QStringLiteral("loadingAnimation")))
        animation->move((width - animation->width()) / 2, animation->y());
}

void LoadingMessageBox::closeEvent(QCloseEvent *event)
{
    if (m_closing)
        QMessageBox::closeEvent(event);
    else
        event->ignore();
}

void LoadingMessageBox::reject()
{
    if (m_closing)
        QMessageBox::reject();
}

} // namespace kelva::packages
