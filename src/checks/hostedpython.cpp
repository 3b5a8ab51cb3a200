/*
 * Runs small Python helpers in the embedded interpreter and turns their JSON answers into typed
 * results. Each public function names one helper from the Python text, passes its arguments as
 * JSON values and supplies a lambda that reads the answer; callWith defines the module when
 * needed, makes the call and hands the answer to that lambda. Failures a helper expects travel
 * back as ordinary data, such as an ok flag or a syntax object, while other exceptions are caught
 * in callWith and become a Failure. The helpers keep no state of their own between calls.
 */
#include "checks/hostedpython.h"

#include "core/pyhost.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace kelva::checks::hosted {

namespace {

using Json = nlohmann::ordered_json;

// Both defineModule and call use this name. Helpers are looked up in it by function name at run
// time, so renaming one in the Python text without its C++ wrapper shows up as a Failure, not as a
// build error.
const char kModule[] = "_kelva_checks";

// Every helper returns a JSON-able value and catches the failures it expects, so the
// C++ side sees a typed answer rather than an exception.
const char kSource[] = R"PY(
import ast as _ast
import contextlib as _contextlib
import io as _io

def tokenize_line(line):
    import tokenize
    try:
        reader = _io.BytesIO(line.encode("utf-8")).readline
        return {"ok": True, "tokens": [t.string for t in tokenize.tokenize(reader)]}
    except (tokenize.TokenError, SyntaxError) as error:
        return {"ok": False, "error": "%s: %s" % (type(error).__name__, error)}

def unidecode(text):
    from unidecode import unidecode
    return unidecode(text)

def style_report(path):
    import pycodestyle
    pycodestyle.USER_CONFIG = None
    buffer = _io.StringIO()
    with _contextlib.redirect_stdout(buffer):
        pycodestyle.Checker(path).check_all()
    return buffer.getvalue()

# What the fix gate needs to know about one line of a program: the first syntax
# error of the whole program, and for a program that compiles the names, module
# attributes and modules used on that line that do not exist.
_GATE_MODULES = {"math", "random", "time", "string", "statistics", "datetime", "json",
                 "os", "sys", "calendar", "itertools", "collections", "fractions",
                 "decimal", "copy", "re"}

_GATE_MAKERS = {"input": str, "str": str, "list": list, "dict": dict, "set": set, "int": int,
                "float": float, "tuple": tuple, "sorted": list, "len": int, "round": int}

def _gate_type_of(node, types):
    """The built-in type a value surely has, or None when it cannot be told."""
    if isinstance(node, _ast.Constant):
        return type(node.value)
    if isinstance(node, (_ast.List, _ast.ListComp)):
        return list
    if isinstance(node, (_ast.Dict, _ast.DictComp)):
        return dict
    if isinstance(node, (_ast.Set, _ast.SetComp)):
        return set
    if isinstance(node, _ast.Tuple):
        return tuple
    if isinstance(node, _ast.JoinedStr):
        return str
    if isinstance(node, _ast.Name):
        return types.get(node.id)
    if isinstance(node, _ast.Call):
        if isinstance(node.func, _ast.Name) and node.func.id in _GATE_MAKERS and node.func.id not in types:
            return _GATE_MAKERS[node.func.id]
        if isinstance(node.func, _ast.Attribute):
            owner = _gate_type_of(node.func.value, types)
            # A text's own methods that give a text back.
            if owner is str and node.func.attr in ("lower", "upper", "strip", "title", "replace",
                                                   "capitalize", "lstrip", "rstrip", "format"):
                return str
    return None

def _gate_types(tree):
    """Names every assignment of which gives one and the same built-in type."""
    seen = {}
    for node in _ast.walk(tree):
        targets = []
        if isinstance(node, _ast.Assign):
            targets = [(t, node.value) for t in node.targets]
        elif isinstance(node, (_ast.AugAssign, _ast.AnnAssign)):
            targets = [(node.target, None)]
        elif isinstance(node, (_ast.For, _ast.comprehension)):
            targets = [(node.target, None)]
        elif isinstance(node, _ast.withitem) and node.optional_vars is not None:
            targets = [(node.optional_vars, None)]
        elif isinstance(node, (_ast.FunctionDef, _ast.AsyncFunctionDef, _ast.ClassDef)):
            seen[node.name] = None
        elif isinstance(node, (_ast.Import, _ast.ImportFrom)):
            for name in node.names:
                seen[name.asname or name.name.split(".")[0]] = None
        for target, value in targets:
            # "isim = isim.upper()" keeps what isim is, whatever the method.
            if (isinstance(target, _ast.Name) and isinstance(value, _ast.Call)
                    and isinstance(value.func, _ast.Attribute)
                    and isinstance(value.func.value, _ast.Name) and value.func.value.id == target.id):
                continue
            if isinstance(target, _ast.Name):
                kind = _gate_type_of(value, {}) if value is not None else None
                seen[target.id] = kind if seen.get(target.id, kind) is kind else None
            else:
                for sub in _ast.walk(target):
                    if isinstance(sub, _ast.Name):
                        seen[sub.id] = None
    for node in _ast.walk(tree):
        if isinstance(node, (_ast.arg,)):
            seen[node.arg] = None
        elif isinstance(node, _ast.NamedExpr):
            seen[node.target.id] = None
    return {name: kind for name, kind in seen.items() if kind is not None}

def _gate_bindings(tree):
    names, attrs, imports, star = {}, set(), {}, False
    def bind(name, line):
        names.setdefault(name, set()).add(line)
    for node in _ast.walk(tree):
        line = getattr(node, "lineno", 0)
        if isinstance(node, _ast.Name) and not isinstance(node.ctx, _ast.Load):
            bind(node.id, line)
        elif isinstance(node, (_ast.FunctionDef, _ast.AsyncFunctionDef, _ast.ClassDef)):
            bind(node.name, line)
            if isinstance(node, _ast.FunctionDef):
                attrs.add(node.name)
        elif isinstance(node, _ast.arg):
            bind(node.arg, line)
        elif isinstance(node, _ast.Import):
            for alias in node.names:
                bind(alias.asname or alias.name.split(".")[0], line)
                imports[alias.asname or alias.name] = alias.name
        elif isinstance(node, _ast.ImportFrom):
            for alias in node.names:
                if alias.name == "*":
                    star = True
                else:
                    bind(alias.asname or alias.name, line)
        elif isinstance(node, (_ast.Global, _ast.Nonlocal)):
            for name in node.names:
                bind(name, line)
        elif isinstance(node, _ast.ExceptHandler) and node.name:
            bind(node.name, line)
        elif isinstance(node, (_ast.MatchAs, _ast.MatchStar)) and node.name:
            bind(node.name, line)
        elif isinstance(node, _ast.Attribute) and not isinstance(node.ctx, _ast.Load):
            attrs.add(node.attr)
    return names, attrs, imports, star

def gate_probe(source, line):
    import builtins
    import importlib
    import importlib.util
    result = {"syntax": None, "undefined": [], "attributes": [], "modules": [],
              "star": False, "bound": [], "boundAttributes": []}
    import warnings
    try:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            compile(source, "<program>", "exec", dont_inherit=True)
            tree = _ast.parse(source)
    except SyntaxError as error:
        result["syntax"] = {"line": error.lineno or 0, "type": type(error).__name__,
                            "message": error.msg or ""}
        return result
    except (ValueError, TypeError) as error:
        result["syntax"] = {"line": 0, "type": type(error).__name__, "message": str(error)}
        return result
    names, attrs, imports, star = _gate_bindings(tree)
    result["star"] = star
    result["bound"] = sorted(n for n, lines in names.items() if lines - {line})
    result["boundAttributes"] = sorted(attrs)
    known = set(dir(builtins))
    types = _gate_types(tree)
    for node in _ast.walk(tree):
        if getattr(node, "lineno", 0) != line:
            continue
        if isinstance(node, _ast.Name) and isinstance(node.ctx, _ast.Load):
            if node.id not in names and node.id not in known and node.id not in result["undefined"]:
                result["undefined"].append(node.id)
        elif (isinstance(node, _ast.Attribute) and isinstance(node.value, _ast.Name)
              and imports.get(node.value.id) in _GATE_MODULES):
            try:
                module = importlib.import_module(imports[node.value.id])
            except Exception:
                continue
            if not hasattr(module, node.attr):
                result["attributes"].append(node.attr)
        elif isinstance(node, _ast.Attribute) and isinstance(node.ctx, _ast.Load):
            kind = _gate_type_of(node.value, types)
            if kind is not None and not hasattr(kind, node.attr):
                result["attributes"].append(node.attr)
        elif isinstance(node, (_ast.Import, _ast.ImportFrom)):
            modules = ([a.name for a in node.names] if isinstance(node, _ast.Import)
                       else [node.module] if node.level == 0 and node.module else [])
            for name in modules:
                top = name.split(".")[0]
                try:
                    found = importlib.util.find_spec(top) is not None
                except (ImportError, ValueError):
                    found = False
                if not found:
                    result["modules"].append(top)
    return result

def gate_words(_unused):
    import builtins
    import importlib
    import keyword
    attributes = set()
    for kind in (str, list, dict, set, tuple, int, float, bool, bytes, range):
        attributes.update(n for n in dir(kind) if not n.startswith("__"))
    for name in sorted(_GATE_MODULES | {"turtle"}):
        try:
            attributes.update(n for n in dir(importlib.import_module(name)) if not n.startswith("_"))
        except Exception:
            pass
    attributes.update(["read", "readline", "readlines", "write", "writelines", "close",
                       "seek", "tell", "flush"])
    return {"keywords": keyword.kwlist + keyword.softkwlist,
            "builtins": sorted(n for n in dir(builtins) if not n.startswith("_")),
            "attributes": sorted(attributes)}

def dead_code(source):
    import vulture
    try:
        _ast.parse(source, type_comments=True)
    except SyntaxError as error:
        return {"items": [], "report": "",
                "syntaxError": {"line": error.lineno or 0, "message": error.msg}}
    except ValueError as error:
        return {"items": [], "report": "", "syntaxError": {"line": 0, "message": str(error)}}
    scanner = vulture.Vulture()
    errors = _io.StringIO()
    with _contextlib.redirect_stderr(errors):
        scanner.scan(source)
    if scanner.found_dead_code_or_error:
        return {"items": [], "report": "",
                "syntaxError": {"line": 0, "message": errors.getvalue().strip()}}
    buffer = _io.StringIO()
    with _contextlib.redirect_stdout(buffer):
        scanner.report()
    items = [{"type": item.typ, "name": str(item.name), "line": item.first_lineno,
              "confidence": item.confidence, "message": item.message}
             for item in scanner.get_unused_code()]
    return {"items": items, "report": buffer.getvalue(), "syntaxError": None}
)PY";

