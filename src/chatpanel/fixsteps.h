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
    int line = -1;   // 0-based line to repair
    QString rule;    // "None" when the record has none
    QString message; // "None" when the record has none
};

// Everything from the first (topmost) record, the one the console shows first: the
// line, the rule ("None" when it has none) and the message. A later record, an
// indentation message included, belongs to a later explanation.
ErrorIntake takeIntake(const run::DiagnosticList &records);

// A line ending in " :" with its blank runs squeezed and the blanks before the colon
// dropped; its leading blanks stay. Other lines come back unchanged.
QString tidyColonLine(const QString &line);

// The last line of a message that is not empty; empty when there is none.
QString describe(const QString &message);

enum class Explanation {
    CommentOut,  // "#..." from the suggester: nothing of it is offered without the gate
    TextOnly,    // an answer in words ("...."), laid out as an answer
    Indentation, // "girintihatasi..."
    Corrected,   // a corrected line
    NoSureFix,   // nothing passed the gate
};

Explanation explanationFor(const QString &suggestion);

// The robot's explanation: numbered, with the description and, for a corrected line,
// the suggestion, both of which the caller has escaped. For a text-only answer the
// suggestion is the answer itself.
QString explanationText(Explanation kind, int errorNo, const QString &description,
                        const QString &safeSuggestion);

// A text that ends a sentence as it stands, or with one full stop added: never two.
QString asSentence(const QString &text);

// The one-sentence answer when no fix passed the gate.
QString noSureFixText();

struct FixRequest
{
    int line = 0;
    QString message; // the intake's message (indentation messages steer the edit)
    bool previousLine = false;
    QString suggestion;
};

// The program with the fix applied, joined with "\n"; none when the line to edit is not
// in `lines`.
std::optional<QString> fixedProgram(const QStringList &lines, const FixRequest &fix);

// The line an indentation message asks for: one step less for "Girintisizlik
// beklenmiyor", four blanks more for "Girintili kod bloğu bekleniyor"; none for another
// message or a line outside `lines`.
std::optional<QString> indentationFix(const QStringList &lines, int line, const QString &message);

// For a block whose body holds only comments, Python reports the line after them: the
// fix gives the block's last comment line a "pass" before its comment, where indenting the
// reported line would pull the rest of the program into the block. None when the lines
// above `line` up to the block's header are not comments only.
std::optional<std::pair<int, QString>> passForCommentBlock(const QStringList &lines, int line);

// The line without one indentation step: up to four leading blanks, or one leading tab.
QString dedentOnce(const QString &line);

} // namespace kelva::chatpanel
