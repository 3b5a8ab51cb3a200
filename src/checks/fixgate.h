#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace kelva::checks {

// The gate between the error-fix suggester and the learner. A line is offered as the fix
// of a faulty line only when
//  - the program with the line replaced compiles in the embedded interpreter, or its
//    first syntax error now lies after the line and the program up to the line stands
//    on its own;
//  - the fault is gone: a syntax error on the line or before it is no longer reported;
//    a name, module attribute or module the line used that does not exist now does; the
//    new line uses no such name itself; a program that compiled and has none of these
//    faults on the line gets no fix (nothing the gate could check);
//  - only what the fault calls for changed: the learner's names, string and number
//    literals, comparison and logical operators and the leading keyword stay; allowed
//    are a missing or extra bracket, colon, comma or quote, "=" turned into "==" in an
//    if, elif or while condition, a name that exists nowhere turned into the keyword,
//    built-in or program name it resembles (a letter case or one or two letters apart),
//    and smart quotes or invisible characters replaced.
// GUI thread only (the embedded interpreter). The reasons are for logs and tests.
struct GateVerdict
{
    bool passed = false;
    QString reason;
};

// `lines`: the program; `index`: 0-based line to replace; `newLine`: the whole new line,
// indentation included.
GateVerdict gateFix(const QStringList &lines, int index, const QString &newLine);

// The interpreter's keywords, built-ins and well-known attributes, read once.
struct KnownNames
{
    QSet<QString> keywords;
    QSet<QString> builtins;
    QSet<QString> attributes;
    QStringList ordered; // keywords, then built-ins: the order repairs try them in
};
const KnownNames &knownNames();

// True when `typed` looks like a misspelling of `meant`: the same up to letter case or
// Turkish dotted and dotless letters, or one letter (two in longer words) added, dropped,
// changed or two neighbours swapped.
bool resemblesName(const QString &typed, const QString &meant);

// How many letters two names are apart, wrong case and Turkish letters not counted.
int letterDistance(const QString &a, const QString &b);

// The names `lines` binds outside line `except`, read from the text alone (for a program
// that does not compile): assignment targets, loop variables, definitions, parameters,
// imports.
QSet<QString> namesBoundInText(const QStringList &lines, int except);

// The line as it is written back: indentation kept, no blank before ":", ",", ")", "]"
// or "}", none after an opening bracket or between a name and its call bracket, one after
// a comma, no trailing blank. Strings and comments are left as they are.
QString styledLine(const QString &line);

// A "from x import *" among the lines: any name may then come from x.
bool hasStarImport(const QStringList &lines);

// The code of a line ends with ":" (a comment after it aside).
bool opensBlock(const QString &line);

} // namespace kelva::checks