// Calls one helper and reads its answer with `read`; a Python failure or an answer of
// an unexpected shape becomes a Failure.
template <typename T, typename Read>
Outcome<T> callWith(const char *function, const std::vector<Json> &arguments, Read read)
{
    // Defining the module is inside the try as well, so Python text that does not load is reported
    // like a failed call.
    try {
        // A static in a template belongs to one instantiation. Each pair of result type and reader
        // therefore defines the module on its own first call, and the Python text must stand being
        // defined again.
        static bool loaded = false;
        if (!loaded) {
            core::PyHost::defineModule(kModule, kSource);
            // Set only after defineModule has returned: if it throws, the flag stays false and the
            // next call tries again.
            loaded = true;
        }
        return read(core::PyHost::call(kModule, function, arguments));
    } catch (const core::PythonError &error) {
        return failure(FailureKind::Python, QString::fromStdString(error.what()));
    } catch (const std::exception &error) {
        // A reader that meets a missing key or a wrong type ends up here, because at() and get()
        // of the JSON library throw exceptions derived from std::exception.
        return failure(FailureKind::Python, QString::fromUtf8(error.what()));
    }
}

// The form for helpers that take a single text. The text crosses as UTF-8, which is what
// toStdString produces and what the JSON library expects.
template <typename T, typename Read>
Outcome<T> call(const char *function, const QString &argument, Read read)
{
    return callWith<T>(function, {Json(argument.toStdString())}, read);
}

