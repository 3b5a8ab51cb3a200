#pragma once

#include "checks/outcome.h"

#include <QString>
#include <QStringList>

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

    struct Findings
    {
        QStringList lineList;   // 1-based line, as the report writes it
        QStringList cursorList; // 1-based column
        QStringList textList;   // " CODE message", the message in Turkish where Kelva
                                // knows pycodestyle's wording, else as pycodestyle wrote it
    };
    // Reads a report against the file name given to the constructor; a line that is not
    // about that file is passed over.
    Findings getListFromString(const QString &text) const;

    const QString &filename() const { return m_filename; }

private:
    QString m_filename;
};

} // namespace kelva::checks
