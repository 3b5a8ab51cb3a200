#pragma once

#include <QString>

#include <optional>

namespace kelva::portal {

// The session token file "Config/token" of the program folder: text lines, the token
// line being "token: " and the token. It holds a secret, so it is only ever readable and
// writable by its owner (0600), also after a rewrite, and its content is never printed.

// The file's path under the program folder.
QString tokenFilePath();

// The stored token: the last line whose key (the text before its first ":") is exactly
// "token", the rest of the line stripped of white space. No value when the file, the line
// or the token is missing. Line ends may be "\n", "\r\n" or a lone "\r".
std::optional<QString> readStoredToken(const QString &path);

// Writes "token: " + token as the token line: every token line of an existing file is
// replaced, every other line kept in its place; without a token line the new one is added
// at the end; a missing file is created. The new content goes to a 0600 file beside it
// that then takes its place, so a failed write leaves the old file whole and a file that
// was wider becomes 0600. A link or a folder in the file's place is refused. Throws
// std::runtime_error with the system's text when the file cannot be read or written.
void writeTokenLine(const QString &path, const QString &token);

} // namespace kelva::portal
