#include "portal/userlabel.h"
#include "windowfixture.h"

#include <QDateTime>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace kelva;

namespace {
// A portal on this machine answering every call with `body`.
class FakePortal : public QTcpServer
{
public:
    QByteArray body;
    int calls = 0;

    FakePortal()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                ++calls;
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size())
                              + "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
        });
        listen(QHostAddress::LocalHost);
    }
};

QByteArray examJson(const QString &name, int startOffsetDays, int dueOffsetDays, bool started)
{
    const QDateTime now = QDateTime::currentDateTime();
    return QStringLiteral(R"({"name": "%1", "start_date": "%2", "due_date": "%3", "started_at": %4})")
        .arg(name, now.addDays(startOffsetDays).toString(Qt::ISODate),
             now.addDays(dueOffsetDays).toString(Qt::ISODate),
             started ? QStringLiteral("\"2024-01-01T10:00:00\"") : QStringLiteral("null"))
        .toUtf8();
}
} // namespace

class TestExams : public QObject
{
    Q_OBJECT

private slots:
    void refreshCountsOpenExams();
};

void TestExams::refreshCountsOpenExams()
{
    FakePortal portal;
    test::WindowFixture fx;
    fx.set("ServerAddress", "server_address", QStringLiteral("http://127.0.0.1:%1").arg(portal.serverPort()));
    auto &w = fx.window();
    QCOMPARE(portal.calls, 0); // signed out: no call at start

    w.token = QStringLiteral("abc");
    portal.body = "{\"ok\": true, \"result\": {\"data\": [" + examJson("açık", -1, 1, false) + ", "
                  + examJson("başlanmış", -1, 1, true) + ", " + examJson("gelecek", 1, 2, false)
                  + ", " + examJson("bitmiş", -3, -1, false) + "]}}";
    w.setExamImage();
    QCOMPARE(portal.calls, 1);
    QCOMPARE(w.examList.size(), 4);
    QCOMPARE(w.exCount, 1);
    QCOMPARE(w.lbl_exam_text->text(), QStringLiteral("1"));

    // A failed refresh keeps the last good list.
    portal.body = "<html>bakım</html>";
    w.setExamImage();
    QCOMPARE(w.examList.size(), 4);
    QCOMPARE(w.exCount, 1);
}

QTEST_MAIN(TestExams)
#include "tst_exams.moc"
