#include "portal/portalcall.h"

#include "core/machineid.h"
#include "core/report.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

namespace kelva::portal {

namespace failure {

QString notSafe()
{
    return QStringLiteral(
        "Portalın adresi güvenli (https) bir adres değil, bu yüzden portala bağlanılmadı. "
        "Ayarlardaki sunucu adresini öğretmeninizle birlikte kontrol edin.");
}
QString refused()
{
    return QStringLiteral(
        "Portala bağlanılamadı: sunucu bağlantıyı kabul etmedi. İnternet bağlantınızı ve "
        "ayarlardaki sunucu adresini kontrol edip biraz sonra tekrar deneyin.");
}
QString noHost()
{
    return QStringLiteral(
        "Portalın sunucusu bulunamadı. İnternet bağlantınızı ve ayarlardaki sunucu "
        "adresini kontrol edip tekrar deneyin.");
}
QString timedOut()
{
    return QStringLiteral(
        "Portal zamanında cevap vermedi. Bağlantınızı kontrol edip biraz sonra tekrar "
        "deneyin.");
}
QString tooLarge()
{
    return QStringLiteral(
        "Portalın cevabı 32 MB sınırını aştığı için alınmadı. Biraz sonra tekrar deneyin; "
        "sorun sürerse öğretmeninize haber verin.");
}
QString certificate()
{
    return QStringLiteral(
        "Portalın güvenlik sertifikası doğrulanamadı, bu yüzden bağlantı kesildi. "
        "Bilgisayarınızın tarih ve saatini kontrol edin; sorun sürerse öğretmeninize "
        "haber verin.");
}
QString network()
{
    return QStringLiteral(
        "Portalla bağlantı kurulamadı. İnternet bağlantınızı kontrol edip biraz sonra "
        "tekrar deneyin.");
}
QString httpError(int status)
{
    return QStringLiteral(
               "Portal isteği bir hatayla geri çevirdi (HTTP %1). Biraz sonra tekrar deneyin; "
               "sorun sürerse öğretmeninize haber verin.")
        .arg(status);
}
QString notJson()
{
    return QStringLiteral("Portalın cevabı okunamadı. Biraz sonra tekrar deneyin; sorun sürerse "
                          "öğretmeninize haber verin.");
}
QString incomplete()
{
    return QStringLiteral(
        "Portalın cevabı eksik geldi, işlem tamamlanamadı. Biraz sonra tekrar deneyin; "
        "sorun sürerse öğretmeninize haber verin.");
}
QString noReason()
{
    return QStringLiteral(
        "Portal isteği kabul etmedi ama nedenini bildirmedi. Bilgilerinizi kontrol edip "
        "tekrar deneyin.");
}

} // namespace failure

namespace {

// How a failed call is named in the report. The address carries no secret: the token
// travels in a header.
QString failedCall(const QString &address)
{
    return QStringLiteral("error portal call ") + QUrl(address).path();
}

// What one transfer brought back: a body and its status, or the learner's sentence.
struct Outcome
{
    int status = 0; // the HTTP status; 0 when no answer arrived
    QByteArray body;
    QString failure; // empty when an answer arrived
    QString detail;  // the technical side of a failure
};

// The most the network keeps of a reply that has not been read yet.
constexpr qint64 ReadBufferBytes = 256 * 1024;

// Calls started and not yet answered, their callbacks included.
int underWay = 0;

// The network of every portal call: one per process, living on the GUI thread.
QNetworkAccessManager *network()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return shared;
}

// Follows one reply to its end: at most `timeoutMs` in all and MaxAnswerBytes of body,
// then hands the outcome to `done` once and deletes the reply.
class Transfer : public QObject
{
public:
    Transfer(QNetworkReply *reply, int timeoutMs, QObject *context,
             std::function<void(const Outcome &)> done)
        : QObject(network()),
          m_reply(reply),
          m_done(std::move(done))
    {
        m_reply->setParent(this);
        // The caller went away: the call ends unheard.
        connect(context, &QObject::destroyed, this, [this] {
            m_done = nullptr;
            stop(QString(), QString());
        });
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this,
                [this] { stop(failure::timedOut(), QStringLiteral("timed out")); });
        // What the network holds for the reply beyond what take() has read: without a
        // bound, an answer that never ends would pile up there whenever the GUI thread is
        // busy, however small the cap on the body. The network thread learns the bound
        // only once the request has started there, which happens from the event loop
        // after post() has returned: it is set again from the event loop, after that start.
        m_reply->setReadBufferSize(ReadBufferBytes);
        QMetaObject::invokeMethod(
            m_reply, [reply = m_reply] { reply->setReadBufferSize(ReadBufferBytes); },
            Qt::QueuedConnection);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > MaxAnswerBytes)
                stop(failure::tooLarge(),
                     QStringLiteral("announced %1 bytes").arg(length.toLongLong()));
            // The call asks for the body as it is: a packed one would be unpacked by the
            // network beyond any count, so it is refused unread.
            const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
            if (!encoding.isEmpty() && encoding != "identity")
                stop(failure::notJson(),
                     QStringLiteral("answer encoded as ") + QString::fromLatin1(encoding));
        });
        connect(m_reply, &QNetworkReply::readyRead, this, [this] { take(); });
        connect(m_reply, &QNetworkReply::finished, this, [this] { finish(); });
        m_timer.start(timeoutMs);
        ++underWay;
    }
    ~Transfer() override
    {
        if (!m_counted)
            --underWay;
    }

