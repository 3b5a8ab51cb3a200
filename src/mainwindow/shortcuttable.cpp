/*
 * Reads the key table from a compiled-in JSON resource and serves it as key sequences looked up by
 * command and as an HTML table. The rows are parsed on first use and kept until the program ends,
 * so both uses draw on the same data. If the resource cannot be opened or holds no JSON array, the
 * table is empty: lookups give an empty sequence and the HTML has just its heading row.
 */
#include "mainwindow/shortcuttable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kelva::mainwindow {

namespace {
// "Ctrl+Shift+S" as the box writes it: "CTRL ve SHIFT ve S".
QString boxKeys(const QString &keys)
{
    QStringList parts;
    // "Ctrl++" ends in the key "+" itself.
    const bool plusKey = keys.endsWith(QStringLiteral("++"));
    // Splitting "Ctrl++" whole would lose its key, because empty parts are skipped. Cutting two
    // characters leaves "Ctrl", and the plus is added back afterwards, giving "CTRL ve +".
    for (const QString &part :
         (plusKey ? keys.chopped(2) : keys).split(QLatin1Char('+'), Qt::SkipEmptyParts))
        parts << part.toUpper();
    if (plusKey)
        parts << QStringLiteral("+");
    return parts.join(QStringLiteral(" ve "));
}
} // namespace

const QVector<KeyRow> &keyTable()
{
    static const QVector<KeyRow> rows = [] {
        QVector<KeyRow> read;
        QFile file(QStringLiteral(":/keys/keys.json"));
        if (!file.open(QIODevice::ReadOnly))
            return read;
        for (const QJsonValue &row : QJsonDocument::fromJson(file.readAll()).array()) {
            const QJsonObject o = row.toObject();
            // A field missing from the JSON reads as an empty string, and its row is still kept.
            read.append({o.value(QStringLiteral("keys")).toString(),
                         o.value(QStringLiteral("task")).toString(),
                         o.value(QStringLiteral("command")).toString()});
        }
        return read;
    }();
    return rows;
}

QKeySequence keyOf(const QString &command)
{
    // The first matching row wins, so when several rows share a command the order in the JSON
    // decides.
    for (const KeyRow &row : keyTable())
        if (row.command == command)
            return QKeySequence(row.keys, QKeySequence::PortableText);
    return {};
}

QString shortcutTableHtml()
{
    const QString indent(18, QLatin1Char(' '));
    QString html = QStringLiteral("<font color=gray><table border=0 bordercolor=\"#acd33b\" "
                                  "cellspacing=\"0\" cellpadding=\"2\">");
    html += QLatin1Char('\n') + indent
            + QStringLiteral("<tr><th>Tuş Kombinasyonu </th><th> Görevi </th></tr>");
    for (const KeyRow &row : keyTable())
        html += QLatin1Char('\n') + indent + QStringLiteral("<tr><td>") + boxKeys(row.keys)
                + QStringLiteral(" </td><td> ") + row.task.toHtmlEscaped()
                + QStringLiteral("</td></tr>");
    html += QStringLiteral("</table></font>");
    return html;
}

} // namespace kelva::mainwindow