// Items that are not strings are dropped, and a value that is no array gives an empty list: ["a",
// 3, "b"] is read as a and b, with no failure raised.
QStringList texts(const Json &list)
{
    QStringList out;
    if (list.is_array())
        for (const Json &item : list)
            if (item.is_string())
                out.append(QString::fromStdString(item.get<std::string>()));
    return out;
}

// Anything but a string, null included, becomes a null QString. This lets dead_code pass on an
// exception's message as it is, even when Python has none.
QString text(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

} // namespace

Outcome<QStringList> tokenize(const QString &line)
{
    return call<QStringList>("tokenize_line", line, [](const Json &result) -> Outcome<QStringList> {
        // The helper catches TokenError and SyntaxError itself and answers with ok set to false,
        // so an unfinished line such as "print(" gives the kind Tokenize. The kind Python is left
        // for failures the helper does not expect. The error key exists only in the false answer
        // and tokens only in the true one, so the flag has to be read first.
        if (!result.at("ok").get<bool>())
            return failure(FailureKind::Tokenize, text(result.at("error")));
        QStringList tokens;
        // Tokens with an empty text, such as the end marker, are kept, so the list has one entry
        // for each token Python yields.
        for (const Json &token : result.at("tokens"))
            tokens.append(text(token));
        return tokens;
    });
}

// The Python helper has the same name as the library function it calls. Its local import hides the
// helper's own name inside the body, so the call reaches the library instead of recursing. For
// example, "çay" comes back as "cay".
Outcome<QString> unidecode(const QString &value)
{
    return call<QString>("unidecode", value,
                         [](const Json &result) -> Outcome<QString> { return text(result); });
}

