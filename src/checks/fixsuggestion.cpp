/*
 * Asks the suggester about one row, turns the last item of its answer into an offer, and lets
 * chooseFix decide what is shown.
 */
#include "checks/fixsuggestion.h"

#include "checks/checkerror.h"

namespace kelva::checks {

SuggestedFix suggestFix(checkError &suggester, const QStringList &lines, int row)
{
    SuggestedFix result;
    int target = row;
    suggester.setReturnData({});
    auto reply = suggester.run(lines, target, {}, {}, 1);
    if (reply && *reply && !(*reply)->isEmpty() && (*reply)->last() == QLatin1String("#")) {
        suggester.setReturnData({});
        target = row - 1;
        reply = suggester.run(lines, target, {}, {}, 1);
    }
    if (reply && *reply && !(*reply)->isEmpty()) {
        result.answer = (*reply)->last();
        result.raw = offerFromAnswer(lines, target, result.answer);
    }
    QVector<FixOffer> offers;
    if (result.raw)
        offers.append(*result.raw);
    // chooseFix gets the original row even when the answer was taken for the line before.
    result.fix = chooseFix(lines, offers, row);
    return result;
}

} // namespace kelva::checks
