#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <stdexcept>

// The part of Python's str.format that command templates use: "{}" takes the next value,
// "{0}", "{1}" take a value by index, "{{" and "}}" stand for single braces, values
// without a place are dropped. Everything else cannot be filled.
namespace kelva::core {

// True when the text holds any of the marks, letter case aside (a tool's output read for
// the reason of its failure).
inline bool holdsAny(const QString &text, std::initializer_list<const char *> marks)
{
    for (const char *mark : marks) {
        if (text.contains(QLatin1String(mark), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

class FormatError : public std::runtime_error
{
public:
    explicit FormatError(const QString &message)
        : std::runtime_error(message.toStdString()),
          m_message(message)
    {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Fills the places with the values as they are. Throws FormatError.
QString formatFill(const QString &templ, const QStringList &values);

// Fills a shell command template so that each value stays one word, whatever it holds:
// - a place outside quotes gets the value in single quotes;
// - a place that is a whole quoted word ("{}" or '{}') gets the value escaped for that
//   quote;
// - a place inside a longer quoted text (a script for an inner "sh -c") gets the value
//   single-quoted for the inner shell and escaped for the outer quote.
// Inside double quotes the outer shell still expands "$", "`" and "\", so a value holding
// one of those, a '"' or a line break is refused there. Throws FormatError.
QString shellFill(const QString &templ, const QStringList &values);

// Fills the numbered places of a learner text: "%1", "%2" … take the values in their
// order, in one pass, so a value is never read again for places of its own. A place
// without a value stays as it is.
QString fillNumbered(const QString &form, const QStringList &values);

} // namespace kelva::core
