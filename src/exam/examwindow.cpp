#include "exam/examwindow.h"

namespace kelva::exam {

ExamWindow::ExamWindow(const QString &lessonName, QWidget *parent)
    : QWidget(parent)
    , lesson(lessonName)
{
    setObjectName(QStringLiteral("examWindow"));
    setWindowTitle(lessonName);
}

} // namespace kelva::exam
