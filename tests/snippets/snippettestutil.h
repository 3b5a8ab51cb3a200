#pragma once

#include "support/testenv.h"

#include <QStandardItemModel>
#include <QString>
#include <QStringList>

namespace kelva::test {

// The settings the snippet panel and its help pages read, in an otherwise minimal file.
inline void writeSnippetSettings(const ProgramFolder &folder, int fontSize = 10)
{
    folder.write("Config/kelva.ini",
                 QStringLiteral("[Size]\neditorsize = %1\n\n[Font]\neditor_font = DejaVu Sans\n\n"
                                "[TreeMenuFiles]\ntree_menu_path = Data/TreeMenuFiles/\n\n"
                                "[HtmlHelpFiles]\nhtml_help_path = Data/HtmlHelpFiles/\n\n")
                     .arg(fontSize)
                     .toUtf8());
}

// The index reached from the top of `model` by the display texts of "T/A/B".
inline QModelIndex indexAt(const QAbstractItemModel *model, const QString &path)
{
    QModelIndex index;
    for (const QString &text : path.split(QLatin1Char('/'))) {
        const QModelIndexList found =
            model->match(model->index(0, 0, index), Qt::DisplayRole, text, 1, Qt::MatchExactly);
        if (found.isEmpty())
            return {};
        index = found.first();
    }
    return index;
}

// "T/A/B" for an index.
inline QString pathOf(const QModelIndex &index)
{
    QStringList texts;
    for (QModelIndex i = index; i.isValid(); i = i.parent())
        texts.prepend(i.data().toString());
    return texts.join(QLatin1Char('/'));
}

} // namespace kelva::test
