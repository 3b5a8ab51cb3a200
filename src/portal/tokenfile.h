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
// at the end; a missing file is created. Throws std::runtime_error with the system's text
// when the file cannot be written.
void writeTokenLine(const QString &path, const QString &token);

} // namespace kelva::portal
