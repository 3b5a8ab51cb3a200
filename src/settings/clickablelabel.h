#pragma once

#include <QLabel>

namespace kelva::settings {

// A label that reports every mouse press as clicked(), wherever on the label it lands and
// with any button. A link in its text is only drawn: its target is never followed.
class clickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit clickableLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace kelva::settings
