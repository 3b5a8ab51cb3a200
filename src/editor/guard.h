#pragma once

#include <exception>
#include <iostream>

namespace kelva::editor {

// Runs the body of a slot or event handler; a failure is printed as one line and goes no
// further, since an exception must never cross Qt's event delivery.
template<class Body>
void guarded(const char *what, Body &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        std::cout << "editor error (" << what << "): " << e.what() << std::endl;
    } catch (...) {
        std::cout << "editor error (" << what << ")" << std::endl;
    }
}

} // namespace kelva::editor