// pycodestyle reads the file at `path` from disk, so the text to be checked must have been written
// there before the call. Its report goes to standard output, which the helper redirects into a
// buffer while the check runs; a file with no findings gives an empty text.
Outcome<QString> styleReport(const QString &path)
{
    return call<QString>("style_report", path,
                         [](const Json &result) -> Outcome<QString> { return text(result); });
}

// The helper parses the source itself before vulture scans it. If either of them refuses the
// source, the items and the report are empty and syntaxError is set, yet the Outcome still counts
// as a success. A caller must look at syntaxError before it reads an empty list as "no dead code".
Outcome<DeadCodeScan> scanDeadCode(const QString &source)
{
    return call<DeadCodeScan>("dead_code", source, [](const Json &result) -> Outcome<DeadCodeScan> {
        DeadCodeScan scan;
        for (const Json &item : result.at("items")) {
            scan.items.push_back(DeadCodeItem{
                text(item.at("type")), text(item.at("name")), item.at("line").get<int>(),
                item.at("confidence").get<int>(), text(item.at("message"))});
        }
        scan.report = text(result.at("report"));
        // Null when the source could be scanned. The line is passed on as Python counts it, from 1
        // with 0 for unknown, unlike in probeLine, which shifts it by one.
        const Json &error = result.at("syntaxError");
        if (error.is_object())
            scan.syntaxError =
                std::make_pair(error.at("line").get<int>(), text(error.at("message")));
        return scan;
    });
}

// The helper first gathers the names bound anywhere in the program, without regard to scope or
// order, and then checks the nodes that start on `line` against them. A name read before its
// assignment, or bound only inside another function, is thus not undefined: in a program that is
// just "x = x + 1", x counts as bound. In a statement spread over several lines, each name is
// judged on the line where it stands.
Outcome<LineProbe> probeLine(const QString &source, int line)
{
    return callWith<LineProbe>("gate_probe", {Json(source.toStdString()), Json(line)},
                               [](const Json &result) -> Outcome<LineProbe> {
                                   LineProbe probe;
                                   // Null for a program that compiles. After a syntax error the
                                   // reads below still find their keys, because the helper fills
                                   // its answer with empty lists before it compiles anything.
                                   const Json &error = result.at("syntax");
                                   if (error.is_object()) {
                                       core::Finding syntax;
                                       syntax.source = core::FindingSource::Syntax;
                                       syntax.range.start.line = error.at("line").get<int>() - 1;
                                       syntax.range.end.line = syntax.range.start.line;
                                       syntax.rule = text(error.at("type"));
                                       syntax.message = text(error.at("message"));
                                       probe.syntax = std::move(syntax);
                                   }
                                   // An undefined name is listed once however often the line reads
                                   // it, while the two lists that follow may hold the same entry
                                   // more than once.
                                   probe.undefined = texts(result.at("undefined"));
                                   // Besides names missing from an imported module, this holds
                                   // attributes that a built-in type lacks. A variable has a known
                                   // type only while its assignments agree: after "x = []", x.push
                                   // is reported, but if the program also has "x = ''" the type is
                                   // dropped and nothing is reported. Loop variables and
                                   // parameters have no known type. An assignment like "s =
                                   // s.upper()" is passed over and leaves the type as it was.
                                   probe.attributes = texts(result.at("attributes"));
                                   // Only the part before the first dot is looked up, so a wrong
                                   // submodule of an existing package is not listed. Relative
                                   // imports are skipped.
                                   probe.modules = texts(result.at("modules"));
                                   // The undefined list is filled without regard to star imports.
                                   // This flag is what tells a caller that those names may still
                                   // come from one.
                                   probe.starImport = result.at("star").get<bool>();
                                   probe.bound = texts(result.at("bound"));
                                   // Includes the name of each plain def, also outside a class,
                                   // because the helper does not tell functions from methods.
                                   probe.boundAttributes = texts(result.at("boundAttributes"));
                                   return probe;
                               });
}

// The helper ignores its argument; a text is passed only because call sends one. Its first run
// imports the modules whose attributes it lists.
Outcome<PythonNames> pythonNames()
{
    return call<PythonNames>(
        "gate_words", QString(), [](const Json &result) -> Outcome<PythonNames> {
            // Hard keywords come before soft ones, while the other two lists are sorted. A module
            // that cannot be imported is skipped in silence, so the attributes may be fewer
            // without a Failure.
            return PythonNames{texts(result.at("keywords")), texts(result.at("builtins")),
                               texts(result.at("attributes"))};
        });
}

} // namespace kelva::checks::hosted
