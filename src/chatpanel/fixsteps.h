#pragma once

#include "run/diagnostic.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kelva::chatpanel {

// The run-error assistant's text work, apart from the panel: what it takes from a run's
// diagnostics, the clean-up of the faulty line, which explanation a suggestion gets, and
// the corrected program. Pure; any thread.

struct ErrorIntake
{
    int line = -1;     // 0-based line to repair
    QString rule;      // "None" when the record has none
    QString message;   // "None" when the record has none
};

// line from the first record, rule and message from the last. When one of at most four
// records carries an indentation message, that message wins (the last such one) and so
// does its line: the fix must edit the line the message is about.
ErrorIntake takeIntake(const run::DiagnosticList &records);

// A line ending in " :" with its blank runs squeezed and the blanks before the colon
// dropped; its leading blanks stay. Other lines come back unchanged.
QString tidyColonLine(const QString &line);

// The last line of a message that is not empty; empty when there is none.
QString describe(const QString &message);

enum class Explanation { CommentOut, TextOnly, Indentation, Corrected };

Explanation explanationFor(const QString &suggestion);

// The robot's explanation: numbered, with the description and the suggestion, both of
// which the caller has escaped.
QString explanationText(Explanation kind, int errorNo, const QString &description,
                        const QString &safeSuggestion);

struct FixRequest
{
    int line = 0;
    QString message;        // the intake's message (indentation messages steer the edit)
    bool previousLine = false;
    QString suggestion;
};

// The program with the fix applied, joined with "\n"; none when the line to edit is not
// in `lines`.
std::optional<QString> fixedProgram(const QStringList &lines, const FixRequest &fix);

// The line without one indentation step: up to four leading blanks, or one leading tab.
QString dedentOnce(const QString &line);

} // namespace kelva::chatpanel
