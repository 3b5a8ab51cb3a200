#pragma once

#include <QString>

namespace kelva::core {

// One word for a POSIX shell: the text in single quotes, each "'" written as '\''.
// An empty text gives ''.
QString shellQuote(const QString &word);

} // namespace kelva::core
