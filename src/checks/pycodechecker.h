#pragma once

#include "checks/outcome.h"
#include "core/finding.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kelva::checks {

// Runs pycodestyle (the PEP 8 style rules) on one saved file and reads its report.
// The file is given by its full path, so the check never depends on the process's
// working folder. GUI thread only; blocks while pycodestyle works.
class PyCodeChecker
{
public:
    explicit PyCodeChecker(QString filename);

    // The report pycodestyle prints with its default options: one line per finding,
    // "name:line:column: CODE message". The user's own pycodestyle settings are ignored.
    Outcome<QString> getString() const;

    // Reads a report against the file name given to the constructor, one style finding a
    // line in report order: its line and column, the code as its rule and the message in
    // Turkish where Kelva knows pycodestyle's wording, else as pycodestyle wrote it. A line
    // that is not about that file is passed over.
    std::vector<core::Finding> getListFromString(const QString &text) const;

    const QString &filename() const { return m_filename; }

private:
    QString m_filename;
};

// A style finding's message field as the report writes it, " CODE message" (the message
// in the learner's words): what its row in the style list shows.
QString messageField(const core::Finding &finding);

} // namespace kelva::checks
