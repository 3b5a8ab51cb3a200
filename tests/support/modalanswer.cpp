/*
 * Polls from the GUI thread's event loop, so a timer started before a blocking exec() fires inside
 * that nested loop and acts on the window it opened. The two answering functions only supply an
 * action; onNextModal does the waiting.
 */
#include "support/modalanswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace kelva::widgets::testing {

namespace {

QString plainText(QString text)
{
    return text.remove(QLatin1Char('&'));
}

} // namespace

void onNextModal(std::function<void(QWidget *)> action, int timeoutMs)
{
    // A QPointer turns null if this window is deleted meanwhile, so a new window at the same
    // address still counts as new.
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    auto *timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [=]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != before && modal->isVisible()) {
            timer->deleteLater();
            // Stopped before the action runs: an action that spins a nested event loop would
            // otherwise let the timer fire again.
            timer->stop();
            action(modal);
        } else if (clock->elapsed() > timeoutMs) {
            timer->deleteLater();
            timer->stop();
            qWarning("no modal window appeared within %d ms", timeoutMs);
        }
    });
    timer->start(10);
}

void answerNextModal(const QString &buttonText, int timeoutMs)
{
    onNextModal(
        [buttonText](QWidget *modal) {
            const auto buttons = modal->findChildren<QAbstractButton *>();
            for (QAbstractButton *button : buttons) {
                if (plainText(button->text()) == plainText(buttonText)) {
                    // The click may destroy the window and its buttons, so the loop ends here
                    // without touching the list again.
                    button->click();
                    return;
                }
            }
            qWarning("modal window has no button \"%s\"", qPrintable(buttonText));
        },
        timeoutMs);
}

void escapeNextModal(int timeoutMs)
{
    onNextModal(
        [](QWidget *modal) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(modal, &press);
        },
        timeoutMs);
}

} // namespace kelva::widgets::testing
