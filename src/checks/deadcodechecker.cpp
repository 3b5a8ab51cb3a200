#include "checks/deadcodechecker.h"

#include <QHash>
#include <QRegularExpression>

namespace kelva::checks {

namespace {

// vulture's kinds and messages in the learner's words; a message vulture may add later
// stays as vulture wrote it.
QString turkishKind(const QString &kind)
{
    static const QHash<QString, QString> kinds{
        {QStringLiteral("variable"), QStringLiteral("değişken")},
        {QStringLiteral("function"), QStringLiteral("fonksiyon")},
        {QStringLiteral("import"), QStringLiteral("içe aktarma")},
        {QStringLiteral("class"), QStringLiteral("sınıf")},
        {QStringLiteral("method"), QStringLiteral("metot")},
        {QStringLiteral("attribute"), QStringLiteral("nitelik")},
        {QStringLiteral("property"), QStringLiteral("özellik")}};
    return kinds.value(kind, kind);
}

QString turkishMessage(const hosted::DeadCodeItem &item)
{
    const QString &message = item.message;
    if (message == QStringLiteral("unused %1 '%2'").arg(item.type, item.name))
        return QStringLiteral("Kullanılmayan %1 '%2'").arg(turkishKind(item.type), item.name);
    static const QRegularExpression after(QStringLiteral("^unreachable code after '(\\w+)'$"));
    static const QRegularExpression never(QStringLiteral("^unsatisfiable '(if|while)' condition$"));
    if (const auto m = after.match(message); m.hasMatch())
        return QStringLiteral("'%1' satırından sonra gelen, hiç çalışmayacak kod").arg(m.captured(1));
    if (const auto m = never.match(message); m.hasMatch())
        return QStringLiteral("Hiçbir zaman sağlanmayacak '%1' koşulu").arg(m.captured(1));
    static const QHash<QString, QString> fixed{
        {QStringLiteral("unsatisfiable 'ternary' condition"),
         QStringLiteral("Hiçbir zaman sağlanmayacak koşullu ifade")},
        {QStringLiteral("unreachable 'else' block"), QStringLiteral("Hiç çalışmayacak 'else' bloğu")},
        {QStringLiteral("unreachable 'else' expression"),
         QStringLiteral("Hiç kullanılmayacak 'else' ifadesi")},
        {QStringLiteral("redundant if-condition"),
         QStringLiteral("Gereksiz 'if' koşulu (her zaman doğru)")}};
    return fixed.value(message, message);
}

QString reworded(const hosted::DeadCodeItem &item)
{
    return QStringLiteral("%1 %2 (%%3 olasılıkla)")
        .arg(item.line)
        .arg(turkishMessage(item))
        .arg(item.confidence);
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
