#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kelva::run {

// Line `line` (0-based) of `source`, or the empty text when there is no such line.
QString sourceLine(const QString &source, int line);

// The names the program itself gives values to: assignments, loop variables, parameters,
// functions, classes and imports. Enough to tell a misspelt name from a missing one.
QStringList definedNames(const QString &source);

// The closest of `candidates` to `word`: the same word in other letter case or with the
// dotless/dotted i of Turkish swapped, or one at most one or two edits away (two only for
// longer words). Nothing when none is that close or `word` is one of them.
std::optional<QString> closestName(const QString &word, const QStringList &candidates);

// What the learner reads about a name that nothing defines: the name closest to it that
// the program, Python's built-ins or (in other letter case) a keyword know, or else the
// advice to define it or put it in quotes. The run and the type checker both say this.
QString unknownNameText(const QString &name, const QString &source);

// Names a beginner's program uses without defining them (Python's keywords are
// core::pythonKeywords).
const QStringList &builtinNames();

// A more telling explanation than the table row `key` gives, read from the failing source
// line: a misspelt or wrongly cased keyword, a keyword used as a name, another language's
// operators, unquoted text; a number written with a decimal comma or a thousands point.
// Nothing when the line tells no more than the row.
std::optional<QString> sourceHint(const QString &key, const QString &exceptionLine,
                                  const QString &line, const QString &source);

// True when `name`, unknown on `line`, was meant as text rather than as the built-in
// function `guess` that resembles it: the built-in would not be called there.
bool meantAsText(const QString &name, const QString &guess, const QString &line);

// The explanation that asks for quotes around a word written as a name.
QString quoteInstead(const QString &name);

// A sentence the table row `key` leaves out because it fits only some programs, chosen by
// what the program shows: a None value, a text from input() where a number is needed.
// `failing` is the 0-based failing line of `source`. Nothing when no sentence fits.
std::optional<QString> remedy(const QString &key, const QString &exceptionLine, int failing,
                              const QString &source);

} // namespace kelva::run
