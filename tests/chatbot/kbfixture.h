#pragma once

#include <QString>
#include <QStringList>

namespace kelva::test {

// Writes a knowledge base made from SQL statements to `path` (replacing any file there).
// Returns false, with the reason printed, when a statement fails.
bool writeKnowledgeBase(const QString &path, const QString &sql);

// The schema every fixture starts from.
QString knowledgeBaseSchema();

// `text` as a single-quoted SQL literal.
QString sqlText(const QString &text);

} // namespace kelva::test

namespace kelva::test {

// Collects what the code under test prints to standard output while it lives.
class StdoutCapture
{
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    // The lines printed so far.
    QStringList lines();

private:
    int m_saved = -1;
    QString m_path;
};

} // namespace kelva::test
