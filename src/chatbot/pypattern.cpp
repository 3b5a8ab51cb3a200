#include "chatbot/pattern.h"

#include "chatbot/knowledgebase.h"

#ifdef KELVA_CHATBOT_PYTHON_RE
#include "core/pyhost.h"
#endif


namespace kelva::chatbot {

namespace {

#ifdef KELVA_CHATBOT_PYTHON_RE

using kelva::core::PyHost;
using kelva::core::PythonError;

// Compiled patterns stay in the interpreter; C++ holds their numbers.
const char kHelpers[] = R"(
import re as _kelva_re
_kelva_chat_patterns = []
def _kelva_chat_compile(pattern):
    try:
        _kelva_chat_patterns.append(_kelva_re.compile(pattern, _kelva_re.IGNORECASE))
    except (_kelva_re.error, OverflowError, RecursionError, ValueError) as e:
        return [False, str(e)]
    return [True, len(_kelva_chat_patterns) - 1]
def _kelva_chat_match(index, text):
    m = _kelva_chat_patterns[index].match(text)
    if m is None:
        return None
    return [m.group(0)] + list(m.groups())
)";

QString fromJson(const nlohmann::ordered_json &v)
{
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}

class PyPattern : public Pattern
{
public:
    explicit PyPattern(long long index) : m_index(index) {}

    std::optional<QStringList> matchStart(const QString &text) const override
    {
        const auto result = PyHost::call("__main__", "_kelva_chat_match", {m_index, text.toStdString()});
        if (result.is_null())
            return std::nullopt;
        QStringList groups;
        for (const auto &g : result)
            groups << fromJson(g);
        return groups;
    }

private:
    long long m_index;
};

class PyPatternCompiler : public PatternCompiler
{
public:
    std::unique_ptr<Pattern> compile(const QString &pattern, QString *error) const override
    {
        const auto result = PyHost::call("__main__", "_kelva_chat_compile", {pattern.toStdString()});
        if (!result.at(0).get<bool>()) {
            if (error)
                *error = fromJson(result.at(1));
            return nullptr;
        }
        return std::make_unique<PyPattern>(result.at(1).get<long long>());
    }
};

std::shared_ptr<const PatternCompiler> defaultCompiler()
{
    try {
        PyHost::ensureStarted();
        PyHost::run(kHelpers);
        return std::make_shared<PyPatternCompiler>();
    } catch (const std::exception &e) {
        printLine(QStringLiteral("Error: %1").arg(QString::fromStdString(e.what())));
        return qtPatternCompiler();
    }
}

#else

std::shared_ptr<const PatternCompiler> defaultCompiler()
{
    return qtPatternCompiler();
}

#endif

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
    return *current();
}

void setPatternCompiler(std::shared_ptr<const PatternCompiler> compiler)
{
    current() = std::move(compiler);
}

} // namespace kelva::chatbot
