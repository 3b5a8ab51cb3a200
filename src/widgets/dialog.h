#pragma once

#include <QDialog>
#include <QFontDialog>
#include <QWidget>

namespace kelva::widgets {

// Base of the larger dialogs (settings, help, about, package manager). The dialog is a
// top-level window without a Qt parent, owned by its creator; the parent given here only
// places it (200 right and 100 below the parent's frame corner, 500 x 400, not clamped to
// the screen) and is kept as mainWindow(). The second argument, the current editor in
// the callers, lets every derived dialog be built alike and is not kept.
class Dialog : public QDialog
{
    Q_OBJECT
public:
    explicit Dialog(QWidget *parent = nullptr, QObject *textPad = nullptr);

    QWidget *mainWindow() const { return m_mainWindow; }

private:
    QWidget *m_mainWindow;
};

// A widget that is never shown: it only lends the logo as window icon to Qt's font
// chooser, which is given a fresh fontDialog as its parent for one choice.
class fontDialog : public QWidget
{
    Q_OBJECT
public:
    explicit fontDialog(QWidget *parent = nullptr);
};

// Qt's font chooser, run modally over `parent`, with the fonts' style names ("Bold
// Oblique") shown in Turkish; its other texts are Qt's own, Turkish once Qt's
// translations are installed. False when cancelled; `chosen` is then left as it was.
bool chooseFont(const QFont &start, QFontDialog::FontDialogOptions options, const QString &title,
                QWidget *parent, QFont *chosen);

} // namespace kelva::widgets
