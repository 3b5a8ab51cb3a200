// Python.h comes first, as CPython asks; no Qt header may precede it ("slots").
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "core/pyhost.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace kelva::core {

// The base class is built first, so typeName and message are still whole when what() is composed
// from them; the moves into the members come after. "ValueError" with "bad value" reads
// "ValueError: bad value", and an empty message leaves just the type name without a dangling
// colon.
PythonError::PythonError(std::string typeName, std::string message, std::string traceback)
    : std::runtime_error(message.empty() ? typeName : typeName + ": " + message),
      m_typeName(std::move(typeName)),
      m_message(std::move(message)),
      m_traceback(std::move(traceback))
{}

namespace {

using Json = nlohmann::ordered_json;

// Imports search these folders in this order. start() hands the list to the interpreter only when
// it creates it; an interpreter that was already initialized keeps its own path.
const wchar_t *const kSearchPath[] = {
    L"/usr/lib/python3.11",
    L"/usr/lib/python3.11/lib-dynload",
    L"/usr/lib/python3/dist-packages",
};

// Nesting deeper than this in a value is taken for a cycle (json.dumps says the same).
constexpr int kMaxDepth = 500;

// start() moves NotStarted to Running or Failed, and finalizeAtExit() moves Running to Finalized.
// Nothing leads out of Failed or Finalized, so enter() refuses every call from then on.
enum class State { NotStarted, Running, Failed, Finalized };

State s_state = State::NotStarted;
// The thread that ran start(), set before anything there can fail. enter() compares each caller
// with it, and finalizeAtExit() tears the interpreter down on this thread only.
std::thread::id s_owner;
std::string s_startError;
std::once_flag s_startOnce;

// Dropping a reference may run Python destructors, so a PyRef has to die while the GIL is held. In
// a function that takes the GIL itself, declare the GilScope before any PyRef: locals are
// destroyed in reverse order.
struct Decref
{
    void operator()(PyObject *object) const { Py_XDECREF(object); }
};
using PyRef = std::unique_ptr<PyObject, Decref>;

// Holds the GIL for one call into the host.
class GilScope
{
public:
    // PyGILState_Ensure needs an initialized interpreter, so enter() has to come first. It nests:
    // a thread that already holds the GIL may take it again, and each scope gives back only what
    // it took.
    GilScope()
        : m_state(PyGILState_Ensure())
    {}
    ~GilScope() { PyGILState_Release(m_state); }
    GilScope(const GilScope &) = delete;
    GilScope &operator=(const GilScope &) = delete;

private:
    PyGILState_STATE m_state;
};

// The bytes belong to the str object and are copied out before it can go away. The explicit size
// keeps embedded NUL characters. A lone surrogate has no UTF-8 form and gives the placeholder,
// because this text goes into error reports, where a second exception would hide the first.
std::string utf8Of(PyObject *text)
{
    Py_ssize_t size = 0;
    const char *data = PyUnicode_AsUTF8AndSize(text, &size);
    if (!data) {
        PyErr_Clear();
        return "<text not encodable as UTF-8>";
    }
    return std::string(data, std::size_t(size));
}

// str() may run a __str__ written in Python, which can itself raise; that exception is dropped in
// favour of the placeholder.
std::string strOf(PyObject *object)
{
    PyRef text(PyObject_Str(object));
    if (!text) {
        PyErr_Clear();
        return "<unprintable object>";
    }
    return utf8Of(text.get());
}

// `type` must be a type object, since the fallback reads its tp_name directly. The fallback name
// may carry a module prefix that __name__ does not have.
std::string typeNameOf(PyObject *type)
{
    PyRef name(PyObject_GetAttrString(type, "__name__"));
    if (!name) {
        PyErr_Clear();
        return reinterpret_cast<PyTypeObject *>(type)->tp_name;
    }
    return strOf(name.get());
}

// Passes the exception alone to traceback.format_exception, which finds the frames through its
// __traceback__; fetchException() has to have attached them. If a step fails the result is empty,
// so the original error is still reported, only without its traceback.
std::string tracebackOf(PyObject *exception)
{
    PyRef module(PyImport_ImportModule("traceback"));
    PyRef lines(module ? PyObject_CallMethod(module.get(), "format_exception", "O", exception)
                       : nullptr);
    PyRef empty(PyUnicode_FromString(""));
    PyRef joined(lines ? PyUnicode_Join(empty.get(), lines.get()) : nullptr);
    if (!joined) {
        PyErr_Clear();
        return {};
    }
    return utf8Of(joined.get());
}

// Takes the pending Python exception (normalised, with its traceback attached).
PyRef fetchException()
{
    // PyErr_Fetch clears the pending exception and hands over three owned references. The type and
    // the traceback are released here, the value goes to the caller. With nothing pending the
    // value stays null, which errorFrom() and compileFailure() both check for.
    PyObject *type = nullptr;
    PyObject *value = nullptr;
    PyObject *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (traceback && value)
        PyException_SetTraceback(value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(traceback);
    return PyRef(value);
}

// Copies everything into C++ strings, so the PythonError holds no Python reference and can travel
// past the end of the GilScope. For int("x") the type name is "ValueError" and the message is the
// str() of that exception.
PythonError errorFrom(PyObject *exception)
{
    if (!exception)
        return PythonError("SystemError", "error return without exception set");
    return PythonError(typeNameOf(reinterpret_cast<PyObject *>(Py_TYPE(exception))),
                       strOf(exception), tracebackOf(exception));
}

[[noreturn]] void throwPending()
{
    const PyRef exception = fetchException();
    throw errorFrom(exception.get());
}

// Takes over a new reference, or turns null into a C++ throw of the pending exception. Never pass
// it a borrowed reference: the PyRef would release a count it does not own.
PyRef checked(PyObject *object)
{
    if (!object)
        throwPending();
    return PyRef(object);
}

PyRef decodeUtf8(const std::string &text)
{
    return checked(PyUnicode_DecodeUTF8(text.data(), Py_ssize_t(text.size()), "strict"));
}

// Builds a new Python object for each JSON value, recursing through arrays and objects. A throw
// part way releases what was built so far, since each level holds its container in a PyRef.
PyRef toPython(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null: return PyRef(Py_NewRef(Py_None));
    case Json::value_t::boolean: return PyRef(PyBool_FromLong(value.get<bool>()));
    case Json::value_t::number_integer:
        return checked(PyLong_FromLongLong(value.get<Json::number_integer_t>()));
    // The JSON library keeps unsigned integers as a type of their own, so values above
    // 9223372036854775807, up to 18446744073709551615, reach Python exactly.
    case Json::value_t::number_unsigned:
        return checked(PyLong_FromUnsignedLongLong(value.get<Json::number_unsigned_t>()));
    case Json::value_t::number_float: return checked(PyFloat_FromDouble(value.get<double>()));
    case Json::value_t::string: return decodeUtf8(value.get_ref<const std::string &>());
    case Json::value_t::array: {
        PyRef list = checked(PyList_New(Py_ssize_t(value.size())));
        Py_ssize_t index = 0;
        // PyList_SET_ITEM takes over the reference, hence release(); keeping it in a PyRef as well
        // would drop it twice.
        for (const Json &item : value)
            PyList_SET_ITEM(list.get(), index++, toPython(item).release());
        return list;
    }
    case Json::value_t::object: {
        PyRef dict = checked(PyDict_New());
        for (auto it = value.begin(); it != value.end(); ++it) {
            const PyRef key = decodeUtf8(it.key());
            const PyRef item = toPython(*it);
            // Unlike the list macro, PyDict_SetItem adds references of its own, so key and item
            // keep and release theirs. Insertion follows the JSON order, which the dict preserves.
            if (PyDict_SetItem(dict.get(), key.get(), item.get()) < 0)
                throwPending();
        }
        return dict;
    }
    case Json::value_t::binary:
    case Json::value_t::discarded: break;
    }
    throw PythonError("TypeError", "value cannot be passed to Python");
}

// Copies a Python value into JSON. `object` is borrowed and must stay alive for the call. An
// object reached by two paths is copied twice; only nesting depth is limited, so a list that
// contains itself recurses until depth 501 and then throws.
Json fromPython(PyObject *object, int depth = 0)
{
    if (depth > kMaxDepth)
        throw PythonError("ValueError", "Circular reference detected");
    if (object == Py_None)
        return nullptr;
    // Has to come before the int test: bool is a subclass of int, and True would otherwise come
    // out as 1.
    if (PyBool_Check(object))
        return object == Py_True;
    if (PyLong_Check(object)) {
        int overflow = 0;
        const long long value = PyLong_AsLongLongAndOverflow(object, &overflow);
        if (overflow == 0) {
            // -1 is both a legal value and the error return, so only a pending exception tells
            // them apart.
            if (value == -1 && PyErr_Occurred())
                throwPending();
            return value;
        }
        // Reached when the int does not fit a signed 64-bit value. 9223372036854775808 still fits
        // the unsigned type and is returned as such; anything above 18446744073709551615 or below
        // -9223372036854775808 throws with the type name "OverflowError".
        const unsigned long long big = PyLong_AsUnsignedLongLong(object);
        if (PyErr_Occurred())
            throwPending();
        return big;
    }
    if (PyFloat_Check(object))
        return PyFloat_AS_DOUBLE(object);
    if (PyUnicode_Check(object)) {
        Py_ssize_t size = 0;
        const char *data = PyUnicode_AsUTF8AndSize(object, &size);
        // Here a lone surrogate throws, unlike in utf8Of(): a result must not be altered silently.
        if (!data)
            throwPending();
        return std::string(data, std::size_t(size));
    }
    if (PyList_Check(object) || PyTuple_Check(object)) {
        // For a list or tuple this returns the same object with one more reference, which keeps
        // the items alive while they are read as borrowed pointers.
        const PyRef items = checked(PySequence_Fast(object, "not a sequence"));
        Json array = Json::array();
        const Py_ssize_t count = PySequence_Fast_GET_SIZE(items.get());
        for (Py_ssize_t k = 0; k < count; ++k)
            array.push_back(fromPython(PySequence_Fast_GET_ITEM(items.get(), k), depth + 1));
        return array;
    }
    if (PyDict_Check(object)) {
        Json result = Json::object();
        Py_ssize_t position = 0;
        PyObject *key = nullptr;
        PyObject *item = nullptr;
        while (PyDict_Next(object, &position, &key, &item)) {
            // Keys are not converted to text: {1: "a"} throws a TypeError saying "keys must be
            // str, not int".
            if (!PyUnicode_Check(key))
                throw PythonError("TypeError",
                                  "keys must be str, not "
                                      + typeNameOf(reinterpret_cast<PyObject *>(Py_TYPE(key))));
            result[fromPython(key).get<std::string>()] = fromPython(item, depth + 1);
        }
        return result;
    }
    throw PythonError("TypeError", "Object of type "
                                       + typeNameOf(reinterpret_cast<PyObject *>(Py_TYPE(object)))
                                       + " cannot be returned to the program");
}

// Gives 0, the "unknown" of CompileResult, when the attribute is missing, is None or another
// non-int, or does not fit a long. Any exception raised on the way is cleared so that none stays
// pending for the next Python call.
int intAttribute(PyObject *object, const char *name)
{
    PyRef value(PyObject_GetAttrString(object, name));
    if (!value || !PyLong_Check(value.get())) {
        PyErr_Clear();
        return 0;
    }
    const long number = PyLong_AsLong(value.get());
    if (PyErr_Occurred()) {
        PyErr_Clear();
        return 0;
    }
    return int(number);
}

// A missing attribute or one that is not a str, such as None, becomes the empty string, again with
// nothing left pending.
std::string textAttribute(PyObject *object, const char *name)
{
    PyRef value(PyObject_GetAttrString(object, name));
    if (!value || !PyUnicode_Check(value.get())) {
        PyErr_Clear();
        return {};
    }
    return utf8Of(value.get());
}

// Describes the failure as data instead of throwing it. The position fields are read for a
// SyntaxError or a subclass; any other failure, such as source bytes that are not valid UTF-8,
// keeps them at 0.
CompileResult compileFailure(PyObject *exception)
{
    CompileResult result;
    result.ok = false;
    if (!exception) {
        result.typeName = "SystemError";
        return result;
    }
    result.typeName = typeNameOf(reinterpret_cast<PyObject *>(Py_TYPE(exception)));
    if (PyErr_GivenExceptionMatches(exception, PyExc_SyntaxError)) {
        // Takes msg rather than str(), which would append the file name and line that the fields
        // below already carry.
        result.message = textAttribute(exception, "msg");
        result.line = intAttribute(exception, "lineno");
        result.offset = intAttribute(exception, "offset");
        result.endLine = intAttribute(exception, "end_lineno");
        result.endOffset = intAttribute(exception, "end_offset");
        result.text = textAttribute(exception, "text");
    } else {
        result.message = strOf(exception);
    }
    return result;
}

void finalizeAtExit()
{
    // exit() on another thread: the interpreter is left as it is rather than torn
    // down under a thread that never owned it.
    if (s_state != State::Running || std::this_thread::get_id() != s_owner)
        return;
    // Py_FinalizeEx needs the GIL, which start() gave up. There is no matching release, because
    // finalizing destroys the thread state it would act on.
    PyGILState_Ensure();
    Py_FinalizeEx();
    s_state = State::Finalized;
}

std::string statusText(const PyStatus &status)
{
    std::string text = status.err_msg ? status.err_msg : "cannot start the Python interpreter";
    if (status.func)
        text = std::string(status.func) + ": " + text;
    return text;
}

// Runs once, through enter(). A failure is stored in s_startError and s_state rather than thrown:
// an exception leaving std::call_once would leave the flag unset, and the next call would try to
// start again.
void start()
{
    s_owner = std::this_thread::get_id();
    if (Py_IsInitialized()) { // someone else embedded Python first: share it as it is
        s_state = State::Running;
        return;
    }

    // UTF-8 mode is fixed during pre-initialization, so this comes before the PyConfig_SetString
    // calls, which would otherwise pre-initialize Python with their own settings.
    PyPreConfig preConfig;
    PyPreConfig_InitIsolatedConfig(&preConfig);
    preConfig.utf8_mode = 1;
    PyStatus status = Py_PreInitialize(&preConfig);

    PyConfig config;
    PyConfig_InitIsolatedConfig(&config);
    config.site_import = 0;
    config.user_site_directory = 0;
    config.use_environment = 0;
    config.safe_path = 1;
    config.write_bytecode = 0;
    config.install_signal_handlers = 0;
    config.buffered_stdio = 0;
    config.pathconfig_warnings = 0;
    // Each step runs only while the status is good, so the first failure is the one that gets
    // reported.
    if (!PyStatus_Exception(status))
        status = PyConfig_SetString(&config, &config.program_name, L"/usr/bin/python3.11");
    if (!PyStatus_Exception(status))
        status = PyConfig_SetString(&config, &config.home, L"/usr");
    // Makes Python use the list below as it is instead of computing a search path.
    config.module_search_paths_set = 1;
    for (const wchar_t *path : kSearchPath) {
        if (!PyStatus_Exception(status))
            status = PyWideStringList_Append(&config.module_search_paths, path);
    }
    if (!PyStatus_Exception(status))
        status = Py_InitializeFromConfig(&config);
    // Releases the strings held by the config, after success and failure alike.
    PyConfig_Clear(&config);

    if (PyStatus_Exception(status)) {
        s_startError = statusText(status);
        s_state = State::Failed;
        return;
    }
    // This thread holds the GIL after initialization. Without giving it up, threads started by
    // Python code would stall whenever the program is outside a host call. The thread state stays
    // tied to this thread, and PyGILState_Ensure finds it again.
    PyEval_SaveThread(); // the GIL is taken per call from now on
    s_state = State::Running;
    // Registered on this path only: an interpreter that was found already running is not finalized
    // from here.
    std::atexit(finalizeAtExit);
}

// Starts the interpreter on first use and refuses foreign threads: once the
// application exists, any thread but its own; before that, any but the first user's.
void enter()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Checked before call_once, so that a foreign thread cannot start the interpreter and become
    // its owner.
    if (app && QThread::currentThread() != app->thread())
        throw std::logic_error("the Python host is used from the GUI thread only");
    std::call_once(s_startOnce, start);
    // Covers the time before the application exists. call_once has returned by now, so s_owner is
    // set and visible to this thread.
    if (std::this_thread::get_id() != s_owner)
        throw std::logic_error("the Python host is used from the GUI thread only");
    if (s_state == State::Failed)
        throw PythonError("RuntimeError", s_startError);
    if (s_state == State::Finalized)
        throw PythonError("RuntimeError", "the Python interpreter has been shut down");
}

