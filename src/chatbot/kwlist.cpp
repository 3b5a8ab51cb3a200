#include "chatbot/kwlist.h"

#include <QSet>

namespace kelva::chatbot {

const QStringList &kwlist()
{
    static const QStringList words{"print", "input", "integer",  "string", "if",
                                   "elif",  "while", "continue", "pip"};
    return words;
}

bool iskeyword(const QString &word)
{
    // Built once from the list: later edits of a copy of the list never reach it.
    static const QSet<QString> set(kwlist().begin(), kwlist().end());
    return set.contains(word);
}

} // namespace kelva::chatbot
