#pragma once

#include <QString>

#include <optional>

namespace kelva::core {

// How grave a finding is. The type checker's report and the error log write it as text
// (severityText): "error", "warning", "information", and "runtime error" for the error a
// Run of the program met.
enum class Severity { Error, Warning, Information, RuntimeError };

QString severityText(Severity severity);
// The severity a report writes as `text` (exact letter case); any other text is
// information, which is shown and kept like it.
Severity severityFromText(const QString &text);

// Which check found it.
enum class FindingSource {
    TypeCheck, // the type checker
    Traceback, // the run's traceback
    Style,     // pycodestyle
    DeadCode,  // vulture
    Syntax     // the interpreter's compile of the program
};

// A place in a file: 0-based line and column; -1 where it is not known.
struct Position
{
    int line = -1;
    int character = -1;
};

struct Range
{
    Position start;
    Position end;
};

// One finding about a learner's program, whichever check made it: the type checker and
// the run's traceback (the console's rows, the error and usage logs, the chat assistant),
// the style and dead-code checks (their lists) and the fix gate's compile. Every reader
// takes the values as they stand: line tracking moves the lines in place, and the console
// may rewrite the message while it fills its rows.
struct Finding
{
    FindingSource source = FindingSource::TypeCheck;
    Severity severity = Severity::Error;
    QString file;
    Range range;
    std::optional<QString> rule; // the check's name for the fault; absent when it gave none
    QString message;

    int line() const { return range.start.line; }
    int column() const { return range.start.character; }
    // The line counted from 1, as the learner reads it; 0 when it is not known.
    int lineNumber() const { return range.start.line + 1; }
};

} // namespace kelva::core
