#pragma once

#include "run/diagnostic.h"
#include "run/errortexts.h"

#include <QString>

#include <functional>
#include <optional>

namespace kelva::run {

// What the error log gets for a translated run-time error.
struct CmdErrorLogArgs
{
    QString message;       // the Turkish text, without the source line
    int startLine = 0;     // 1-based line of the failing statement
    QString rule;          // the exception's class name
    QString indicatedText; // the failing source line
};

// The outcome of reading one traceback, before anything is shown or stored.
struct TracebackReport
{
    enum class Kind { Translated, Untranslated, TurtleClosed };
    Kind kind = Kind::Untranslated;
    Diagnostic record;                     // file left as the template's blank; the caller sets it
    QString shownText;                     // what the report returns: the console text
    QString hash;                          // key of the row that translated it
    std::optional<CmdErrorLogArgs> cmdLog; // set for a translated report only
};

// Looks up the stored English template of a row by its key.
using EnglishTemplateLookup = std::function<std::optional<QString>(const QString &hash)>;

// Where a traceback says the program failed: 1-based line, the file and the source text
// Python printed under it (empty when it printed none).
struct TracebackPlace
{
    QString file;
    int line = 0;
    QString source;
};

// The failing place of the last traceback in `message`: the innermost frame in the
// learner's file (`learnerFile`; when empty or when no frame is in it, the innermost frame
// outside the interpreter's own library). For a syntax error this is Python's own line.
// Nothing when the text names no frame.
std::optional<TracebackPlace> failingPlace(const QString &message, const QString &learnerFile);

// The class name that begins an exception line ("ValueError" of "ValueError: ...").
QString exceptionClass(const QString &exceptionLine);

// Reads a Python traceback: finds the failing line and its source text, picks the first
// row whose pattern fits the exception line and fills its Turkish template with the real
// values. Any step that cannot go on gives the untranslated report, which still names the
// failing line and shows the exception line; the closing of a turtle window gives
// TurtleClosed. Touches nothing outside its arguments.
TracebackReport translateTraceback(const QString &message, const RuntimeErrorTexts &texts,
                                   const EnglishTemplateLookup &englishTemplate,
                                   const QString &learnerFile = QString());

} // namespace kelva::run
