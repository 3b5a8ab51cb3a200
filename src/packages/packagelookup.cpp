#include "packages/packagelookup.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <utility>

namespace kelva::packages {

PackageLookup::PackageLookup(QObject *parent)
    : QObject(parent),
      m_network(new QNetworkAccessManager(this)),
      m_timer(new QTimer(this))
{
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_timer->setSingleShot(true);
    // The bound holds even where the transfer time-out does not (a connection that is
    // never accepted): the reply is aborted, which finishes it as failed.
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort();
    });
}

PackageLookup::~PackageLookup()
{
    cancel();
}

void PackageLookup::start(const QUrl &address, const QMap<QByteArray, QByteArray> &headers,
                          int timeoutMs, Done done)
{
    cancel();
    QNetworkRequest request(address);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key(), it.value());
    request.setTransferTimeout(timeoutMs);
    m_done = std::move(done);
    const quint64 serial = ++m_serial;
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::finished, this, [this, serial] { finish(serial); });
    m_timer->start(timeoutMs);
    // A reply that failed at once may already count as over; it is answered from a fresh
    // event all the same, once.
    if (m_reply->isFinished())
        QTimer::singleShot(0, this, [this, serial] { finish(serial); });
}

void PackageLookup::cancel()
{
    m_timer->stop();
    m_done = nullptr;
    if (QNetworkReply *reply = m_reply.data()) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

bool PackageLookup::isRunning() const
{
    return !m_reply.isNull();
}

void PackageLookup::finish(quint64 serial)
{
    // Only the lookup under way is answered, and only once.
    QNetworkReply *reply = m_reply.data();
    if (!reply || serial != m_serial)
        return;
    m_timer->stop();
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    Done done = std::exchange(m_done, nullptr);

    QString failure;
    std::optional<PackageDocument> document;
    if (reply->error() != QNetworkReply::NoError)
        failure = reply->errorString();
    else
        document = parsePackageDocument(reply->readAll(), &failure);
    if (done)
        done(document, failure);
}

} // namespace kelva::packages
