#pragma once

#include "core/pystr.h"

#include <QString>

// Text rules of the interpreter that the chat knowledge base was written against, beside
// the shared ones in core/pystr.h.
namespace kelva::chatbot::text {

using core::pystr::isSpace;
using core::pystr::length;
using core::pystr::strip;

// Unicode default full case mappings, independent of the locale (str.lower/str.upper).
QString lower(const QString &s);
QString upper(const QString &s);
// s.replace(what, with, count): at most the first `count` occurrences, left to right.
QString replaceFirst(const QString &s, const QString &what, const QString &with, int count);
// s.split() on runs of white space.
inline QStringList splitWhitespace(const QString &s)
{
    return core::pystr::split(s);
}

} // namespace kelva::chatbot::text
