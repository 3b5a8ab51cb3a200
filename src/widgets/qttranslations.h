#pragma once

class QCoreApplication;

namespace kelva::widgets {

// Installs Qt's own Turkish texts (its dialogs, standard buttons and context menus) from
// Qt's translations folder, whatever the system's language: the learner reads Turkish
// everywhere. Returns false, and Qt's texts stay in English, when the file is missing.
bool installQtTranslations(QCoreApplication &app);

} // namespace kelva::widgets