// The dictionary is borrowed and stays alive through the __main__ module. run() and evaluate()
// share it, so a name set by one run() is seen by later calls.
PyObject *mainNamespace()
{
    PyObject *module = PyImport_AddModule("__main__"); // borrowed
    if (!module)
        throwPending();
    return PyModule_GetDict(module); // borrowed
}

// compile(source, filename, mode, dont_inherit=True) on a str, so that the text is read
// as UTF-8 whatever coding line it carries. Null with the exception pending on failure.
PyRef compileText(const std::string &source, const std::string &filename, const char *mode)
{
    PyObject *compileFunction = PyDict_GetItemString(PyEval_GetBuiltins(), "compile"); // borrowed
    PyRef text(PyUnicode_DecodeUTF8(source.data(), Py_ssize_t(source.size()), "strict"));
    PyRef name(PyUnicode_DecodeUTF8(filename.data(), Py_ssize_t(filename.size()), "strict"));
    if (!compileFunction || !text || !name)
        return nullptr;
    return PyRef(
        PyObject_CallFunction(compileFunction, "OOsii", text.get(), name.get(), mode, 0, 1));
}

// The same dictionary serves as globals and locals, so top-level definitions land in the module's
// namespace. Code compiled in "exec" mode yields None, which becomes JSON null; "eval" mode yields
// the value of the expression.
Json evaluateIn(const std::string &code, const char *mode, const std::string &filename,
                PyObject *globals)
{
    const PyRef compiled = checked(compileText(code, filename, mode).release());
    const PyRef result = checked(PyEval_EvalCode(compiled.get(), globals, globals));
    return fromPython(result.get());
}

} // namespace

