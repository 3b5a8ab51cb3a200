#include "exam/examportal.h"

#include "portal/loginwindow.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

namespace kelva::exam {

namespace {
// Sends one request and waits for its whole answer; nothing when it did not finish.
std::optional<QByteArray> send(const QString &address, const QString &token, int timeoutMs,
                               const std::function<QNetworkReply *(QNetworkAccessManager &,
                                                                   QNetworkRequest &)> &post,
                               QString *error)
{
    const QUrl url(address);
    if (!portal::LoginWindow::safeAddress(url)) {
        *error = QStringLiteral("the portal address is not https: ") + url.toString(QUrl::RemoveUserInfo);
        return std::nullopt;
    }
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setTransferTimeout(timeoutMs);
    std::unique_ptr<QNetworkReply> reply(post(network, request));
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
    // An HTTP error status still has a body worth reading; a failed transport has none.
    if (reply->error() != QNetworkReply::NoError
        && !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        *error = reply->errorString();
        return std::nullopt;
    }
    return reply->readAll();
}
} // namespace

std::optional<QByteArray> postFormRaw(const QString &address, const QString &token,
                                      const QUrlQuery &form, int timeoutMs, QString *error)
{
    return send(address, token, timeoutMs,
                [&](QNetworkAccessManager &network, QNetworkRequest &request) {
                    request.setHeader(QNetworkRequest::ContentTypeHeader,
                                      QStringLiteral("application/x-www-form-urlencoded"));
                    return network.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
                },
                error);
}

std::optional<QJsonObject> postMultipart(const QString &address, const QString &token,
                                         const QList<QPair<QString, QString>> &fields,
                                         const QList<UploadFile> &files, int timeoutMs,
                                         QString *error)
{
    auto escapeName = [](QString name) {
        return name.replace(QLatin1Char('"'), QStringLiteral("%22"))
            .replace(QLatin1Char('\r'), QStringLiteral("%0D"))
            .replace(QLatin1Char('\n'), QStringLiteral("%0A"));
    };
    const std::optional<QByteArray> body = send(
        address, token, timeoutMs,
        [&](QNetworkAccessManager &network, QNetworkRequest &request) {
            auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
            for (const auto &field : fields) {
                QHttpPart part;
                part.setRawHeader("Content-Disposition",
                                  QStringLiteral("form-data; name=\"%1\"").arg(escapeName(field.first)).toUtf8());
                part.setBody(field.second.toUtf8());
                multi->append(part);
            }
            for (const UploadFile &file : files) {
                QHttpPart part;
                // The file name goes out as UTF-8: exam names carry Turkish letters.
                part.setRawHeader("Content-Disposition",
                                  QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                                      .arg(escapeName(file.field), escapeName(file.fileName))
                                      .toUtf8());
                part.setRawHeader("Content-Type", file.contentType.toUtf8());
                part.setBody(file.content);
                multi->append(part);
            }
            QNetworkReply *reply = network.post(request, multi);
            multi->setParent(reply);
            return reply;
        },
        error);
    if (!body)
        return std::nullopt;
    const QJsonDocument answer = QJsonDocument::fromJson(*body);
    if (!answer.isObject()) {
        *error = QStringLiteral("the portal's answer is not JSON");
        return std::nullopt;
    }
    return answer.object();
}

} // namespace kelva::exam
