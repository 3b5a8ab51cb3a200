/*
 * Posts a form to the portal and hands back the raw answer body, blocking the caller until an
 * answer, a failure or the time limit. postFormRaw() only supplies the form body and its content
 * type; send() does the address check, the bearer header, the waiting and the sorting of outcomes.
 * A failure comes back as an empty optional with a text in `error`, which must therefore point to
 * a string.
 */
#include "exam/examportal.h"

#include "portal/loginwindow.h"

#include <QEventLoop>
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
    // The reply is declared after the manager, so it is destroyed first; the other way round the
    // manager would delete its child reply and this pointer would delete it again.
    std::unique_ptr<QNetworkReply> reply(post(network, request));
    if (!reply->isFinished()) {
        QEventLoop wait;
        // The transfer timeout starts again with arriving data, so this timer limits the wait as a
        // whole.
        QTimer::singleShot(timeoutMs, &wait, &QEventLoop::quit);
        QObject::connect(reply.get(), &QNetworkReply::finished, &wait, &QEventLoop::quit);
        // User input stays queued, so no click can start another action inside this wait.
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

} // namespace kelva::exam
