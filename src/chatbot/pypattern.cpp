#include "chatbot/pattern.h"

#include "core/pyhost.h"

namespace kelva::chatbot {

namespace {

using kelva::core::PyHost;

const char kModule[] = "kelva_chat_patterns";

// Compiled patterns stay in the interpreter; C++ holds their numbers.
const char kModuleSource[] = R"(
import re

_patterns = []

def compile_pattern(pattern):
    try:
        _patterns.append(re.compile(pattern, re.IGNORECASE))
    except (re.error, OverflowError, RecursionError, ValueError) as e:
        return [False, str(e)]
    return [True, len(_patterns) - 1]

def match_start(index, text):
    m = _patterns[index].match(text)
    if m is None:
        return None
    return [m.group(0)] + list(m.groups())
)";

// Python's None for a group that took no part is not a string and so becomes the null QString that
// matchStart promises.
QString fromJson(const nlohmann::ordered_json &v)
{
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}

class PyPattern : public Pattern
{
public:
    explicit PyPattern(long long index)
        : m_index(index)
    {}

    std::optional<QStringList> matchStart(const QString &text) const override
    {
        const auto result = PyHost::call(kModule, "match_start", {m_index, text.toStdString()});
        // A match has at least group 0, so a null result can only mean no match, even for patterns
        // that match empty text.
        if (result.is_null())
            return std::nullopt;
        QStringList groups;
        for (const auto &g : result)
            groups << fromJson(g);
        return groups;
    }

private:
    // Stays valid because the Python list only grows; destroying a PyPattern leaves its entry
    // there.
    long long m_index;
};

class PyPatternCompiler : public PatternCompiler
{
public:
    std::unique_ptr<Pattern> compile(const QString &pattern, QString *error) const override
    {
        const auto result = PyHost::call(kModule, "compile_pattern", {pattern.toStdString()});
        // The answer is a pair: true with the index, or false with the error text.
        if (!result.at(0).get<bool>()) {
            if (error)
                *error = fromJson(result.at(1));
            return nullptr;
        }
        return std::make_unique<PyPattern>(result.at(1).get<long long>());
    }
};

// Why the interpreter's `re` could not serve, once Qt's engine stands in.
std::optional<QString> &fallbackReason()
{
    static std::optional<QString> reason;
    return reason;
}

// The interpreter's `re` when the interpreter starts, otherwise Qt's engine; decided once.
std::shared_ptr<const PatternCompiler> makeDefaultCompiler()
{
    try {
        PyHost::defineModule(kModule, kModuleSource);
        return std::make_shared<PyPatternCompiler>();
    } catch (const std::exception &e) {
        fallbackReason() = QString::fromStdString(e.what());
        return qtPatternCompiler();
    }
}

std::shared_ptr<const PatternCompiler> defaultCompiler()
{
    // Initialised once, so a failed start is not tried again, and restoring the default brings
    // back the same compiler.
    static const std::shared_ptr<const PatternCompiler> compiler = makeDefaultCompiler();
    return compiler;
}

std::shared_ptr<const PatternCompiler> &current()
{
    static std::shared_ptr<const PatternCompiler> compiler;
    return compiler;
}

} // namespace

const PatternCompiler &patternCompiler()
{
    if (!current())
        current() = defaultCompiler();
    // The reference lasts only while current() holds this compiler; do not keep it across a
    // setPatternCompiler call.
    return *current();
}

void setPatternCompiler(std::shared_ptr<const PatternCompiler> compiler)
{
    current() = std::move(compiler);
}

std::optional<QString> patternCompilerFallback()
{
    // Stays empty until patternCompiler() has first needed the default, so ask only after that.
    return fallbackReason();
}

} // namespace kelva::chatbot
