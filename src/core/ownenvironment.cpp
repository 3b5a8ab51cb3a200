#include "core/ownenvironment.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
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

// Where `name` stands in an environment list of "NAME=value" entries, or -1.
int indexIn(const std::vector<std::string> &env, const std::string &name)
{
    for (std::size_t i = 0; i < env.size(); ++i)
        if (env[i].size() > name.size() && env[i].compare(0, name.size(), name) == 0
            && env[i][name.size()] == '=')
            return int(i);
    return -1;
}

std::string valueOf(const std::vector<std::string> &env, const std::string &name)
{
    const int i = indexIn(env, name);
    return i < 0 ? std::string() : env[std::size_t(i)].substr(name.size() + 1);
}

// The locale an environment names for one category: LC_ALL over the category's own
// variable over LANG, as the C library reads them.
std::string localeFor(const std::vector<std::string> &env, const char *category)
{
    for (const std::string &name :
         {std::string("LC_ALL"), std::string(category), std::string("LANG")}) {
        std::string value = valueOf(env, name);
        if (!value.empty())
            return value;
    }
    return "C";
}

// Whether a program that takes the whole locale from an environment (the terminal does)
// gets it, with a UTF-8 character type. Taking it fails whole when any one category
// names a locale this machine does not have.
bool namesUtf8(const std::vector<std::string> &env)
{
    static const std::pair<const char *, int> categories[] = {
        {"LC_CTYPE", LC_CTYPE_MASK},
        {"LC_NUMERIC", LC_NUMERIC_MASK},
        {"LC_TIME", LC_TIME_MASK},
        {"LC_COLLATE", LC_COLLATE_MASK},
        {"LC_MONETARY", LC_MONETARY_MASK},
        {"LC_MESSAGES", LC_MESSAGES_MASK},
        {"LC_PAPER", LC_PAPER_MASK},
        {"LC_NAME", LC_NAME_MASK},
        {"LC_ADDRESS", LC_ADDRESS_MASK},
        {"LC_TELEPHONE", LC_TELEPHONE_MASK},
        {"LC_MEASUREMENT", LC_MEASUREMENT_MASK},
        {"LC_IDENTIFICATION", LC_IDENTIFICATION_MASK}};
    for (const auto &[category, mask] : categories) {
        locale_t locale = ::newlocale(mask, localeFor(env, category).c_str(), locale_t(0));
        if (!locale)
            return false;
        const bool good =
            mask != LC_CTYPE_MASK || std::strcmp(::nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
        ::freelocale(locale);
        if (!good)
            return false;
    }
    return true;
}

void setIn(std::vector<std::string> &env, const std::string &name, const std::string &value)
{
    const int i = indexIn(env, name);
    if (i < 0)
        env.push_back(name + '=' + value);
    else
        env[std::size_t(i)] = name + '=' + value;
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
        const std::string name =
            eq ? std::string(*entry, std::size_t(eq - *entry)) : std::string(*entry);
        if (values.find(name) == values.end())
            env.emplace_back(*entry);
    }
    for (const auto &[name, value] : values)
        if (value)
            env.push_back(name + '=' + *value);
    // The terminal shows UTF-8 and Python writes in the locale's encoding: where the locale
    // asked for is missing on this machine (a "tr_TR.UTF-8" never generated) or is not a
    // UTF-8 one, the terminal falls back to plain C and the learner's prompts and answers
    // come out as mojibake. The programs get C.UTF-8 then, which every machine has.
    if (!namesUtf8(env))
        setIn(env, "LC_ALL", "C.UTF-8");
    return env;
}

} // namespace kelva::core
