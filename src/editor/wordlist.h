#pragma once

#include <QString>
#include <QStringList>

namespace kelva::editor {

// The pieces of the completion word list that come from text; pure functions so the
// rebuild can be checked without an editor.

// The seven words every list holds after the lexer's keywords.
const QStringList &fixedWords();

// The entry a "def" or "class" line gives (the line trimmed, the letters of the keyword
// trimmed from both ends, every ":" removed), or a null string for other lines.
QString definitionEntry(const QString &line);

// Definition entries and document words of a program, in the order found, each once.
// keywords holds the words left out (the lexer's keywords and the fixed words).
QStringList documentEntries(const QString &text, const QStringList &keywords);

// The lines of a shipped word-list file: UTF-8 with undecodable bytes dropped, cut at
// Python's line boundaries (a final break adds no line).
QStringList wordListFileLines(const QByteArray &bytes);

} // namespace kelva::editor
