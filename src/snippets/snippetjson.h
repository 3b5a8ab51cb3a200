#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <stdexcept>

namespace kelva::snippets {

// Objects keep their members in file order: that order is the order of the category
// buttons and of the tree rows. A repeated key keeps its first place and its last value.
using Json = nlohmann::ordered_json;

// A snippet data file that cannot be used: missing, unreadable, not strict UTF-8 JSON,
// a byte-order mark, or a shape the format does not allow.
class SnippetFileError : public std::runtime_error
{
public:
    explicit SnippetFileError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

// Reads a whole file whose top-level value must be a JSON object. Throws SnippetFileError.
Json readJsonObject(const QString &path);

// Parses bytes as readJsonObject does; `name` only goes into the error text.
Json parseJsonObject(const QByteArray &bytes, const QString &name);

QString toQString(const Json &string);

// A topic key is "<page>#<anchor> <display text>".
// The display text follows the first blank (the whole key without a blank).
QString topicDisplayText(const QString &key);
// The help id precedes the first blank; without a blank it is the key less its last
// character, which is what slicing at "not found" gives.
QString topicHelpId(const QString &key);
// The help page precedes the first "#" (the whole key without one).
QString topicPageFile(const QString &key);

} // namespace kelva::snippets