private:
    void take()
    {
        if (m_over)
            return;
        readAvailable();
        if (m_body.size() > MaxAnswerBytes)
            stop(failure::tooLarge(), QStringLiteral("more than %1 bytes").arg(MaxAnswerBytes));
    }

    // Moves what has arrived into the body, at most one byte past the cap; reads only
    // what is there, so that no buffer of the cap's size is made for a few bytes.
    void readAvailable()
    {
        const qint64 room = MaxAnswerBytes + 1 - m_body.size();
        const qint64 ready = qMin(room, m_reply->bytesAvailable());
        if (ready > 0)
            m_body += m_reply->read(ready);
    }

    // Ends the transfer early with `text`.
    void stop(const QString &text, const QString &detail)
    {
        if (m_over || m_reply->isFinished())
            return;
        m_outcome.failure = text;
        m_outcome.detail = detail;
        m_body.clear();
        m_over = true;
        m_reply->abort(); // emits finished
    }

    void finish()
    {
        m_timer.stop();
        if (!m_over) {
            readAvailable();
            if (m_body.size() > MaxAnswerBytes) {
                m_outcome.failure = failure::tooLarge();
                m_outcome.detail = QStringLiteral("more than %1 bytes").arg(MaxAnswerBytes);
            }
            m_over = true;
        }
        if (m_outcome.failure.isEmpty()) {
            const QVariant code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (m_reply->error() != QNetworkReply::NoError && !code.isValid()) {
                m_outcome.detail = m_reply->errorString();
                switch (m_reply->error()) {
                case QNetworkReply::ConnectionRefusedError:
                    m_outcome.failure = failure::refused();
                    break;
                case QNetworkReply::HostNotFoundError: m_outcome.failure = failure::noHost(); break;
                case QNetworkReply::TimeoutError:
                case QNetworkReply::OperationCanceledError:
                    m_outcome.failure = failure::timedOut();
                    break;
                case QNetworkReply::SslHandshakeFailedError:
                    m_outcome.failure = failure::certificate();
                    break;
                default: m_outcome.failure = failure::network(); break;
                }
            } else {
                m_outcome.status = code.toInt();
                m_outcome.body = m_body;
                if (m_reply->error() != QNetworkReply::NoError)
                    m_outcome.detail = m_reply->errorString();
            }
        }
        m_body.clear();
        auto done = std::move(m_done);
        const Outcome outcome = m_outcome;
        deleteLater();
        if (done)
            done(outcome);
        m_counted = true;
        --underWay;
    }

    QNetworkReply *m_reply;
    std::function<void(const Outcome &)> m_done;
    QTimer m_timer;
    QByteArray m_body;
    Outcome m_outcome;
    bool m_over = false;
    bool m_counted = false; // no longer under way
};

// Follows `reply` for `context`; `done` runs once with the outcome, from the event loop.
void follow(QNetworkReply *reply, int timeoutMs, QObject *context,
            std::function<void(const Outcome &)> done)
{
    new Transfer(reply, timeoutMs, context ? context : network(), std::move(done));
}

// A call refused before it was made is told from the event loop as well, so that every
// caller meets its answer the same way.
void refuseLater(QObject *context, std::function<void()> tell)
{
    ++underWay;
    QPointer<QObject> guard(context ? context : network());
    QTimer::singleShot(0, network(), [guard, tell = std::move(tell)] {
        if (guard)
            tell();
        --underWay;
    });
}

// A transfer's outcome read as the portal's JSON object.
std::optional<PortalAnswer> jsonOf(const Outcome &outcome, const QString &address, QString *error)
{
    if (!outcome.failure.isEmpty()) {
        core::reportFailure(lcPortal, failedCall(address), outcome.detail);
        *error = outcome.failure;
        return std::nullopt;
    }
    const QJsonDocument answer = QJsonDocument::fromJson(outcome.body);
    if (!answer.isObject()) {
        const bool httpFailed = outcome.status < 200 || outcome.status >= 300;
        core::reportFailure(lcPortal, failedCall(address),
                            httpFailed && !outcome.detail.isEmpty()
                                ? outcome.detail
                                : QStringLiteral("the answer is not JSON"));
        *error = httpFailed ? failure::httpError(outcome.status) : failure::notJson();
        return std::nullopt;
    }
    PortalAnswer out;
    out.status = outcome.status;
    out.json = answer.object();
    return out;
}

