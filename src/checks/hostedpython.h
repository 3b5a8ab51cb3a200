#pragma once

#include "checks/outcome.h"
#include "core/finding.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace kelva::checks {

// The checks' share of the embedded interpreter: the standard tokeniser, Unidecode,
// pycodestyle and vulture, reached through one helper module of fixed name that is built
// from the text below on first use. The interpreter is isolated (fixed sys.path), so a
// learner's tokenize.py or pycodestyle.py beside the program is never imported.
// GUI thread only. No call throws: a Python failure comes back as a Failure.
namespace hosted {

// The texts of every token tokenize.tokenize yields for the UTF-8 bytes of one line,
// the encoding token first. Fails with Tokenize when the tokeniser cannot finish.
Outcome<QStringList> tokenize(const QString &line);

// unidecode.unidecode(text).
Outcome<QString> unidecode(const QString &text);

// The report pycodestyle's Checker prints for `path` with its default options; the
// user's own pycodestyle configuration is ignored.
Outcome<QString> styleReport(const QString &path);

struct DeadCodeItem
{
    QString type; // vulture's kind: "variable", "function", ..., "unreachable_code"
    QString name;
    int line = 0;
    int confidence = 0;
    QString message; // vulture's English message
};

struct DeadCodeScan
{
    std::vector<DeadCodeItem> items; // in vulture's report order
    QString report;                  // the report text vulture prints
    // Set when the source cannot be parsed: the line (1-based, 0 when unknown) and the
    // interpreter's message. vulture then reports nothing.
    std::optional<std::pair<int, QString>> syntaxError;
};

Outcome<DeadCodeScan> scanDeadCode(const QString &source);

// One line of a program as the fix gate sees it. The names are those of a program that
// compiles; with a syntax error only `syntax` is set.
struct LineProbe
{
    // The program's first syntax error, as a syntax finding: its line (unknown: -1), the
    // exception's class as its rule ("SyntaxError", "IndentationError", "TabError",
    // "ValueError") and the interpreter's message without its position.
    std::optional<core::Finding> syntax;
    QStringList undefined;       // names the line reads that nothing binds and no built-in has
    QStringList attributes;      // attributes of an imported standard module that it lacks
    QStringList modules;         // modules the line imports that cannot be found
    bool starImport = false;     // a "from x import *" makes every name possibly bound
    QStringList bound;           // names the program binds on some other line
    QStringList boundAttributes; // attributes the program assigns or defines as methods
};

// compile() and ast of `source`, looking at the 1-based `line`. Nothing is run; only the
// few standard modules whose attributes are checked are imported.
Outcome<LineProbe> probeLine(const QString &source, int line);

struct PythonNames
{
    QStringList keywords;   // hard and soft keywords
    QStringList builtins;   // the public names of builtins
    QStringList attributes; // methods of the built-in types and of common modules
};

Outcome<PythonNames> pythonNames();

} // namespace hosted

} // namespace kelva::checks
