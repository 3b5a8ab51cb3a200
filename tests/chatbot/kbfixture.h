#pragma once

#include <QString>

namespace kelva::test {

// Writes a knowledge base made from SQL statements to `path` (replacing any file there).
// Returns false, with the reason printed, when a statement fails.
bool writeKnowledgeBase(const QString &path, const QString &sql);

// The schema every fixture starts from.
QString knowledgeBaseSchema();

// `text` as a single-quoted SQL literal.
QString sqlText(const QString &text);

} // namespace kelva::test
