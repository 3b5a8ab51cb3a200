#include "checks/hostedpython.h"

#include "core/pyhost.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace kelva::checks::hosted {

namespace {

using Json = nlohmann::ordered_json;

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
Outcome<T> call(const char *function, const QString &argument, Read read)
{
    try {
        static bool loaded = false;
        if (!loaded) {
            core::PyHost::defineModule(kModule, kSource);
            loaded = true;
        }
        return read(core::PyHost::call(kModule, function, {Json(argument.toStdString())}));
    } catch (const core::PythonError &error) {
        return failure(FailureKind::Python, QString::fromStdString(error.what()));
    } catch (const std::exception &error) {
        return failure(FailureKind::Python, QString::fromUtf8(error.what()));
    }
}

QString text(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

} // namespace

Outcome<QStringList> tokenize(const QString &line)
{
    return call<QStringList>("tokenize_line", line, [](const Json &result) -> Outcome<QStringList> {
        if (!result.at("ok").get<bool>())
            return failure(FailureKind::Tokenize, text(result.at("error")));
        QStringList tokens;
        for (const Json &token : result.at("tokens"))
            tokens.append(text(token));
        return tokens;
    });
}

Outcome<QString> unidecode(const QString &value)
{
    return call<QString>("unidecode", value,
                         [](const Json &result) -> Outcome<QString> { return text(result); });
}

Outcome<QString> styleReport(const QString &path)
{
    return call<QString>("style_report", path,
                         [](const Json &result) -> Outcome<QString> { return text(result); });
}

Outcome<DeadCodeScan> scanDeadCode(const QString &source)
{
    return call<DeadCodeScan>("dead_code", source, [](const Json &result) -> Outcome<DeadCodeScan> {
        DeadCodeScan scan;
        for (const Json &item : result.at("items")) {
            scan.items.push_back(DeadCodeItem{text(item.at("type")), text(item.at("name")),
                                              item.at("line").get<int>(),
                                              item.at("confidence").get<int>(),
                                              text(item.at("message"))});
        }
        scan.report = text(result.at("report"));
        const Json &error = result.at("syntaxError");
        if (error.is_object())
            scan.syntaxError =
                std::make_pair(error.at("line").get<int>(), text(error.at("message")));
        return scan;
    });
}

} // namespace kelva::checks::hosted
