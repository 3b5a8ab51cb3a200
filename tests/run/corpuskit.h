#pragma once

#include "run/explanation.h"

#include <QString>
#include <QStringList>

#include <vector>

// The faulty-program corpus of tests/run/corpus: every program run by the learner's
// interpreter and checked by the type checker, each outcome sent through Kelva's own
// explanation path. Shared by the corpus test and the explanation bench.
namespace kelva::corpus {

struct Case
{
    QString file;  // the program's file name in the corpus folder
    int line = 0;  // the 1-based line the learner must be shown
    QString cause; // the note of the fault
};

struct Outcome
{
    Case program;
    QString runError;                // what the interpreter wrote to its error output
    run::DiagnosticList checkerRows; // the type checker's findings for the program
    run::ExplainedRows shown;        // what the learner reads
    int row = -1;                    // the shown row on the expected line, -1 when none
};

// The cases of the corpus's cases.tsv. A row that is not a file, a positive line number
// and a cause makes the whole reading fail: nothing is returned and *error names the row.
std::vector<Case> readCases(const QString &corpusDir, QString *error);

// Copies the corpus into `workDir`, runs every program there (in parallel, each with the
// same typed input on its standard input, error output captured as the Run templates do),
// runs the type checker of `binDir` once over all of them and explains each. On failure
// returns nothing and sets *error.
std::optional<std::vector<Outcome>> runCorpus(const QString &corpusDir, const QString &workDir,
                                              const QString &binDir, const QString &errorTextsDb,
                                              QString *error);

// The type checker's findings for `files` (absolute paths, all in one folder that holds
// its settings file), by file. Empty map and *error set on failure.
std::optional<std::vector<run::DiagnosticList>>
checkFiles(const QString &binDir, const QString &folder, const QStringList &files, QString *error);

} // namespace kelva::corpus
