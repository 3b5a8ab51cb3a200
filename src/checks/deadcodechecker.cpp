#include "checks/deadcodechecker.h"

namespace kelva::checks {

namespace {

QString turkishKind(const QString &kind)
{
    if (kind == QLatin1String("variable"))
        return QStringLiteral("değişken");
    if (kind == QLatin1String("function"))
        return QStringLiteral("fonksiyon");
    return kind; // import, class, method, attribute and property keep their names
}

QString reworded(const hosted::DeadCodeItem &item)
{
    QString message = item.message;
    const QString unused = QStringLiteral("unused %1 '%2'").arg(item.type, item.name);
    if (message == unused)
        message = QStringLiteral("Kullanılmayan %1 '%2'").arg(turkishKind(item.type), item.name);
    return QStringLiteral("%1 %2 (%3% olasılıkla)").arg(item.line).arg(message).arg(item.confidence);
}

} // namespace

DeadCodeChecker::DeadCodeChecker(const QString &text)
    : m_scan(hosted::scanDeadCode(text))
{
}

Outcome<QString> DeadCodeChecker::getString() const
{
    if (!m_scan)
        return m_scan.failure();
    return QString(m_scan->report).remove(QLatin1Char(':'));
}

Outcome<QStringList> DeadCodeChecker::getList() const
{
    if (!m_scan)
        return m_scan.failure();
    QStringList lines;
    for (const hosted::DeadCodeItem &item : m_scan->items)
        lines.append(reworded(item));
    lines.append(QString());
    return lines;
}

std::optional<std::pair<int, QString>> DeadCodeChecker::syntaxError() const
{
    if (!m_scan)
        return std::nullopt;
    return m_scan->syntaxError;
}

} // namespace kelva::checks
