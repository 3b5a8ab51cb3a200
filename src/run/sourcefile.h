#pragma once

#include <QString>

#include <optional>

namespace kelva::run {

// The saved program as text: strict UTF-8, with "\r\n" and "\r" read as "\n". Nothing
// when the file cannot be read or is not UTF-8.
std::optional<QString> readSourceFile(const QString &path);

} // namespace kelva::run

namespace kelva::run {

// True for a path whose bytes were not UTF-8: decoding turned them into U+FFFD, so the
// name no longer leads back to the file and no command line can name it.
bool hasUndecodableName(const QString &path);
// What the learner is told for such a name: rename the file.
QString undecodableNameMessage();

} // namespace kelva::run
