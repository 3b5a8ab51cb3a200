/*
 * Turns an ordered_json tree into text by recursion. dumpJson hands Writer an empty string, and
 * scalars, separators and brackets are appended to it in document order, containers calling back
 * into write one level deeper. Keys and string values share one path, which decodes each UTF-8
 * sequence before copying or escaping it, so a bad byte ends the dump with an exception and the
 * partial text is dropped. Finite floats are laid out by pythonFloatRepr; NaN and the infinities
 * are spelled separately.
 */
#include "core/jsonwriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kelva::core {

namespace {

using Json = nlohmann::ordered_json;

// Takes one UTF-16 unit, at most 0xFFFF: the six characters and the closing null then fit the
// buffer.
void appendUnicodeEscape(std::string &out, unsigned unit)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\u%04x", unit);
    out += buf;
}

// Decodes one UTF-8 sequence starting at text[i]; advances i past it. Rejects overlong
// forms, surrogates and values beyond U+10FFFF.
char32_t decodeUtf8(const std::string &text, std::size_t &i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        // A continuation byte without a lead (0x80 to 0xBF) ends up here, as does 0xF8 and above.
        throw JsonWriteError("invalid UTF-8 byte in a JSON string");
    }
    // Must come before the loop, which reads the following bytes without a bounds check of its
    // own.
    if (i + length > text.size())
        throw JsonWriteError("truncated UTF-8 sequence in a JSON string");
    for (int k = 1; k < length; ++k) {
        const unsigned next = byte(i + k);
        if ((next & 0xC0) != 0x80)
            throw JsonWriteError("invalid UTF-8 sequence in a JSON string");
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        throw JsonWriteError("invalid UTF-8 sequence in a JSON string");
    i += length;
    return cp;
}

void appendString(std::string &out, const std::string &text, bool ensureAscii)
{
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // decodeUtf8 moves i on, so the start is kept for copying the original bytes.
        const std::size_t start = i;
        const char32_t cp = decodeUtf8(text, i);
        switch (cp) {
        // The continue statements go on with the while loop; i already stands behind the
        // character.
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        case '\b': out += "\\b"; continue;
        case '\f': out += "\\f"; continue;
        default: break;
        }
        if (cp < 0x20) {
            appendUnicodeEscape(out, cp);
        } else if (!ensureAscii || cp <= 0x7E) {
            // 0x7F is valid ASCII but not printable, so with ensureAscii it falls through to the
            // escape below.
            out.append(text, start, i - start);
        } else if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600: the upper ten bits give d83d, the lower ten de00.
            const char32_t v = cp - 0x10000;
            appendUnicodeEscape(out, 0xD800 | (v >> 10));
            appendUnicodeEscape(out, 0xDC00 | (v & 0x3FF));
        } else {
            appendUnicodeEscape(out, cp);
        }
    }
    out += '"';
}

// json.dumps spells the three special values the JavaScript way.
void appendFloat(std::string &out, double value)
{
    if (std::isnan(value))
        out += "NaN";
    else if (std::isinf(value))
        out += value > 0 ? "Infinity" : "-Infinity";
    else
        out += pythonFloatRepr(value);
}

// Keeps references to the options and the output string, so both must outlive it.
class Writer
{
public:
    Writer(const JsonDumpOptions &options, std::string &out)
        : m_options(options),
          m_out(out)
    {
        // A negative indent counts as 0: line breaks remain, but without blanks.
        if (options.indent)
            m_indentUnit.assign(std::size_t(std::max(0, *options.indent)), ' ');
        // When indented, a line break follows the comma, so a blank there would trail at the
        // line's end.
        m_itemSeparator = options.itemSeparator.value_or(options.indent ? "," : ", ");
        m_keySeparator = options.keySeparator.value_or(": ");
    }

