#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QFrame;

namespace kelva::chatpanel {

// The chat assistant's panel beside the editor. The main window holds one, hidden at
// start; a press on the robot picture toggles it. GUI thread only.
//
// The panel is built as its own form, so form() is the panel itself: hiding the form
// hides the whole panel.
class UcChatBotView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int PanelWidth = 335;

    explicit UcChatBotView(QWidget *parent = nullptr);

    QWidget *form() { return this; }

    // The picture that stands in for the panel while it is closed; closeForm() puts the
    // robot image back on it.
    void setRobotLabel(QLabel *label);

    // Shown: hides the panel, restores the robot picture and returns false.
    // Hidden: shows the panel and returns true.
    bool closeForm();

private:
    QFrame *m_frame = nullptr;
    QPointer<QLabel> m_robot;
};

} // namespace kelva::chatpanel
