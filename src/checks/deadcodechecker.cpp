/*
 * Scans a program for dead code once, in the constructor, and offers the stored result in three
 * forms. getString() gives the report text, findings() gives structured entries with Turkish
 * messages, and getList() formats those entries as lines. A failed scan is kept as well, so each
 * of the three returns that same failure.
 */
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

// Tries the forms from the most specific to the fixed texts. The first test rebuilds the whole
// message from the item's own type and name, so the name needs no pattern.
QString turkishMessage(const hosted::DeadCodeItem &item)
{
    const QString &message = item.message;
    if (message == QStringLiteral("unused %1 '%2'").arg(item.type, item.name))
        return QStringLiteral("Kullanılmayan %1 '%2'").arg(turkishKind(item.type), item.name);
    static const QRegularExpression after(QStringLiteral("^unreachable code after '(\\w+)'$"));
    // Only "if" and "while" match here; the 'ternary' message has its own entry in the table
    // below.
    static const QRegularExpression never(QStringLiteral("^unsatisfiable '(if|while)' condition$"));
    if (const auto m = after.match(message); m.hasMatch())
        return QStringLiteral("'%1' satırından sonra gelen, hiç çalışmayacak kod")
            .arg(m.captured(1));
    if (const auto m = never.match(message); m.hasMatch())
        return QStringLiteral("Hiçbir zaman sağlanmayacak '%1' koşulu").arg(m.captured(1));
    static const QHash<QString, QString> fixed{
        {QStringLiteral("unsatisfiable 'ternary' condition"),
         QStringLiteral("Hiçbir zaman sağlanmayacak koşullu ifade")},
        {QStringLiteral("unreachable 'else' block"),
         QStringLiteral("Hiç çalışmayacak 'else' bloğu")},
        {QStringLiteral("unreachable 'else' expression"),
         QStringLiteral("Hiç kullanılmayacak 'else' ifadesi")},
        {QStringLiteral("redundant if-condition"),
         QStringLiteral("Gereksiz 'if' koşulu (her zaman doğru)")}};
    // A message missing from the table is returned unchanged.
    return fixed.value(message, message);
}

core::Finding finding(const hosted::DeadCodeItem &item)
{
    core::Finding f;
    f.source = core::FindingSource::DeadCode;
    f.severity = core::Severity::Warning;
    // The scan's line is lowered by one for the range, and start and end name the same line.
    f.range.start.line = item.line - 1;
    f.range.end.line = item.line - 1;
    // The rule keeps the untranslated kind, while the message carries the Turkish one.
    f.rule = item.type;
    // "%%2" is a literal percent sign followed by the marker %2, so a confidence of 60 reads "(%60
    // olasılıkla)", with the sign in front as Turkish writes it.
    f.message =
        QStringLiteral("%1 (%%2 olasılıkla)").arg(turkishMessage(item)).arg(item.confidence);
    return f;
}

} // namespace

DeadCodeChecker::DeadCodeChecker(const QString &text)
    : m_scan(hosted::scanDeadCode(text))
{}

Outcome<QString> DeadCodeChecker::getString() const
{
    if (!m_scan)
        return m_scan.failure();
    // The colons are removed from a copy, all of them, wherever they stand in the report; the
    // stored scan stays as it was.
    return QString(m_scan->report).remove(QLatin1Char(':'));
}

Outcome<std::vector<core::Finding>> DeadCodeChecker::findings() const
{
    if (!m_scan)
        return m_scan.failure();
    std::vector<core::Finding> out;
    for (const hosted::DeadCodeItem &item : m_scan->items)
        out.push_back(finding(item));
    // A syntax error becomes one more entry after the dead-code items, with its own source and
    // Error severity, so callers can tell it apart.
    if (const auto &error = m_scan->syntaxError) {
        core::Finding syntax;
        syntax.source = core::FindingSource::Syntax;
        syntax.severity = core::Severity::Error;
        syntax.range.start.line = error->first - 1;
        syntax.range.end.line = error->first - 1;
        syntax.message = QStringLiteral("Kod okunamadı, sözdizimi hatası: ") + error->second;
        out.push_back(std::move(syntax));
    }
    return out;
}

Outcome<QStringList> DeadCodeChecker::getList() const
{
    const Outcome<std::vector<core::Finding>> all = findings();
    if (!all)
        return all.failure();
    QStringList lines;
    // The syntax entry is left out here, so only findings() passes a syntax error on.
    for (const core::Finding &f : *all)
        if (f.source == core::FindingSource::DeadCode)
            lines.append(QStringLiteral("%1 %2").arg(f.lineNumber()).arg(f.message));
    // The list ends with an empty string, so a successful result has at least one element even
    // when nothing was found. Code that counts the entries must allow for it.
    lines.append(QString());
    return lines;
}

} // namespace kelva::checks
