#pragma once

class QApplication;
class QWidget;

namespace kelva::widgets {

// Puts one top-level window on its screen as core::fitWindow says: on a screen smaller
// than the window's least size it fills the available area, maximised; otherwise it is
// only moved in where it would stand out. GUI thread only.
void fitToScreen(QWidget *window);

// Does the same for every window of the application, the moment it is shown: the main
// window, the exam window, the dialogs and message boxes, Qt's own dialogs. Menus, tool
// tips and list pop-ups are left to Qt, which places them itself.
void keepWindowsOnScreen(QApplication &app);

} // namespace kelva::widgets
