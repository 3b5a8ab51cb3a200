#pragma once

#include <QDialog>
#include <QPointer>

namespace kelva::settings {

// The help viewer: a top-level, non-modal window around one page view that the caller
// has loaded. `parent` only places it; the window has no Qt parent, so one left open
// keeps the program running after the main window has closed.
class HelpDialog : public QDialog
{
    Q_OBJECT

public:
    explicit HelpDialog(QWidget *parent = nullptr, QWidget *pView = nullptr);

private:
    QPointer<QWidget> m_parent;
};

} // namespace kelva::settings
