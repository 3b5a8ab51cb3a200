#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>

class QPushButton;
class QTimer;

namespace kelva::config {
class Configuration;
}

namespace kelva::exam {

class ExamWindow;

// Ends one started exam: asks for confirmation while time is left (none at the
// time-out), saves the learner's answer program from the main window's current editor
// (an unsaved program as a new file in the box folder), uploads it with the exam log,
// closes the exam and countdown windows and reports the outcome. Never shown; the
// constructor runs the whole dialogue, so by its return the exam has been submitted or
// resumed. GUI thread only.
class SendWindow : public QMainWindow
{
    Q_OBJECT

public:
    SendWindow(ExamWindow *parent, QPushButton *startExamBtn, int time_left_int, QTimer *timer);
    ~SendWindow() override;

    void stopExam1(); // goes on: submits and closes
    void stopExam2(); // cancels: the exam's countdown resumes
    // Saves and uploads; true when the portal accepted the submission.
    bool finishExam();

    QPointer<ExamWindow> exam;
    QPointer<QPushButton> startExamBtn;
    int time_left_int = 0;
    QPointer<QTimer> timer;
    std::unique_ptr<config::Configuration> c;
    QString serverAddress;
    QString directoryPath;
};

} // namespace kelva::exam
