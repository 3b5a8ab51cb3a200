#include "portal/loginwindow.h"

#include "core/programdir.h"
#include "portal/portalhost.h"

#include <QFile>
#include <QLabel>
#include <QVBoxLayout>

namespace kelva::portal {

LoginWindow::LoginWindow(PortalHost *host, QLabel *userPicture, const QString &serverAddress,
                         QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_host(host)
    , parentImage(userPicture)
    , m_serverAddress(serverAddress)
{
    setObjectName(QStringLiteral("loginWindow"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Kullanıcı Girişi"), this);
    title->setObjectName(QStringLiteral("lblLoginTitle"));
    layout->addWidget(title);
    resize(300, 120);
}

std::optional<QString> LoginWindow::storedToken(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<QString> token;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0 || line.left(colon).trimmed() != QLatin1String("token"))
            continue;
        token = line.mid(colon + 1).trimmed();
    }
    if (token && token->isEmpty())
        return std::nullopt;
    return token;
}

void LoginWindow::readToken()
{
    // Without a stored token there is nothing to restore and no portal call is made.
    // Checking a stored token with the portal belongs to the sign-in work; until then
    // the window starts signed out.
    const auto token = storedToken(QString::fromStdString(core::programDir()) + "Config/token");
    Q_UNUSED(token);
}

} // namespace kelva::portal