void PyHost::ensureStarted()
{
    enter();
}

// A source that does not compile is reported in the result; only enter() throws here. The code
// object is dropped at once, so nothing of the source is executed.
CompileResult PyHost::compile(const std::string &source, const std::string &filename)
{
    enter();
    GilScope gil;
    if (compileText(source, filename, "exec"))
        return CompileResult();
    const PyRef exception = fetchException();
    return compileFailure(exception.get());
}

// For a dotted name PyImport_Import returns the innermost module, so "os.path" gives os.path and
// not os. A failed import, a missing attribute, an argument that cannot be converted and an
// exception from the function itself all end as PythonError.
nlohmann::ordered_json PyHost::call(const std::string &module, const std::string &function,
                                    const std::vector<nlohmann::ordered_json> &args)
{
    enter();
    GilScope gil;
    const PyRef moduleName = decodeUtf8(module);
    const PyRef moduleObject = checked(PyImport_Import(moduleName.get()));
    const PyRef callable = checked(PyObject_GetAttrString(moduleObject.get(), function.c_str()));
    PyRef arguments = checked(PyTuple_New(Py_ssize_t(args.size())));
    // The tuple takes over each reference, hence release().
    for (std::size_t k = 0; k < args.size(); ++k)
        PyTuple_SET_ITEM(arguments.get(), Py_ssize_t(k), toPython(args[k]).release());
    const PyRef result = checked(PyObject_Call(callable.get(), arguments.get(), nullptr));
    return fromPython(result.get());
}

