#pragma once

#include <QString>
#include <QVector>

namespace kelva::checks {

// A forgiving lexer for one line of a learner's program, for comparing a faulty line with
// a repaired one and for the rule-based repairs. Unlike the interpreter's tokeniser it
// never gives up: an unclosed string runs to the end of the line, and a character Python
// does not know (a smart quote, an invisible character pasted from a document) is a lexeme
// of its own.
enum class LexKind { Name, Number, String, Op, Comment, Other };

struct Lexeme
{
    LexKind kind = LexKind::Other;
    QString text;
    int start = 0;      // position in the line
    bool closed = true; // false for a string that runs to the end of the line
};

QVector<Lexeme> lexLine(const QString &line);

// Brackets, the colon and the comma: the punctuation a repair may add or remove.
bool isRepairPunctuation(const Lexeme &lexeme);

// A character that shows nothing or looks like a blank but is not one (zero-width
// characters, the byte-order mark, no-break and typographic spaces).
bool isInvisibleOrOddSpace(QChar c);

// A typographic quote that a word processor puts in place of " or '.
bool isSmartQuote(QChar c);

// The blanks and tabs a line starts with.
QString indentationOf(const QString &line);

} // namespace kelva::checks
