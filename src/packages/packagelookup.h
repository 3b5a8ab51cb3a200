#pragma once

#include "packages/packagedata.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace kelva::packages {

// Asks the package index for the JSON document of one package, one lookup at a time,
// without waiting: start() returns at once and the answer comes later from the event
// loop. A lookup lasts at most its time-out; then it is abandoned and counts as failed.
//
// A new start() abandons the lookup under way, whose callback then never runs; so does
// cancel(), and so does the lookup's end of life (a window that goes away while it asks
// is not called back). GUI thread (or any one thread with an event loop) only.
class PackageLookup : public QObject
{
    Q_OBJECT

public:
    // The document, or none and why (the network's or the parser's description).
    using Done =
        std::function<void(const std::optional<PackageDocument> &document, const QString &failure)>;

    explicit PackageLookup(QObject *parent = nullptr);
    ~PackageLookup() override;

    // GET `address` with `headers`; redirects are followed unless they lead from https to
    // plain http.
    void start(const QUrl &address, const QMap<QByteArray, QByteArray> &headers, int timeoutMs,
               Done done);
    void cancel();
    bool isRunning() const;

private:
    void finish(quint64 serial);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_timer = nullptr;
    Done m_done;
    quint64 m_serial = 0; // counts the lookups started
};

} // namespace kelva::packages
