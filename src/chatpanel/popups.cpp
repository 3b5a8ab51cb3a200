// The two small pop-ups of the chat panel: clearing the chat and picking an emoji.
#include "chatpanel/ucchatbotview.h"

#include "chatpanel/emojilist.h"
#include "chatpanel/paneltexts.h"
#include "core/report.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBrowser>

namespace kelva::chatpanel {

namespace {

QFont popupFont()
{
    // The application's default font at a fixed size; the editor font setting that getfont()
    // follows does not reach the pop-ups.
    QFont font;
    font.setPointSize(13);
    return font;
}

// The emoji buttons hold nothing but an emoji: drawn from the colour font, not from an
// outline font that happens to hold the same character.
QFont emojiFont()
{
    QFont font = popupFont();
    font.setFamily(emojiFontFamily());
    return font;
}

// The scroll area of a pop-up with its content grid.
QGridLayout *scrollGrid(QDialog *popup)
{
    auto *layout = new QHBoxLayout;
    auto *scrollArea = new QScrollArea(popup);
    scrollArea->setWidgetResizable(true);
    auto *contents = new QWidget;
    // The grid goes onto contents before setWidget(); the callers fill it afterwards, and the
    // resizable area lets contents grow with the added buttons.
    auto *grid = new QGridLayout(contents);
    scrollArea->setWidget(contents);
    layout->addWidget(scrollArea);
    popup->setLayout(layout);
    return grid;
}

} // namespace

// The dialog has no parent that would delete it: WA_DeleteOnClose does, and exec() carries that
// out before it returns, so the callers do not touch the dialog after exec(). As a Qt::Popup it
// also closes on a click outside it.
QDialog *UcChatBotView::makePopup(const QSize &minimum, const QSize &maximum)
{
    auto *popup = new QDialog;
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWindowFlags(Qt::FramelessWindowHint | Qt::Popup);
    popup->setMinimumSize(minimum);
    popup->setMaximumSize(maximum);
    return popup;
}

void UcChatBotView::placePopup(QDialog *popup)
{
    QWidget *window = parentWidget() ? parentWidget()->window() : this;
    const QRect frame = window->geometry();
    // Needs the pop-up's size, so it runs after makePopup() and before exec(). In a window at 0,0
    // of 1200 by 800, with a panel 340 wide and a smile button 60 high, the 380 high emoji pop-up
    // goes to x = 1200 - 340 + 10 = 870 and y = 800 - 760 + 300 = 340.
    popup->move(frame.x() + frame.width() - width() + 10,
                frame.y() + frame.height() - 2 * popup->height() + 5 * pushButton_smile->height());
}

void UcChatBotView::btnTrushClicked()
{
    if (trushWindow)
        trushWindow->close();
    trushWindow = makePopup(QSize(300, 100), QSize(270, 240));
    QGridLayout *grid = scrollGrid(trushWindow);
    const QFont font = popupFont();
    const QStringList texts{QStringLiteral("Sohbeti Sil"), QStringLiteral("Vazgeç")};
    for (int column = 0; column < texts.size(); ++column) {
        const QString text = texts.at(column);
        auto *button = new QPushButton(text);
        button->setObjectName(QStringLiteral("chatButton"));
        button->setMinimumSize(80, 40);
        button->setFont(font);
        button->setCursor(Qt::PointingHandCursor);
        grid->addWidget(button, 0, column);
        connect(button, &QPushButton::clicked, this, [this, text] {
            core::guarded(core::chatPanelGuard, "clear chat",
                          [this, text] { trushButtonClicked(text); });
        });
    }
    placePopup(trushWindow);
    // exec() waits here in an event loop of its own, in which the button clicks are handled;
    // trushButtonClicked() ends the wait by closing the dialog. The focus then returns to the
    // input line whichever choice was made.
    trushWindow->exec();
    lineEdit_sendMessage->setFocus();
}

void UcChatBotView::trushButtonClicked(const QString &buttonText)
{
    if (buttonText == QStringLiteral("Sohbeti Sil")) {
        textEdit_message->clear();
        // The base height also empties errorButtons. The button widgets stay in their layout,
        // hidden with the frame below, until clearVerticalBoxLayout() removes them.
        resizeObjects(BaseInputHeight);
        frame_userButton->hide();
    }
    if (trushWindow)
        trushWindow->close();
}

QStringList UcChatBotView::get_emoji_codes() const
{
    const QString folder = initDataPaht();
    if (folder.isEmpty())
        return {};
    // No separator is added, so the folder setting has to end with one.
    return readEmojiFile(folder + QStringLiteral("emoji.txt"));
}

void UcChatBotView::btnSmileClicked()
{
    if (smileWindow)
        smileWindow->close();
    smileWindow = makePopup(QSize(270, 380), QSize(270, 380));
    smileWindow->setWindowTitle(QStringLiteral("Emojiler"));
    smileWindow->setWindowIcon(QIcon(QStringLiteral(":/icon/images/smile.png")));
    QGridLayout *grid = scrollGrid(smileWindow);
    const QFont font = emojiFont();
    const QStringList emoji = get_emoji_codes();
    // Emojis beyond the grid's capacity are left out, and an empty list gives an empty pop-up. The
    // grid fills row by row: with 5 columns, item 7 would go to row 1, column 2.
    for (int item = 0; item < emoji.size() && item < EmojiRows * EmojiColumns; ++item) {
        const QString glyph = emoji.at(item);
        auto *button = new QPushButton(glyph);
        button->setMinimumSize(30, 30);
        button->setFont(font);
        grid->addWidget(button, item / EmojiColumns, item % EmojiColumns);
        connect(button, &QPushButton::clicked, this, [this, glyph] {
            core::guarded(core::chatPanelGuard, "emoji",
                          [this, glyph] { clickeEmojiPushButton(glyph); });
        });
    }
    placePopup(smileWindow);
    smileWindow->exec();
    lineEdit_sendMessage->setFocus();
}

// Leaves the pop-up open, so several emojis can be picked in a row. The emoji goes to the end of
// the text wherever the cursor was, after a blank if there is text already.
void UcChatBotView::clickeEmojiPushButton(const QString &emoji)
{
    const QString current = lineEdit_sendMessage->text();
    lineEdit_sendMessage->setText(current.isEmpty() ? emoji : current + QLatin1Char(' ') + emoji);
    lineEdit_sendMessage->end(false);
}

} // namespace kelva::chatpanel
