/*
 * Builds the shell line that starts a Python program under pdb and halts it at a chosen line. A
 * template of debugger commands is filled with line numbers, and each command then becomes one
 * quoted -c argument. The templates are raw strings, so their \n reaches Python as an escape and
 * is turned into a line break there.
 */
#include "run/pdbcommands.h"

#include "core/shellquote.h"
#include "core/strformat.h"

namespace kelva::run {

namespace {

// Where the debugger needs literal braces the template holds "##".
const char *const kTemplate[] = {
    R"pdb(m=  "-------------------------------------------------\n")pdb",
    R"pdb(m=m+"|    iLK {0} SATIR CALISTI...                     |\n")pdb",
    R"pdb(m=m+"|    DEVAM iCiN c ve enter TUSUNA ...           |\n")pdb",
    R"pdb(m=m+"|    CIKIS iCiN q TUSUNA BASINIZ.               |\n")pdb",
    R"pdb(m=m+"-------------------------------------------------\n")pdb",
    R"pdb(!(lambda: exec('import gc, pdb; next(o for o in gc.get_objects() if isinstance(o, pdb.Pdb)).prompt = ">> "',##))())pdb",
    R"pdb(b {1})pdb",
    R"pdb(!print('=================PROGRAM CIKTISI================='))pdb",
    R"pdb({2})pdb",
    R"pdb(!print(m))pdb",
};

} // namespace

// The notice names the line before the marked one as the last that ran. For 5 it says 4, followed
// by "b 5" and "c"; for 1 the "c" entry is empty and drops out below.
QStringList pdbCommands(int markedLine)
{
    const QStringList values = {QString::number(markedLine - 1), QString::number(markedLine),
                                markedLine == 1 ? QString() : QStringLiteral("c")};
    QStringList out;
    for (const char *line : kTemplate) {
        QString command = core::formatFill(QString::fromUtf8(line), values);
        // Must follow the filling, which would otherwise meet these braces. The resulting {} gives
        // exec its own namespace, so its imports don't land in the program's globals.
        command.replace(QLatin1String("##"), QLatin1String("{}"));
        // pdb skips blank lines and the blanks in front of a command.
        command = command.trimmed();
        if (!command.isEmpty())
            out << command;
    }
    return out;
}

// The interpreter command goes in unquoted and must already be fit for the shell. The file comes
// last because pdb reads its own options before the script name.
QString debuggerCommandLine(const QString &interpreterCommand, const QStringList &commands,
                            const QString &file)
{
    QString line = interpreterCommand + QStringLiteral(" -m pdb");
    for (const QString &command : commands)
        line += QStringLiteral(" -c ") + core::shellQuote(command);
    return line + QLatin1Char(' ') + core::shellQuote(file);
}

} // namespace kelva::run
