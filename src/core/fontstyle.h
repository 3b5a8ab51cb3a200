#pragma once

#include <QString>

namespace kelva::core {

// A font style's name as the fonts give it ("Bold Oblique", "Condensed Book") in Turkish,
// word by word ("Kalın Eğik", "Dar Normal"); a word without a Turkish name stays.
QString turkishFontStyle(const QString &style);

} // namespace kelva::core
