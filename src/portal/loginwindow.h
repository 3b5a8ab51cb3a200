#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QUrl;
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
    // checked with the portal (one call, at most `timeoutMs`). Accepted, it becomes the
    // window's token and the learner's name is shown; refused, the stored token is
    // blanked. Any other failure (no portal, a bad answer) leaves the window signed out
    // and prints one line without the token. Without a stored token no call is made.
    void readToken();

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
    // They leave the outcome in `returnValue`. A failed direct upload throws.
    void uploadCloud(editor::CodeEditor *textpad, const std::optional<QString> &log);
    void teacherUpCloud(editor::CodeEditor *textpad);
    // The cloud file list of the signed-in learner.
    void downloadCloud();

    // The main window's "Buluta Gönder" and "Öğretmene Gönder" whole: the road above,
    // then the tab and the recent list follow what became of the program's file (a new
    // file names the tab; a refused new file is deleted again and the program unnamed).
    // Nothing is thrown: a failure prints "error show settings: " and its text.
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

    // Whether a token may be sent to `address`: only over https, or over plain http to
    // this machine itself (the local stand-in portal).
    static bool safeAddress(const QUrl &address);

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
    void retranslateUi();
    void setupUi();
    // The signed-in look for `fullName`; `restored` picks the start-up restore's styles.
    void showSignedIn(const QString &fullName, bool restored);
    void showSignedOut();
    void setAccount(const QString &text);
    // The shared checks of the two roads; false when one stopped the command.
    bool mayUpload(editor::CodeEditor *textpad, const QString &noEditor, const QString &empty);
    void followOutcome(editor::CodeEditor *textPad, QTabWidget *notebook, files::RecentManager *rm);

    PortalHost *m_host;
    QPointer<QLabel> parentImage;
    QString m_serverAddress;
};

} // namespace kelva::portal
