#pragma once

#include "widgets/dialog.h"

namespace kelva::config {
class Settings;
}

namespace kelva::settings {

// The about viewer: a page view (made and loaded by the caller) above a "KAPAT" button
// that closes the viewer as soon as it goes down. The view becomes the viewer's child.
// The viewer stays where the base placed it; callers run it with exec(). Building it
// reads the interface font from the settings.
class GPLDialog : public widgets::Dialog
{
    Q_OBJECT

public:
    // `settings`: the program's settings service, read for the button's font.
    GPLDialog(QWidget *parent, QWidget *pView, const config::Settings &settings);

    QWidget *view() const { return m_view; }

    void closeClicked();

private:
    QWidget *m_view;
};

} // namespace kelva::settings
