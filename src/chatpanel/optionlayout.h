#pragma once

#include <QStringList>
#include <QVector>

namespace kelva::chatpanel {

// How a set of option texts is laid out in rows above the chat input: a row holds at
// most three buttons and 37 letters, "Düzelt" opens a row of its own unless the row is
// empty, "Düzeltme" always joins the row, and a text of more than 37 letters becomes a
// tall wrapped button. Pure; any thread.
struct OptionLayout
{
    QVector<QVector<int>> rows; // positions into the texts, row by row (one row even when empty)
    QVector<bool> longButton;   // per text
    int longCount = 0;

    // The input area's height for this set: 34 per row, 20 more per long button, 105.
    int inputAreaHeight() const;
};

inline constexpr int RowLetterBudget = 37;

OptionLayout layoutOptions(const QStringList &texts);

} // namespace kelva::chatpanel
