#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace kelva::core {

// A Python exception that reached C++: its type's name ("ValueError", "JSONDecodeError")
// and str() of the exception. what() reads like the last line of a traceback.
class PythonError : public std::runtime_error
{
public:
    PythonError(std::string typeName, std::string message, std::string traceback = {});

    const std::string &typeName() const { return m_typeName; }
    const std::string &message() const { return m_message; }
    // The formatted traceback when Python had one, else empty.
    const std::string &traceback() const { return m_traceback; }

private:
    std::string m_typeName;
    std::string m_message;
    std::string m_traceback;
};

// The outcome of compiling a source text. `ok` is false for any failure; the position
// fields are filled for a SyntaxError and its subclasses (IndentationError, TabError).
struct CompileResult
{
    bool ok = true;
    std::string typeName; // "SyntaxError", "IndentationError", "ValueError", ...
    std::string message;  // the exception's msg (for a SyntaxError without its position)
    int line = 0;         // 1-based; 0 when unknown
    int offset = 0;       // 1-based column in characters; 0 when unknown
    int endLine = 0;
    int endOffset = 0;
    std::string text; // the offending source line as Python gives it, may be empty
};

// The embedded interpreter (the system's CPython 3.11), started on first use and shared
// by the whole program.
//
// Isolation: sys.path is fixed to the standard library, its lib-dynload and the
// distribution's dist-packages; neither the working folder nor the user's site folder
// is on it, site is not imported (no .pth files), PYTHON* variables are ignored,
// imports write no bytecode caches, Qt keeps its signal handlers, and UTF-8 mode is on so that
// files and standard streams read and write UTF-8 whatever the locale.
//
// Threads: the GUI thread only. A call from another thread throws std::logic_error
// before touching the interpreter: once a QCoreApplication exists, from any thread but
// the application's; before that, from any thread but the one that used the host
// first. Between calls the GIL is released, so threads that Python code itself starts
// keep running.
//
// Lifetime: the interpreter is finalized by an atexit handler when the process exits
// on the owning thread (flushing Python's streams, running Python's atexit hooks).
//
// Values cross the border as JSON: null, bool, int, float, str, list and dict (str keys)
// go in; the same come out, with tuples as lists. Any other result raises PythonError
// with the type name "TypeError".
class PyHost
{
public:
    // compile(source, filename, "exec", dont_inherit=True); nothing is run.
    static CompileResult compile(const std::string &source,
                                 const std::string &filename = "<string>");

    // import module; return module.function(*args). Raises PythonError.
    static nlohmann::ordered_json call(const std::string &module, const std::string &function,
                                       const std::vector<nlohmann::ordered_json> &args = {});

    // Runs statements in the host's __main__ namespace, which lasts as long as the
    // process: a function defined here can later be reached by call("__main__", name).
    static void run(const std::string &code);

    // Makes a module of the given source, importable under `name` from then on (for
    // call(name, ...)); a module of that name made before is replaced. When the source
    // fails, nothing is registered and PythonError is raised.
    static void defineModule(const std::string &name, const std::string &source);

    // Evaluates one expression in the __main__ namespace.
    static nlohmann::ordered_json evaluate(const std::string &expression);

    // Starts the interpreter now (otherwise the first call does). Raises PythonError
    // when it cannot start; every later call then raises the same error.
    static void ensureStarted();
};

} // namespace kelva::core
