#include "portal/portalcall.h"

#include "portal/loginwindow.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace kelva::portal {

std::optional<QJsonObject> postForm(const QString &address, const QString &token,
                                    const QUrlQuery &form, int timeoutMs, QString *error)
{
    const QUrl url(address);
    if (!LoginWindow::safeAddress(url)) {
        *error = QStringLiteral("the portal address is not https: ") + address;
        return std::nullopt;
    }
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(timeoutMs);
    std::unique_ptr<QNetworkReply> reply(
        network.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
    if (!reply->isFinished()) {
        QEventLoop wait;
        QTimer::singleShot(timeoutMs, &wait, &QEventLoop::quit);
        QObject::connect(reply.get(), &QNetworkReply::finished, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!reply->isFinished()) {
        reply->abort();
        *error = QStringLiteral("the portal did not answer in time");
        return std::nullopt;
    }
    const QJsonDocument answer = QJsonDocument::fromJson(reply->readAll());
    if (!answer.isObject()) {
        *error = reply->error() == QNetworkReply::NoError ? QStringLiteral("the portal's answer is not JSON")
                                                          : reply->errorString();
        return std::nullopt;
    }
    return answer.object();
}

} // namespace kelva::portal
