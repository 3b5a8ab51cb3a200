#pragma once

#include <QString>

namespace kelva::run {

// The program folder (where Config, Data, Bin and images lie), symbolic links resolved,
// without its trailing "/". An empty `dir` means the program's own folder.
QString programFolder(const QString &dir = QString());

} // namespace kelva::run
