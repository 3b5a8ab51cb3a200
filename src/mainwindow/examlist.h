#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QWidget;

namespace kelva::config {
class Settings;
}
namespace kelva::exam {
class ExamHost;
class ExamWindow;
} // namespace kelva::exam
namespace kelva::portal {
class PortalSession;
class UserLabel;
} // namespace kelva::portal

namespace kelva::mainwindow {

// The header's exam icon and what hangs from it: the badge with the number of exams that
// can be taken now, the pop-up list of them, and the one exam window a choice opens. The
// list itself comes from the portal session. GUI thread only; nothing thrown leaves a
// handler.
class ExamList : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        portal::PortalSession *session = nullptr;
        // What an opened exam window asks of the main window.
        exam::ExamHost *examHost = nullptr;
        // The main window: the pop-up is placed by its frame.
        QWidget *window = nullptr;
        // The program's settings: the fonts of the pop-up and its rows and the exam-log
        // switch, read as they stand at each use.
        config::Settings *settings = nullptr;
        // Offers the sign-in pop-up.
        std::function<void()> signIn;
    };

    explicit ExamList(Parts parts, QObject *parent = nullptr);
    ~ExamList() override;

    // The exam icon for the header, with the badge's number on it.
    portal::UserLabel *icon() const { return m_icon; }
    QLabel *badgeText() const { return m_badgeText; }

    // Refreshes the exam list and its picture when the portal answers, then runs `then`.
    // A refresh that could not reach the portal keeps the last list, count and badge.
    void setExamImage(std::function<void()> then = {});
    // The exam icon: the list refreshed, then its pop-up.
    void exams();
    // The pop-up of the exams open now; signed out, the sign-in is offered instead.
    void showExamList();
    // Fills `list` with the exams open now, one row each.
    void loadExams(QListWidget &list);
    // The learner chose a row of the list: its exam opens, or the open one comes forward.
    void onClickExamItem(QListWidgetItem *item);

    // The pop-up while it is open.
    QDialog *popup() const;
    QListWidget *popupList() const;

    // The exam window opened from the list, while it is open, and the name of its exam.
    exam::ExamWindow *examWindow() const;
    std::optional<QString> openExam() const { return m_openExam; }
    // Whether an exam has been started in the open exam window.
    bool examRunning() const;
    void clearOpenExam() { m_openExam.reset(); }
    // `window` has closed: forgotten if it is the open one.
    void examWindowClosed(exam::ExamWindow *window);

private:
    // Sizes the open pop-up to its rows within the screen.
    void fitPopup(const QLabel &title);
    void control();

    Parts m_parts;
    portal::UserLabel *m_icon = nullptr;
    QLabel *m_badgeText = nullptr;
    int m_count = 0;
    QPointer<QDialog> m_popup;
    QPointer<QListWidget> m_popupList;
    QPointer<exam::ExamWindow> m_examWindow;
    std::optional<QString> m_openExam;
};

} // namespace kelva::mainwindow
