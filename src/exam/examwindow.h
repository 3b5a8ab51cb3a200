#pragma once

#include <QString>
#include <QWidget>

namespace kelva::exam {

// The window of one online exam. While it is open and started, every usage record is
// copied into its exam log as well. GUI thread only.
class ExamWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ExamWindow(const QString &lesson = QString(), QWidget *parent = nullptr);

    // True from the moment the learner starts the exam and its log has been created.
    bool isStarted = false;
    // The exam log's path, set when the exam starts.
    QString file_to_write;
    // The exam's name.
    QString lesson;
};

} // namespace kelva::exam
