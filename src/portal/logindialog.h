#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QLabel>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace kelva::portal {

class PortalHost;

// The show-password link: the password is readable only while a mouse button is held on
// it. It follows no link and emits nothing.
class PasswordPeek : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void pressed();
    void released();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The sign-in dialog ("Giriş Yap"), or in its password-reset mode ("Şifremi Değiştir")
// the e-mail field and the reset button alone. Run modally by the user pop-up; it closes
// as accepted only after the portal accepted the learner, having handed the token to the
// host and to the token file. The password lives only in its field. GUI thread only.
class Login : public QDialog
{
    Q_OBJECT

public:
    Login(PortalHost *host, const QString &serverAddress, bool passReset = false,
          QWidget *parent = nullptr);

    // "Giriş Yap": asks the portal; the answer is taken in when it comes. A press while
    // a call is under way is let go.
    void login();
    // Writes the token line of the token file; throws std::runtime_error.
    void storeToken(const QString &token);
    void changePassClick();
    // Asks for the reset; `done` gets true: the portal took it; false: it refused (its
    // text was shown); no value: an answer of status 200 whose ok was not true, or a
    // failed call (told to the learner).
    void sendResetRequest(const QString &email,
                          std::function<void(const std::optional<bool> &)> done);

    bool passReset() const { return m_passReset; }
    // Whether a call of this dialog is under way.
    bool busy() const { return m_busy; }

    QLineEdit *input_email = nullptr;
    QLineEdit *input_sifre = nullptr;
    PasswordPeek *labelPass = nullptr;
    QPushButton *button = nullptr;
    QPushButton *buttonChangePass = nullptr;

    // Set by a successful sign-in (or by the start-up restore on a dialog never shown).
    std::optional<QString> token;
    std::optional<QString> kullanici;

    int timeoutMs = 5000;

private:
    void setUI();
    // Captions, fields and buttons fit their texts in the form's font; the dialog widens
    // as far as they need.
    void fitToTexts(const QList<QWidget *> &captions);
    // The sign-in answer taken in, in the order of the sign-in.
    void signIn(const QJsonObject &answer);

    PortalHost *m_host;
    QString m_serverAddress;
    bool m_passReset;
    bool m_busy = false;
};

} // namespace kelva::portal
