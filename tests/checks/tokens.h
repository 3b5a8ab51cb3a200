#pragma once

#include <QString>
#include <QStringList>

// Token lists written compactly in the tables: entries separated by single blanks, "Q"
// standing for a quote entry.
inline QStringList toks(const QString &compact)
{
    if (compact.isEmpty())
        return {};
    QStringList list = compact.split(QLatin1Char(' '));
    for (QString &entry : list)
        if (entry == QLatin1String("Q"))
            entry = QStringLiteral("\"");
    return list;
}
