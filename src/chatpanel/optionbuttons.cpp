// The option buttons above the chat input: chat options and the assistant's answers.
#include "chatpanel/ucchatbotview.h"

#include "chatpanel/optionlayout.h"
#include "core/report.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kelva::chatpanel {

namespace {

QPushButton *optionButton(QWidget *parent, const QString &text, bool isLong, const QFont &font)
{
    auto *button = new QPushButton(parent);
    if (isLong) {
        auto *label = new QLabel(text, button);
        label->setObjectName(QStringLiteral("chatButtonLabel"));
        label->setWordWrap(true);
        label->setFont(font);
        auto *inner = new QHBoxLayout(button);
        inner->addWidget(label);
        button->setFixedHeight(52);
    } else {
        button->setText(text);
        button->setFixedHeight(35);
    }
    button->setCursor(Qt::PointingHandCursor);
    button->setObjectName(QStringLiteral("chatButton"));
    button->setFont(font);
    return button;
}

void clearHorizontalBoxLayout(QLayout *hbox)
{
    while (QLayoutItem *item = hbox->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

} // namespace

void UcChatBotView::createUserButton(const QStringList &buttonTextList, bool errorButtonsFlag)
{
    const QFont font = getfont();
    clearVerticalBoxLayout();
    const OptionLayout layout = layoutOptions(buttonTextList);
    auto &buttons = errorButtonsFlag ? errorButtons : chatButtons;
    for (const QVector<int> &row : layout.rows) {
        auto *rowLayout = new QHBoxLayout;
        rowLayout->setContentsMargins(0, 0, 0, 0);
        VBoxUserButtons->addLayout(rowLayout);
        for (const int i : row) {
            const QString text = buttonTextList.at(i);
            QPushButton *button = optionButton(this, text, layout.longButton.at(i), font);
            buttons.insert(i, button);
            rowLayout->addWidget(button);
            // The learner answers in the chat: the keys go back to the input line before
            // the button goes away with the answer.
            if (errorButtonsFlag) {
                connect(button, &QPushButton::clicked, this, [this, text] {
                    lineEdit_sendMessage->setFocus();
                    core::guarded(core::chatPanelGuard, "answer button",
                                  [this, text] { errorButtonClicked(text); });
                });
            } else {
                connect(button, &QPushButton::clicked, this, [this, text] {
                    lineEdit_sendMessage->setFocus();
                    core::guarded(core::chatPanelGuard, "option button",
                                  [this, text] { chatButtonClicked(text); });
                });
            }
        }
    }
    resizeObjects(layout.inputAreaHeight());
    // Hiding the input area would send the keys on to the next widget of the window.
    QWidget *focused = window()->focusWidget();
    const bool typing =
        focused && (focused == frame_lineEdit || frame_lineEdit->isAncestorOf(focused));
    frame_lineEdit->hide();
    frame_lineEdit->show();
    if (typing)
        lineEdit_sendMessage->setFocus();
    textEdit_message->viewport()->setCursor(Qt::PointingHandCursor);
    scrollToEnd();
}

void UcChatBotView::clearVerticalBoxLayout()
{
    while (QLayoutItem *item = VBoxUserButtons->takeAt(0)) {
        if (QLayout *row = item->layout()) {
            clearHorizontalBoxLayout(row);
            delete row;
        } else {
            if (QWidget *widget = item->widget())
                widget->deleteLater();
            delete item;
        }
    }
    // The buttons of the removed rows are no longer on show; none may be acted on.
    chatButtons.clear();
    errorButtons.clear();
}

} // namespace kelva::chatpanel
