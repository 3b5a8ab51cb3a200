/*
 * Turns the dialog scripts of the knowledge base into index entries, one for each line that offers
 * options. The loader hands each script to a parser that splits it at line breaks and semicolons
 * and appends to one static list, which the accessor exposes. Loading does not empty that list
 * first, so a repeated load needs a clear before it or the entries double.
 */
#include "chatbot/dialogbuttons.h"

#include "chatbot/knowledgebase.h"
#include "chatbot/normaliser.h"
#include "chatbot/pytext.h"

namespace kelva::chatbot {

namespace {

std::vector<DialogButton> &buttons()
{
    static std::vector<DialogButton> index;
    return index;
}

void indexDialog(const QString &id, const QString &dialog)
{
    if (dialog.isNull())
        throw KnowledgeBaseError(QStringLiteral("dialog %1: the script is not text").arg(id));
    QStringList lines = dialog.split(QLatin1Char('\n'));
    lines.removeLast(); // whatever follows the last line break
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char(';'));
        // A blank line inside a script ends up here too; entries of the lines before it stay in
        // the index.
        if (parts.size() < 2)
            throw KnowledgeBaseError(
                QStringLiteral("dialog %1: line without ';': %2").arg(id, line));
        const QString optionPart = text::strip(parts.at(1));
        if (optionPart.isEmpty())
            continue;
        // The line ".Konu?;Dosya | Resim" gives level 1 and two options. "Dosya|Resim" without the
        // blanks would stay one option.
        DialogButton entry;
        entry.id = id;
        entry.level = getNumLeading(line, QLatin1Char('.'));
        for (const QString &option : optionPart.split(QStringLiteral(" | "))) {
            entry.options << convertToLowercase(option);
            entry.optionStems.push_back(wordPreprocessing(entry.options.last()));
        }
        buttons().push_back(entry);
    }
}

} // namespace

const std::vector<DialogButton> &dialogButtons()
{
    return buttons();
}

int getNumLeading(const QString &s, QChar c)
{
    int n = 0;
    while (n < s.size() && s.at(n) == c)
        ++n;
    return n;
}

QStringList LoadDialogButtons()
{
    try {
        KnowledgeBaseReader kb;
        const auto rows = kb.select("SELECT Id, Dialog from Dialogs", {}, {1});
        for (const auto &row : rows)
            indexDialog(row.at(0), row.at(1));
    } catch (const KnowledgeBaseError &e) {
        return {QStringLiteral("Error: %1").arg(e.text())};
    }
    return {};
}

namespace detail {
void clearDialogButtons()
{
    buttons().clear();
}
} // namespace detail

} // namespace kelva::chatbot