void PyHost::run(const std::string &code)
{
    enter();
    GilScope gil;
    evaluateIn(code, "exec", "<kelva>", mainNamespace());
}

// The source runs in a fresh module that enters sys.modules only afterwards. If it raises, the new
// module is dropped and an earlier one of that name stays registered. While it runs, the source
// cannot import itself under the new name.
void PyHost::defineModule(const std::string &name, const std::string &source)
{
    enter();
    GilScope gil;
    const PyRef moduleName = decodeUtf8(name);
    const PyRef module = checked(PyModule_NewObject(moduleName.get()));
    PyObject *globals = PyModule_GetDict(module.get()); // borrowed
    if (PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins()) < 0)
        throwPending();
    // The name in angle brackets serves as the file name in tracebacks: a module "tools" shows as
    // "<tools>".
    evaluateIn(source, "exec", "<" + name + ">", globals);
    // sys.modules adds its own reference, which keeps the module alive after this function
    // returns. Code that already imported an older module of that name keeps the old object.
    if (PyDict_SetItem(PyImport_GetModuleDict(), moduleName.get(), module.get()) < 0)
        throwPending();
}

// Takes an expression only: "(1, 2)" returns [1, 2], while "x = 1" throws with the type name
// "SyntaxError".
nlohmann::ordered_json PyHost::evaluate(const std::string &expression)
{
    enter();
    GilScope gil;
    return evaluateIn(expression, "eval", "<kelva>", mainNamespace());
}

} // namespace kelva::core
