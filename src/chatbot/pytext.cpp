/*
 * Wraps ICU's full case mappings for QString and adds a replace with an upper limit on its count.
 */
#include "chatbot/pytext.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace kelva::chatbot::text {

namespace {
icu::UnicodeString toIcu(const QString &s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(s.utf16()), s.size());
}

QString fromIcu(const icu::UnicodeString &u)
{
    // The length is taken from the mapped text, which can differ from the source: "ß" becomes
    // "SS".
    return QString(reinterpret_cast<const QChar *>(u.getBuffer()), u.length());
}
} // namespace

QString lower(const QString &s)
{
    icu::UnicodeString u = toIcu(s);
    return fromIcu(u.toLower(icu::Locale::getRoot()));
}

QString upper(const QString &s)
{
    icu::UnicodeString u = toIcu(s);
    return fromIcu(u.toUpper(icu::Locale::getRoot()));
}

QString replaceFirst(const QString &s, const QString &what, const QString &with, int count)
{
    // An empty `what` would be found at the same place each time without moving `from` on.
    if (what.isEmpty() || count <= 0)
        return s;
    QString out;
    int from = 0;
    for (int done = 0; done < count; ++done) {
        // Searches the source and not `out`, so inserted text is not replaced again: "aaa" with
        // "a" to "b" and count 2 gives "bba".
        const int at = s.indexOf(what, from);
        if (at < 0)
            break;
        out += s.mid(from, at - from) + with;
        from = at + what.size();
    }
    return out + s.mid(from);
}

} // namespace kelva::chatbot::text
