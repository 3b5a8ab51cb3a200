#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QPushButton;
class QTimer;

namespace kelva::exam {

class ExamWindow;

// Ends one started exam: asks for confirmation while time is left (none at the
// time-out), saves the learner's answer program from the main window's current editor
// (an unsaved program as a new file in the box folder) before anything is sent, uploads
// it with the exam log, closes the exam and countdown windows and reports the outcome.
// A submission that could not be saved or sent while time is left keeps the exam open
// and its countdown running, so the learner can send again; at the time-out the learner
// is told where the answer lies and to tell the teacher. Never shown; the constructor
// runs the dialogue; the submission ends when the portal has answered.
// GUI thread only.
class SendWindow : public QMainWindow
{
    Q_OBJECT

public:
    SendWindow(ExamWindow *parent, QPushButton *startExamBtn, int time_left_int, QTimer *timer);
    ~SendWindow() override;

    void stopExam1(); // goes on: submits and closes
    void stopExam2(); // cancels: the exam's countdown resumes

    enum class Outcome {
        Accepted, // the portal took the answer
        Refused,  // the portal answered that it does not take it
        Failed,   // not saved, or the request brought no usable answer
    };
    // Saves and uploads; `done` gets the outcome once the portal has answered (at once
    // when nothing could be sent). On Failed, `failure` says why in the learner's words.
    void finishExam(std::function<void(Outcome)> done);
    // Uploads the answer saved at `path` with the exam log.
    void postAnswer(const QString &path, std::function<void(Outcome)> done);
    // What follows the outcome: the exam resumes or closes, and the learner is told.
    void settle(Outcome outcome);

    QPointer<ExamWindow> exam;
    QPointer<QPushButton> startExamBtn;
    int time_left_int = 0;
    QPointer<QTimer> timer;
    QString serverAddress;
    QString directoryPath;
    // Where the answer was saved for this submission; empty while it is not.
    QString answerPath;
    QString failure;
    // The portal has answered (or nothing could be sent): the exam may close.
    bool settled = false;
};

} // namespace kelva::exam
