#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QTabWidget;

namespace kelva::editor {
class CodeEditor;
}
namespace kelva::files {
class RecentManager;
}

namespace kelva::portal {

class Login;
class PortalHost;
class fileUploadWindow;

// The portal session pop-up under the header's user picture: an avatar with the learner's
// initials and a welcome line, or "Oturum açılmadı", over two buttons (register or change
// the password; sign in or sign out). It also holds the session: `loginOk` and the
// sign-in dialog `SW`, whose token the cloud commands send. Built hidden; the main window
// shows it when the picture is clicked. GUI thread only.
class LoginWindow : public QWidget
{
    Q_OBJECT

public:
    // `serverAddress` is the portal's base address from the settings.
    LoginWindow(PortalHost *host, QLabel *userPicture, const QString &serverAddress,
                QWidget *parent = nullptr);
    ~LoginWindow() override;

    // Restores the session of an earlier run from "Config/token": the stored token is
    // checked with the portal (one call, at most `timeoutMs`, answered from the event
    // loop). Accepted, it becomes the window's token and the learner's name is shown;
    // refused, the stored token is blanked. Any other failure (no portal, a bad answer)
    // leaves the window signed out and prints one line without the token. Without a
    // stored token no call is made. `then` runs once the restore is over (at once when
    // there was nothing to ask); an answer that comes after a sign-in changes nothing.
    void readToken(std::function<void()> then = {});

    // Where the pop-up goes for a main window whose frame is `frame` and whose user icon
    // is `icon` big: its right edge at the window's right edge, its top two icon heights
    // below the window's top (worked out as the window always has, in floating point).
    static QPoint popupPosition(const QRect &frame, const QSize &icon, int popupWidth);
    // Moves the pop-up there for `window` and `icon`, and shows it.
    void showUnder(const QWidget *window, const QWidget *icon);

    // The lower button: signs in through the sign-in dialog, or signs out.
    void UserSignInClick();
    // The upper button: registration while signed out, the password reset while signed in.
    void UserRegisterChangePasswordClick();

    // The cloud and teacher roads for the program in `textpad` (none: no program open).
    // They leave the outcome in `returnValue` and then run `then`, once the dialog has
    // closed or, for a program with a file, once the portal has answered. A direct
    // upload that failed prints its text and runs no `then`.
    void uploadCloud(editor::CodeEditor *textpad, const std::optional<QString> &log,
                     std::function<void()> then = {});
    void teacherUpCloud(editor::CodeEditor *textpad, std::function<void()> then = {});
    // The cloud file list of the signed-in learner, shown when the portal has answered.
    void downloadCloud();

    // The main window's "Buluta Gönder" and "Öğretmene Gönder" whole: the road above,
    // then the tab the program was sent from and the recent list follow what became of
    // the program's file (a new file names the tab; a refused new file is deleted again
    // and the program unnamed). Nothing is thrown: a failure prints
    // "error show settings: " and its text.
    void sendCloud(editor::CodeEditor *textPad, const QString &log, QTabWidget *notebook,
                   files::RecentManager *rm);
    void sendTeacher(editor::CodeEditor *textPad, QTabWidget *notebook, files::RecentManager *rm);

    // How long one portal call may take before it counts as failed.
    int timeoutMs = 5000;
    // The greeting line ("Hoşgeldin " and the learner's name, or "Oturum açılmadı").
    QString accountText;

    // The token stored in `path`: the last line whose key is exactly "token", blanks
    // stripped. No value when there is none or it is empty.
    static std::optional<QString> storedToken(const QString &path);

    QString serverAddress() const { return m_serverAddress; }
    // The session token while signed in.
    std::optional<QString> sessionToken() const;

    int returnValue = 0;
    bool loginOk = false;

    QLabel *lbl_img_user = nullptr;
    QLabel *lbl_user_account = nullptr;
    QPushButton *btn_register = nullptr;
    QPushButton *btn_signIn = nullptr;
    std::unique_ptr<Login> SW;

private:
    // Where a sent program came from, for the reaction once the road is over.
    struct Sent
    {
        QPointer<editor::CodeEditor> textPad;
        QPointer<QTabWidget> notebook;
        QPointer<QWidget> tab;
        files::RecentManager *rm = nullptr;
    };
    static Sent sentFrom(editor::CodeEditor *textPad, QTabWidget *notebook,
                         files::RecentManager *rm);
    void settleCommand(const Sent &sent);
    void runRoad(fileUploadWindow *dialog, bool shown, void (fileUploadWindow::*road)(),
                 std::function<void()> then);
    void restore(const QString &tokenPath, const QString &token,
                 const std::optional<QJsonObject> &reply, const QString &error);
    void showCloudFiles(const QJsonObject &answer);
    void retranslateUi();
    void setupUi();
    // The signed-in look for `fullName`; `restored` picks the start-up restore's styles.
    void showSignedIn(const QString &fullName, bool restored);
    void showSignedOut();
    void setAccount(const QString &text);
    // The shared checks of the two roads; false when one stopped the command.
    bool mayUpload(editor::CodeEditor *textpad, const QString &noEditor, const QString &empty);
    // The interface font of the window's settings for the dialogs it opens.
    QFont formFont() const;
    void followOutcome(const Sent &sent);

    PortalHost *m_host;
    QPointer<QLabel> parentImage;
    QString m_serverAddress;
};

} // namespace kelva::portal
