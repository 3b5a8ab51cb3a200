#pragma once

#include "widgets/dialog.h"

namespace kelva::settings {

// The help viewer: a top-level, non-modal window around one page view that the caller
// has made and loaded. The view becomes the viewer's child and ends with it. `parent`
// only places the window (it has no Qt parent), so a viewer left open keeps the program
// running after the main window has closed. Built hidden and centred; the caller shows it.
class HelpDialog : public widgets::Dialog
{
    Q_OBJECT

public:
    explicit HelpDialog(QWidget *parent = nullptr, QWidget *pView = nullptr);

    QWidget *view() const { return m_view; }

    // Centres the viewer within the primary screen's size, counted from the desktop's
    // origin; a viewer larger than the screen gets negative coordinates, rounded down.
    void center();

private:
    QWidget *m_view;
};

} // namespace kelva::settings
