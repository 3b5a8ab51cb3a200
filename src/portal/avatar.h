#pragma once

#include <QHash>
#include <QString>

namespace kelva::portal {

// The initials of a full name: the first letter of the first two words (words are what
// single blanks cut, empty pieces dropped), each upper-cased by the plain Unicode mapping,
// not the Turkish one (i and ı both give I, İ stays).
QString initialsOf(const QString &fullName);

// The avatar's background colour per upper-case initial (28 letters, no Ğ, Q, W, X).
const QHash<QString, QString> &userColor();

// The colour of the initials' first letter; "#9400D3" for a letter the table lacks or none.
QString avatarColor(const QString &initials);

} // namespace kelva::portal