// A caller that needs only the JSON object.
AnswerDone withoutStatus(JsonDone done)
{
    return
        [done = std::move(done)](const std::optional<PortalAnswer> &answer, const QString &error) {
            done(answer ? std::optional<QJsonObject>(answer->json) : std::nullopt, error);
        };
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

std::optional<QNetworkRequest> makeRequest(const QString &address, const QString &token)
{
    const QUrl url(address);
    if (!safeAddress(url)) {
        core::reportFailure(lcPortal, failedCall(address),
                            QStringLiteral("the portal address is neither https nor this machine: ")
                                + address);
        return std::nullopt;
    }
    QNetworkRequest request(url);
    // Asked for explicitly, so that the network neither offers nor unpacks gzip: the
    // bytes counted against MaxAnswerBytes are the bytes that are kept.
    request.setRawHeader("Accept-Encoding", "identity");
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    return request;
}

QNetworkReply *postFormReply(const QNetworkRequest &base, const QUrlQuery &form)
{
    QNetworkRequest request = base;
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    return network()->post(request, formBody(form));
}

} // namespace

int callsUnderWay()
{
    return underWay;
}

bool safeAddress(const QUrl &address)
{
    if (address.scheme() == QLatin1String("https"))
        return true;
    if (address.scheme() != QLatin1String("http"))
        return false;
    const QHostAddress host(address.host());
    return address.host() == QLatin1String("localhost") || host.isLoopback();
}

void postFormWithStatus(const QString &address, const QString &token, const QUrlQuery &form,
                        int timeoutMs, QObject *context, AnswerDone done)
{
    const auto request = makeRequest(address, token);
    if (!request)
        return refuseLater(context, [done] { done(std::nullopt, failure::notSafe()); });
    follow(postFormReply(*request, form), timeoutMs, context,
           [address, done](const Outcome &outcome) {
               QString error;
               const auto answer = jsonOf(outcome, address, &error);
               done(answer, error);
           });
}

void postFormRaw(const QString &address, const QString &token, const QUrlQuery &form, int timeoutMs,
                 QObject *context, RawDone done)
{
    const auto request = makeRequest(address, token);
    if (!request)
        return refuseLater(context, [done] { done(std::nullopt, 0, failure::notSafe()); });
    follow(postFormReply(*request, form), timeoutMs, context,
           [address, done](const Outcome &outcome) {
               // An HTTP error status still has a body worth reading; a failed transport has none.
               if (!outcome.failure.isEmpty()) {
                   core::reportFailure(lcPortal, failedCall(address), outcome.detail);
                   return done(std::nullopt, 0, outcome.failure);
               }
               done(outcome.body, outcome.status, QString());
           });
}

void postForm(const QString &address, const QString &token, const QUrlQuery &form, int timeoutMs,
              QObject *context, JsonDone done)
{
    postFormWithStatus(address, token, form, timeoutMs, context, withoutStatus(std::move(done)));
}

void postMultipart(const QString &address, const QString &token,
                   const QList<QPair<QString, QString>> &fields, const QList<FilePart> &files,
                   int timeoutMs, QObject *context, JsonDone done)
{
    postMultipartWithStatus(address, token, fields, files, timeoutMs, context,
                            withoutStatus(std::move(done)));
}

void postMultipartWithStatus(const QString &address, const QString &token,
                             const QList<QPair<QString, QString>> &fields,
                             const QList<FilePart> &files, int timeoutMs, QObject *context,
                             AnswerDone done)
{
    const auto request = makeRequest(address, token);
    if (!request)
        return refuseLater(context, [done] { done(std::nullopt, failure::notSafe()); });
    auto *body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    auto quoted = [](const QString &text) {
        QString out = text;
        out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('"'), QStringLiteral("\\\""));
        out.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        return out;
    };
    for (const auto &field : fields) {
        QHttpPart part;
        part.setRawHeader(
            "Content-Disposition",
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
    QNetworkReply *reply = network()->post(*request, body);
    body->setParent(reply);
    follow(reply, timeoutMs, context, [address, done](const Outcome &outcome) {
        QString error;
        const auto answer = jsonOf(outcome, address, &error);
        done(answer, error);
    });
}

QString macAddress()
{
    // The same node number as the logs' machine id.
    return core::macAddressText();
}

bool answerOk(const QJsonObject &answer)
{
    const QJsonValue ok = answer.value(QStringLiteral("ok"));
    return ok.isBool() ? ok.toBool() : (ok.isDouble() && ok.toDouble() == 1.0);
}

QString withoutControls(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        // Cc: C0, DEL and C1; U+2028 and U+2029 end a line as well. Cf: the direction
        // overrides and isolates (U+202A-U+202E, U+2066-U+2069), marks and zero-width
        // characters, with which "gpj.exe" could be shown as "exe.jpg".
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c == QChar(0x2028) || c == QChar(0x2029))
            continue;
        out += c;
    }
    return out;
}

} // namespace kelva::portal
