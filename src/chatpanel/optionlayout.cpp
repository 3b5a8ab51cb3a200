/*
 * Packs the option texts greedily and in their given order, so a row that was left early is not
 * filled up later, and derives the input area's height from the result.
 */
#include "chatpanel/optionlayout.h"

#include "chatpanel/balloontext.h"
#include "chatpanel/paneltexts.h"

#include <cmath>

namespace kelva::chatpanel {

int OptionLayout::inputAreaHeight() const
{
    const double rowCount = rows.size();
    return int(std::lround((rowCount - longCount + 1.5) * 34 + (longCount + 1) * 54));
}

OptionLayout layoutOptions(const QStringList &texts)
{
    OptionLayout layout;
    layout.rows.append(QVector<int>());
    int buttonsPlus1 = 1;
    int lettersLeft = RowLetterBudget;
    for (int i = 0; i < texts.size(); ++i) {
        const QString &text = texts.at(i);
        const int letters = letterCount(text);
        const bool wantsBreak = letters > lettersLeft || buttonsPlus1 > 3 || text == fixedBtnTxt();
        // The last test keeps a row from being left empty: a first text of 40 letters stays in row
        // 0. lettersLeft then falls to -3, so the next text opens a new row, unless it is
        // noFixedBtnTxt().
        if (wantsBreak && text != noFixedBtnTxt() && buttonsPlus1 > 1) {
            lettersLeft = RowLetterBudget;
            buttonsPlus1 = 1;
            layout.rows.append(QVector<int>());
        }
        const bool isLong = letters > RowLetterBudget;
        layout.longButton.append(isLong);
        if (isLong)
            ++layout.longCount;
        lettersLeft -= letters;
        ++buttonsPlus1;
        layout.rows.last().append(i);
    }
    return layout;
}

} // namespace kelva::chatpanel
