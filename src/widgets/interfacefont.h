#pragma once

#include <QFont>

namespace kelva::config {
class Settings;
}

namespace kelva::widgets {

// The interface font as the settings hold it now: the family of [Font] editor_font and
// the point size of [Size] editorsize plus `grow`, each key taking its default when the
// file lacks it or holds no whole number. Only family and size are set.
QFont interfaceFont(const config::Settings &settings, int grow = 0);

} // namespace kelva::widgets
