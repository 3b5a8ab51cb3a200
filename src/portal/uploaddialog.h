#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QPointer>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;

namespace kelva::config {
class Settings;
}
namespace kelva::editor {
class CodeEditor;
}

namespace kelva::portal {

// The small "Bulut Yöneticisi" dialog through which a program goes to the portal: into the
// learner's cloud box (`cloud` true) or to the teacher. Each attempt first saves the
// program: a program without a file under the name typed here, as a new file in the
// KelvaKutu box folder (never over an existing file); a program with a file in place.
// Then the cloud road uploads it, the teacher road asks and sends it.
//
// `returnValue` tells the main window what became of a file this dialog created:
// 0 none was created, 1 it was created and not refused, 2 the portal refused it.
// The portal calls are answered from the event loop; `ended` tells that an attempt is
// over, whatever became of it. GUI thread only; every box is modal.
class fileUploadWindow : public QDialog
{
    Q_OBJECT

public:
    // The boxes are in the font of `settings`, which outlive the dialog.
    fileUploadWindow(const config::Settings &settings, editor::CodeEditor *textpad,
                     const QString &token, const std::optional<QString> &log, bool cloud,
                     const QString &serverAddress, QWidget *parent = nullptr,
                     const QFont &font = QFont());

    // The cloud road. When the dialog is not shown (the program had a file), a failure
    // is left in `hiddenFailure` for the command to report; shown, it is told in a box.
    // A press while an attempt is under way is let go.
    void uploadCloud();
    // The teacher road: the save, then the question, then the send.
    void uploadTeacher();
    void sendTeacherClick();
    void sendTeacherButton();

    // The failure of the last attempt made without the dialog shown; empty when none.
    QString hiddenFailure;

    int returnValue = 0;
    QLineEdit *inputName = nullptr;
    QPushButton *button = nullptr;
    QString directoryPath;
    QString userMess;
    int timeoutMs = 5000;

    // The stored file name for a typed name: everything from the first "." dropped, ".py" added.
    static QString storedName(const QString &typed);

signals:
    // An attempt of either road is over (saved, sent, refused, failed or given up).
    void ended();

private:
    // The saving step. Gives the success template and whether the road goes on.
    std::optional<QString> saveProgram(const QString &inPlace, const QString &asNew,
                                       const QString &clashIcon);
    // The portal's answer to an upload or a send: the success box and closing, or the
    // refusal; `returnValue` follows.
    void settle(const std::optional<QJsonObject> &answer, const QString &error,
                const QString &templ, bool quietWhenHidden);
    // Tells a failure: in a box while the dialog shows, else (when `quietWhenHidden`)
    // into `hiddenFailure`.
    void failure(const QString &text, bool quietWhenHidden);
    void endRoad();
    // The school's answer taken in; true when the send itself went out.
    bool sendToTeacher(const std::optional<QJsonObject> &institution, const QString &error);
    QString baseName() const;

    const config::Settings &m_settings;
    QPointer<editor::CodeEditor> m_textpad;
    QString m_token;
    std::optional<QString> m_log;
    bool m_cloud;
    QString m_serverAddress;
    bool m_busy = false;
    bool m_sending = false;
};

} // namespace kelva::portal
