#pragma once

#include "files/boxfolder.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kelva::files {

// The standard file dialogs of the file commands, with a seam so that tests can give
// the answer instead of a person. Filters are "Python programları (*.py)".
QString getSaveFileName(QWidget *parent, const QString &caption, const QString &start);
QString getOpenFileName(QWidget *parent, const QString &caption, const QString &start);
QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &start);

namespace testing {
// While set, every dialog above returns what `answer` gives (an empty list = cancelled)
// instead of opening. Pass an empty function to restore the real dialogs.
void setFileDialogAnswer(std::function<QStringList()> answer);
// The start folder or path the last dialog was given (also while answered by the seam).
QString lastDialogStart();
} // namespace testing

} // namespace kelva::files
