#pragma once

#include <QString>
#include <QStringList>

namespace kelva::core {

// Python's hard keywords (the words no name may be), in alphabetical order.
const QStringList &pythonKeywords();
bool isPythonKeyword(const QString &word);

} // namespace kelva::core
