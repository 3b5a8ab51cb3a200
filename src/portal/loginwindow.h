#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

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

    // Restores the session of an earlier run from "Config/token". Every failure leaves
    // the window signed out, silently.
    void readToken();

    // The token stored in `path`: the last line whose key is exactly "token", blanks
    // stripped. No value when there is none or it is empty.
    static std::optional<QString> storedToken(const QString &path);

    QString serverAddress() const { return m_serverAddress; }

    int returnValue = 0;
    bool loginOk = false;

private:
    PortalHost *m_host;
    QPointer<QLabel> parentImage;
    QString m_serverAddress;
};

} // namespace kelva::portal
