#pragma once

#include <QPushButton>

namespace kelva::snippets {

// An arrow button of the category column: an icon without text, 50 pixels high.
class MenuButton : public QPushButton
{
    Q_OBJECT

public:
    explicit MenuButton(const QIcon &icon, QWidget *parent = nullptr)
        : QPushButton(icon, QString(), parent)
    {
        setFixedHeight(50);
    }

signals:
    void moveSignal();
};

} // namespace kelva::snippets
