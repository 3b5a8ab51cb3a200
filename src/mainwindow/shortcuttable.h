#pragma once

#include <QString>

namespace kelva::mainwindow {

// The HTML table of keyboard shortcuts that the status bar's "Kısayollar" button shows.
QString shortcutTableHtml();

} // namespace kelva::mainwindow
