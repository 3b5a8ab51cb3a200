#pragma once

#include <QString>

namespace kelva::core {

// The optimal string alignment distance: the fewest inserts, deletes, changes and swaps
// of two neighbouring characters that turn `a` into `b`, no character edited twice.
// Characters are compared exactly (fold case or letters first where that is meant).
int editDistance(const QString &a, const QString &b);

} // namespace kelva::core
