#pragma once

#include <QString>
#include <QStringList>

namespace kelva::run {

// A fault that both the run's explanation and the type checker's rows tell: each is worded
// once, here, so the learner reads the same sentence after a Run and after a check.
enum class LearnerFault {
    UnknownNameMeant,       // %1 the name as written, %2 the name meant (both quoted)
    UnknownName,            // %1 the name quoted, %2 the name bare
    SemicolonForColon,      // a block line that ends in ";"
    SingleEqualsInCondition // "=" where a condition compares
};

// The sentence for `fault` with `values` put in for %1, %2, … in their order.
QString learnerText(LearnerFault fault, const QStringList &values = {});

} // namespace kelva::run
