#pragma once

#include <QString>

#include <cstdio>

namespace kelva::run {

// The one-line report of a failure that stops at a handler's edge: "<what>: <text>".
inline void printLine(const char *what, const QString &text)
{
    std::printf("%s: %s\n", what, text.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace kelva::run
