/*
 * Builds a new font from two settings at each call; fonts handed out earlier do not follow later
 * changes.
 */
#include "widgets/interfacefont.h"

#include "config/settings.h"

namespace kelva::widgets {

QFont interfaceFont(const config::Settings &settings, int grow)
{
    QFont font;
    font.setFamily(settings.text(config::keys::editorFont));
    font.setPointSize(settings.number(config::keys::editorFontSize) + grow);
    return font;
}

} // namespace kelva::widgets
