#include "portal/portalcall.h"

#include "portal/loginwindow.h"
#include "run/machineid.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace kelva::portal {

namespace {

// Waits for `reply` at most `timeoutMs`; false, with `error` set, when it came too late.
bool await(QNetworkReply *reply, int timeoutMs, QString *error)
{
    if (!reply->isFinished()) {
        QEventLoop wait;
        QTimer::singleShot(timeoutMs, &wait, &QEventLoop::quit);
        QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The transfer time-out cancels the reply itself; either way it came too late.
    if (!reply->isFinished() || reply->error() == QNetworkReply::OperationCanceledError) {
        reply->abort();
        *error = QStringLiteral("the portal did not answer in time");
        return false;
    }
    return true;
}

// Waits for `reply` at most `timeoutMs`, then reads its JSON object.
std::optional<PortalAnswer> finish(QNetworkReply *reply, int timeoutMs, QString *error)
{
    if (!await(reply, timeoutMs, error))
        return std::nullopt;
    const QJsonDocument answer = QJsonDocument::fromJson(reply->readAll());
    if (!answer.isObject()) {
        *error = reply->error() == QNetworkReply::NoError ? QStringLiteral("the portal's answer is not JSON")
                                                          : reply->errorString();
        return std::nullopt;
    }
    PortalAnswer out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.json = answer.object();
    return out;
}

// The form body: each name and value percent-encoded whole, so that "+", "&" and "=" in
// a password reach the portal as typed.
QByteArray formBody(const QUrlQuery &form)
{
    QByteArray body;
    for (const auto &item : form.queryItems(QUrl::FullyDecoded)) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(item.first) + '=' + QUrl::toPercentEncoding(item.second);
    }
    return body;
}

std::optional<QNetworkRequest> makeRequest(const QString &address, const QString &token,
                                           int timeoutMs, QString *error)
{
    const QUrl url(address);
    if (!LoginWindow::safeAddress(url)) {
        *error = QStringLiteral("the portal address is not https: ") + address;
        return std::nullopt;
    }
    QNetworkRequest request(url);
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setTransferTimeout(timeoutMs);
    return request;
}

} // namespace

std::optional<PortalAnswer> postFormWithStatus(const QString &address, const QString &token,
                                               const QUrlQuery &form, int timeoutMs,
                                               QString *error)
{
    auto request = makeRequest(address, token, timeoutMs, error);
    if (!request)
        return std::nullopt;
    request->setHeader(QNetworkRequest::ContentTypeHeader,
                       QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.post(*request, formBody(form)));
    return finish(reply.get(), timeoutMs, error);
}

std::optional<QByteArray> postFormRaw(const QString &address, const QString &token,
                                      const QUrlQuery &form, int timeoutMs, QString *error,
                                      int *status)
{
    auto request = makeRequest(address, token, timeoutMs, error);
    if (!request)
        return std::nullopt;
    request->setHeader(QNetworkRequest::ContentTypeHeader,
                       QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.post(*request, formBody(form)));
    if (!await(reply.get(), timeoutMs, error))
        return std::nullopt;
    // An HTTP error status still has a body worth reading; a failed transport has none.
    const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() != QNetworkReply::NoError && !code.isValid()) {
        *error = reply->errorString();
        return std::nullopt;
    }
    if (status)
        *status = code.toInt();
    return reply->readAll();
}

std::optional<QJsonObject> postForm(const QString &address, const QString &token,
                                    const QUrlQuery &form, int timeoutMs, QString *error)
{
    const auto answer = postFormWithStatus(address, token, form, timeoutMs, error);
    if (!answer)
        return std::nullopt;
    return answer->json;
}

std::optional<QJsonObject> postMultipart(const QString &address, const QString &token,
                                         const QList<QPair<QString, QString>> &fields,
                                         const QList<FilePart> &files, int timeoutMs,
                                         QString *error)
{
    auto request = makeRequest(address, token, timeoutMs, error);
    if (!request)
        return std::nullopt;
    auto *body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    auto quoted = [](const QString &text) {
        QString out = text;
        out.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        out.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        return out;
    };
    for (const auto &field : fields) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition",
                          QStringLiteral("form-data; name=\"%1\"").arg(quoted(field.first)).toUtf8());
        part.setBody(field.second.toUtf8());
        body->append(part);
    }
    for (const FilePart &file : files) {
        QHttpPart part;
        // The names go out as UTF-8: program and exam names carry Turkish letters.
        part.setRawHeader("Content-Disposition",
                          QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                              .arg(quoted(file.name), quoted(file.fileName))
                              .toUtf8());
        part.setRawHeader("Content-Type", file.contentType.toUtf8());
        part.setBody(file.content);
        body->append(part);
    }
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.post(*request, body));
    body->setParent(reply.get());
    const auto answer = finish(reply.get(), timeoutMs, error);
    if (!answer)
        return std::nullopt;
    return answer->json;
}

QString macAddress()
{
    // The same node number as the logs' machine id.
    return run::macAddressText();
}

bool answerOk(const QJsonObject &answer)
{
    const QJsonValue ok = answer.value(QStringLiteral("ok"));
    return ok.isBool() ? ok.toBool() : (ok.isDouble() && ok.toDouble() == 1.0);
}

} // namespace kelva::portal
