#include "core/ownenvironment.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

extern char **environ;

namespace kelva::core {

namespace {

// What each of Kelva's own variables was before Kelva set it.
std::map<std::string, std::optional<std::string>> &startValues()
{
    static std::map<std::string, std::optional<std::string>> values;
    return values;
}

} // namespace

void setOwnVariable(const char *name, const QByteArray &value)
{
    auto &values = startValues();
    if (values.find(name) == values.end()) {
        const char *was = std::getenv(name);
        values.emplace(name, was ? std::optional<std::string>(was) : std::nullopt);
    }
    ::setenv(name, value.constData(), 1);
}

std::vector<std::string> learnerEnvironment()
{
    const auto &values = startValues();
    std::vector<std::string> env;
    for (char **entry = environ; entry && *entry; ++entry) {
        const char *eq = std::strchr(*entry, '=');
        const std::string name = eq ? std::string(*entry, std::size_t(eq - *entry)) : std::string(*entry);
        if (values.find(name) == values.end())
            env.emplace_back(*entry);
    }
    for (const auto &[name, value] : values)
        if (value)
            env.push_back(name + '=' + *value);
    return env;
}

} // namespace kelva::core
