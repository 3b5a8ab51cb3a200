#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>
#include <stdexcept>

namespace kelva::config {
class Settings;
}

namespace kelva::exam {

class ExamWindow;

// What an exam window needs of the main window: the editor tabs it checks at the start,
// the current editor whose program is the answer, and the exam state it clears at the
// end. The main window implements it; tests give a small fake. GUI thread only.
class ExamHost
{
public:
    virtual ~ExamHost() = default;

    virtual int editorTabCount() = 0;
    // False when no editor is current (no tab open).
    virtual bool hasCurrentEditor() = 0;
    virtual QString currentEditorText() = 0;
    // The current editor's file, nothing for a program that was never saved.
    virtual std::optional<QString> currentEditorFile() = 0;
    virtual void setCurrentEditorFile(const QString &path) = 0;
    // Opens one new empty editor tab and makes it the current one.
    virtual void openEmptyEditor() = 0;
    // Where on the screen a floating box of `size` covers none of the window's buttons
    // (its top-left corner); nothing when the host knows no such place.
    virtual std::optional<QPoint> countdownPlace(const QSize &size)
    {
        (void)size;
        return std::nullopt;
    }

    // No exam is open any more (the main window's open exam becomes none).
    virtual void clearOpenExam() = 0;
    // `window` has closed; the main window forgets it only if it still holds that window.
    virtual void examWindowClosed(ExamWindow *window) = 0;
    // The portal accepted a submission: refresh the exam list and its badge.
    virtual void refreshExams() = 0;
    // The program's settings (portal address, exam log, fonts).
    virtual config::Settings &settings() = 0;
};

// The settings an exam window's boxes are shown in: its host's. A window without a host
// cannot start and has none; asking for them throws std::logic_error.
inline config::Settings &hostSettings(ExamHost *host)
{
    if (!host)
        throw std::logic_error("the exam window has no main window to take the settings from");
    return host->settings();
}

} // namespace kelva::exam
