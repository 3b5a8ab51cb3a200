#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace kelva::core {

// Writes JSON exactly as Python's json.dumps lays it out, so that files shared with
// the Python world (and with older copies of our own files) keep their bytes:
// members in insertion order, Python's escapes and float repr, Python's separators.
//
// Strings must be valid UTF-8; anything else raises JsonWriteError instead of
// writing a file that cannot be read back. Binary and discarded values raise it too.
// Plain functions without state: safe on any thread.

class JsonWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct JsonDumpOptions
{
    // True: everything outside printable ASCII becomes a lower-case \uXXXX escape
    // (a character above U+FFFF as its UTF-16 surrogate pair). False: non-ASCII as UTF-8.
    bool ensureAscii = true;
    // No value: everything on one line. A number: a line break before each item and
    // before each closing bracket, items indented by that many blanks per level.
    std::optional<int> indent;
    // No value: Python's default, ", " (one line) or "," (indented) between items,
    // and ": " between a key and its value.
    std::optional<std::string> itemSeparator;
    std::optional<std::string> keySeparator;
};

// json.dumps(value, ...) with the given options.
std::string dumpJson(const nlohmann::ordered_json &value, const JsonDumpOptions &options = {});

// json.dumps(value): one line, printable ASCII only. The form of the recent-files store.
std::string dumpJsonAscii(const nlohmann::ordered_json &value);

// json.dumps(value, indent=4, ensure_ascii=False): the form of one usage-log record.
std::string dumpJsonIndented(const nlohmann::ordered_json &value);

// repr(float): the shortest text that reads back as the same double ("1.0", "1e-05",
// "1e+16", "inf", "-inf", "nan").
std::string pythonFloatRepr(double value);

} // namespace kelva::core
