#include "portal/loginwindow.h"

#include "core/programdir.h"
#include "portal/portalcall.h"
#include "portal/portalhost.h"
#include "run/machineid.h"

#include <QFile>
#include <QHostAddress>
#include <QJsonObject>
#include <QPixmap>
#include <QSaveFile>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>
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

bool LoginWindow::safeAddress(const QUrl &address)
{
    if (address.scheme() == QLatin1String("https"))
        return true;
    if (address.scheme() != QLatin1String("http"))
        return false;
    const QHostAddress host(address.host());
    return address.host() == QLatin1String("localhost") || host.isLoopback();
}

namespace {
void printLine(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString initials(const QString &fullName)
{
    QString out;
    for (const QString &part : fullName.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out += part.at(0).toUpper();
    return out.left(2);
}

void blankToken(const QString &path)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("token: ");
        if (file.commit())
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
}
} // namespace

void LoginWindow::readToken()
{
    const QString tokenPath = QString::fromStdString(core::programDir()) + "Config/token";
    const auto token = storedToken(tokenPath);
    if (!token)
        return;
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("mac_address"),
                      QStringLiteral("0x") + QString::number(run::machineId(), 16));
    QString error;
    const std::optional<QJsonObject> reply = postForm(
        m_serverAddress + QStringLiteral("/api/v1/user/info"), *token, form, timeoutMs, &error);
    if (!reply) {
        printLine(QStringLiteral("error read token: ") + error);
        return;
    }
    const QJsonObject &answer = *reply;
    if (answer.value(QStringLiteral("ok")).toBool()) {
        const QString name = answer.value(QStringLiteral("result")).toObject()
                                 .value(QStringLiteral("user_fullname")).toString();
        m_host->setToken(*token);
        loginOk = true;
        accountText = QStringLiteral("Hoşgeldin ") + name;
        if (parentImage) {
            parentImage->setPixmap(QPixmap());
            parentImage->setText(initials(name));
            parentImage->setAlignment(Qt::AlignCenter);
        }
        return;
    }
    blankToken(tokenPath);
}

} // namespace kelva::portal
