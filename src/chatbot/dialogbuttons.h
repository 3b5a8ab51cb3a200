#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kelva::chatbot {

// One option line of a scripted dialog: the dialog's id (as text), the line's level
// (its leading dots) and its lower-cased option texts. `optionStems` holds the stemmed
// words of each option, derived once at load.
struct DialogButton
{
    QString id;
    int level = 0;
    QStringList options;
    std::vector<QStringList> optionStems;
};

// The index of every option line of every dialog, filled once at start-up and only read
// afterwards (on the same thread).
const std::vector<DialogButton> &dialogButtons();

// Reads the table Dialogs of the knowledge base into dialogButtons(). Never throws: a
// failure keeps the entries read before it, stops the load and comes back as one line
// "Error: {0}".
QStringList LoadDialogButtons();

// How many characters at the start of `s` equal `c`.
int getNumLeading(const QString &s, QChar c);

namespace detail {
void clearDialogButtons();
}

} // namespace kelva::chatbot
