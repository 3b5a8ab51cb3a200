/*
 * Makes one single-quoted shell word: it's becomes 'it'\''s'.
 */
#include "core/shellquote.h"

namespace kelva::core {

QString shellQuote(const QString &word)
{
    QString inner = word;
    inner.replace('\'', QLatin1String("'\\''"));
    return '\'' + inner + '\'';
}

} // namespace kelva::core
