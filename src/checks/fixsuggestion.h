#pragma once

#include "checks/rulerepair.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kelva::checks {

class checkError;

// One faulty row of a run taken the way the chat assistant takes it, with no
// diagnostics' rule or message: the suggester asked for the row (and for the line before
// when it matched nothing), its line put through the gate, then the rule-based repairs.
struct SuggestedFix
{
    QString answer;              // the suggester's own answer, as it came
    std::optional<FixOffer> raw; // that answer as a line, before the gate
    std::optional<FixOffer> fix; // what the learner is offered
};

SuggestedFix suggestFix(checkError &suggester, const QStringList &lines, int row);

} // namespace kelva::checks
