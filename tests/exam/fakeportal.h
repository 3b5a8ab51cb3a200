/*
 * Listens on a free loopback port from construction on and serves canned HTTP answers through the
 * test's event loop. Each connection gathers bytes in its own buffer until headers and body are
 * complete, then the request is recorded, matched to an answer and the socket closed. Tests set
 * the answer fields before the request arrives and look at the recorded requests afterwards.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

// A portal on this machine that reads each whole request and answers it by what the
// request asks: the start of an exam, an image, or a submission.
class FakePortal : public QTcpServer
{
public:
    struct Request
    {
        QByteArray path;
        QByteArray headers;
        QByteArray body;
    };

    QByteArray startAnswer = R"({"ok": false})";
    QByteArray imageAnswer = "data:image/png;base64,";
    QByteArray finishAnswer = R"({"ok": true, "result": {}, "description": ""})";
    bool silentOnFinish = false; // never answers a submission
    QList<Request> requests;

    FakePortal()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            auto *buffer = new QByteArray;
            // The buffer lives exactly as long as its socket, which deletes itself after
            // disconnecting.
            connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const int end = buffer->indexOf("\r\n\r\n");
                // TCP may deliver a request in pieces, so an incomplete head or body just waits
                // for the next readyRead.
                if (end < 0)
                    return;
                const QByteArray head = buffer->left(end);
                int length = 0;
                // The header name with its colon is 15 characters long; trimmed() also removes the
                // carriage return left by the split. Without this header the length stays 0.
                for (const QByteArray &line : head.split('\n'))
                    if (line.toLower().startsWith("content-length:"))
                        length = line.mid(15).trimmed().toInt();
                if (buffer->size() < end + 4 + length)
                    return;
                Request request{head.split(' ').value(1), head, buffer->mid(end + 4, length)};
                buffer->clear();
                requests.append(request);
                QByteArray answer;
                if (request.path.contains("/media/"))
                    answer = imageAnswer;
                else if (request.body.contains("finish_exam_id")) {
                    // The request is already recorded, so count() sees it although the socket
                    // stays open without an answer.
                    if (silentOnFinish)
                        return;
                    answer = finishAnswer;
                } else
                    answer = startAnswer;
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(answer.size())
                              + "\r\nConnection: close\r\n\r\n" + answer);
                socket->disconnectFromHost();
            });
        });
        listen(QHostAddress::LocalHost);
    }

    int count(const QByteArray &bodyPart) const
    {
        int n = 0;
        for (const Request &r : requests)
            n += r.body.contains(bodyPart) || r.path.contains(bodyPart);
        return n;
    }
};
