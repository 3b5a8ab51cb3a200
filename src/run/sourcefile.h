#pragma once

#include <QString>

#include <optional>

namespace kelva::run {

// The saved program as text: strict UTF-8, with "\r\n" and "\r" read as "\n". Nothing
// when the file cannot be read or is not UTF-8.
std::optional<QString> readSourceFile(const QString &path);

} // namespace kelva::run
