#pragma once

#include "checks/outcome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kelva::checks {

// UTF-8 text with every byte that does not decode dropped (Python's errors="ignore"):
// each maximal ill-formed subsequence goes, the characters around it stay.
QString decodeDroppingInvalid(const QByteArray &bytes);

// The whole text of a data file as Python reads it in text mode: undecodable bytes
// dropped and "\r\n" and "\r" read as "\n". Fails with File when it cannot be read.
Outcome<QString> readDataText(const QString &path);

// The text's lines, each with its "\n" (the last one without, when the text does not end
// with a line end), as readlines() gives them.
QStringList linesKeepingEnds(const QString &text);

} // namespace kelva::checks
