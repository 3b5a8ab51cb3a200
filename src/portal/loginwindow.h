#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QUrl;

class QLabel;

namespace kelva::portal {

class PortalHost;

// The portal session pop-up beside the header's user picture. It is built hidden;
// the main window shows it when the picture is clicked. GUI thread only.
class LoginWindow : public QWidget
{
    Q_OBJECT

public:
    // `serverAddress` is the portal's base address from the settings.
    LoginWindow(PortalHost *host, QLabel *userPicture, const QString &serverAddress,
                QWidget *parent = nullptr);

    // Restores the session of an earlier run from "Config/token": the stored token is
    // checked with the portal (one call, at most `timeoutMs`). Accepted, it becomes the
    // window's token and the learner's name is shown; refused, the stored token is
    // blanked. Any other failure (no portal, a bad answer) leaves the window signed out
    // and prints one line. Without a stored token no call is made.
    void readToken();

    // How long one portal call may take before it counts as failed.
    int timeoutMs = 5000;
    // The greeting after a restored session ("Hoşgeldin " and the learner's name).
    QString accountText;

    // The token stored in `path`: the last line whose key is exactly "token", blanks
    // stripped. No value when there is none or it is empty.
    static std::optional<QString> storedToken(const QString &path);

    // Whether a token may be sent to `address`: only over https, or over plain http to
    // this machine itself (the local stand-in portal).
    static bool safeAddress(const QUrl &address);

    QString serverAddress() const { return m_serverAddress; }

    int returnValue = 0;
    bool loginOk = false;

private:
    PortalHost *m_host;
    QPointer<QLabel> parentImage;
    QString m_serverAddress;
};

} // namespace kelva::portal
