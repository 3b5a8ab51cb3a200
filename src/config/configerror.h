#pragma once

#include <QString>

#include <stdexcept>

namespace kelva::config {

// Every failure of the settings store. Callers catch it at their slot or handler edge.
class ConfigError : public std::runtime_error
{
public:
    enum class Kind {
        MissingSection, // the section asked for does not exist
        MissingKey,     // the section exists, the key does not
        Parse,          // the settings file breaks the reading rules or is not UTF-8
        Interpolation,  // a stored value holds a bad "%" escape or a missing %(key)s
        BadValue,       // a value to be set holds a lone "%"
        NumberFormat,   // a number getter met a text that is not a whole number
        Write,          // the settings file could not be written
        Read,           // the settings path holds something that is not a readable file
    };

    ConfigError(Kind kind, const QString &message)
        : std::runtime_error(message.toStdString()),
          m_kind(kind),
          m_message(message)
    {}

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

} // namespace kelva::config