    // The level matters only to containers; it is the depth at which their closing bracket stands.
    void write(const Json &value, int level)
    {
        switch (value.type()) {
        case Json::value_t::null: m_out += "null"; break;
        case Json::value_t::boolean: m_out += value.get<bool>() ? "true" : "false"; break;
        case Json::value_t::number_integer:
            m_out += std::to_string(value.get<Json::number_integer_t>());
            break;
        // Kept apart from the signed case because values above the signed 64-bit maximum would not
        // survive it.
        case Json::value_t::number_unsigned:
            m_out += std::to_string(value.get<Json::number_unsigned_t>());
            break;
        case Json::value_t::number_float: appendFloat(m_out, value.get<double>()); break;
        case Json::value_t::string:
            appendString(m_out, value.get_ref<const std::string &>(), m_options.ensureAscii);
            break;
        case Json::value_t::array: writeContainer(value, level, '[', ']'); break;
        case Json::value_t::object: writeContainer(value, level, '{', '}'); break;
        case Json::value_t::binary:
        case Json::value_t::discarded: throw JsonWriteError("value has no JSON text form");
        }
    }

private:
    void newline(int level)
    {
        m_out += '\n';
        for (int k = 0; k < level; ++k)
            m_out += m_indentUnit;
    }

    void writeContainer(const Json &value, int level, char open, char close)
    {
        m_out += open;
        // An empty container stays "[]" or "{}" even when indented, with no line break inside.
        if (value.empty()) {
            m_out += close;
            return;
        }
        const bool indented = m_options.indent.has_value();
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first)
                m_out += m_itemSeparator;
            first = false;
            if (indented)
                newline(level + 1);
            // Only objects have keys; asking an array iterator for one throws.
            if (value.is_object()) {
                appendString(m_out, it.key(), m_options.ensureAscii);
                m_out += m_keySeparator;
            }
            write(*it, level + 1);
        }
        // Back at the container's own level: with indent 4, items of a top-level array get four
        // blanks and its bracket none.
        if (indented)
            newline(level);
        m_out += close;
    }

    const JsonDumpOptions &m_options;
    std::string &m_out;
    std::string m_indentUnit;
    std::string m_itemSeparator;
    std::string m_keySeparator;
};

} // namespace

// Splits the scientific form into sign, digits and exponent, then places the point anew.
std::string pythonFloatRepr(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";

    // The shortest round-trip digits, as d.ddde±x; Python lays them out by its own rule.
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    // to_chars writes no closing null; the copy supplies the one atoi relies on.
    const std::string sci(buf, result.ptr);
    const std::size_t e = sci.find('e');
    const bool negative = sci[0] == '-';
    std::string digits;
    for (std::size_t k = negative ? 1 : 0; k < e; ++k) {
        if (sci[k] != '.')
            digits += sci[k];
    }
    const int exponent = std::atoi(sci.c_str() + e + 1);
    // For 1234.5 the digits are 12345, the exponent 3 and point 4, so four digits stand before the
    // point.
    const int point = exponent + 1; // digits are 0.ddd × 10^point
    const int count = int(digits.size());

    std::string out = negative ? "-" : "";
    // 0.0001 has point -3 and stays positional; 0.00001 has -4 and becomes 1e-05. At the upper end
    // 1e15 has 16 and stays, 1e16 has 17.
    if (point <= -4 || point > 16) {
        out += digits[0];
        if (count > 1)
            out += '.' + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += exp;
    } else if (point <= 0) {
        // 0.05 has the digit 5 and point -1, which puts one zero after the point.
        out += "0." + std::string(std::size_t(-point), '0') + digits;
    } else if (point >= count) {
        // Whole numbers keep a ".0" so that they read back as floats: 100 has one digit and point
        // 3, giving 100.0.
        out += digits + std::string(std::size_t(point - count), '0') + ".0";
    } else {
        out += digits.substr(0, std::size_t(point)) + '.' + digits.substr(std::size_t(point));
    }
    return out;
}

std::string dumpJson(const nlohmann::ordered_json &value, const JsonDumpOptions &options)
{
    std::string out;
    Writer(options, out).write(value, 0);
    return out;
}

std::string dumpJsonAscii(const nlohmann::ordered_json &value)
{
    return dumpJson(value);
}

// Non-ASCII text stays as UTF-8 here, and the separators follow from the indent.
std::string dumpJsonIndented(const nlohmann::ordered_json &value)
{
    JsonDumpOptions options;
    options.ensureAscii = false;
    options.indent = 4;
    return dumpJson(value, options);
}

} // namespace kelva::core
