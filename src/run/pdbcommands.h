#pragma once

#include <QString>
#include <QStringList>

namespace kelva::run {

// The debugger's start-up commands for a program stopped at `markedLine` (1-based): a
// framed notice kept in the program's global `m`, the prompt ">> ", a breakpoint at the
// line, the output heading, a continue (none for line 1, where the debugger already
// stands) and, at the next stop, the notice. Given to pdb with -c, one command each, so
// the user's own ~/.pdbrc is never touched.
QStringList pdbCommands(int markedLine);

// The launch line: the filled interpreter command, "-m pdb", each command and the file,
// every one of them a single shell word.
QString debuggerCommandLine(const QString &interpreterCommand, const QStringList &commands,
                            const QString &file);

} // namespace kelva::run
