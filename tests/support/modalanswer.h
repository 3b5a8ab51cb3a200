#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kelva::widgets::testing {

// Answers the next application-modal window for a test, so that code which runs a message
// box or dialog with exec() can be driven without a person. Call it before the code that
// opens the window: a timer on the GUI thread waits (up to timeoutMs) for a modal widget
// other than the one active at the time of the call, then acts on it.

// Presses the button whose text is buttonText ("Tamam", "Evet", "Vazgeç"; an "&" mnemonic
// is ignored). A window without such a button is left open and a warning is printed.
void answerNextModal(const QString &buttonText, int timeoutMs = 5000);

// Sends the Escape key to the next modal window.
void escapeNextModal(int timeoutMs = 5000);

// Runs action on the next modal window (to type into it, read it, then close it).
void onNextModal(std::function<void(QWidget *)> action, int timeoutMs = 5000);

} // namespace kelva::widgets::testing
