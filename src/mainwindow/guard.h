#pragma once

#include <cstdio>
#include <exception>

namespace kelva::mainwindow {

// Runs the body of a window command or slot; a failure is printed as one line
// ("error <what>: <text>") and goes no further.
template<class Body>
void guarded(const char *what, Body &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        std::printf("error %s: %s\n", what, e.what());
        std::fflush(stdout);
    } catch (...) {
        std::printf("error %s\n", what);
        std::fflush(stdout);
    }
}

} // namespace kelva::mainwindow
