#include "checks/pycodechecker.h"

#include "checks/hostedpython.h"

namespace kelva::checks {

PyCodeChecker::PyCodeChecker(QString filename)
    : m_filename(std::move(filename))
{
}

Outcome<QString> PyCodeChecker::getString() const
{
    return hosted::styleReport(m_filename);
}

PyCodeChecker::Findings PyCodeChecker::getListFromString(const QString &text) const
{
    Findings findings;
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeLast();
    const QString prefix = m_filename + QLatin1Char(':');
    for (const QString &line : qAsConst(lines)) {
        if (!line.startsWith(prefix))
            continue;
        const int lineEnd = line.indexOf(QLatin1Char(':'), prefix.size());
        const int columnEnd = lineEnd < 0 ? -1 : line.indexOf(QLatin1Char(':'), lineEnd + 1);
        if (columnEnd < 0)
            continue;
        findings.lineList.append(line.mid(prefix.size(), lineEnd - prefix.size()));
        findings.cursorList.append(line.mid(lineEnd + 1, columnEnd - lineEnd - 1));
        findings.textList.append(line.mid(columnEnd + 1));
    }
    return findings;
}

} // namespace kelva::checks
