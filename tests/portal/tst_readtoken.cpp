/*
 * Checks how the login window restores a session from the stored token file, and which portal
 * addresses count as safe. FakePortal listens on this machine, records the raw request and gives
 * one fixed answer or none, while Host keeps the token the window hands over. Each restore starts
 * with readToken() and ends when its callback runs; the tests then compare the host's token, the
 * file and the recorded request.
 */
#include "portal/loginwindow.h"
#include "portal/portalcall.h"
#include "portal/portalhost.h"
#include "support/fixturesettings.h"
#include "support/testenv.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QtTest>

using namespace kelva;

namespace {

struct Host : portal::PortalHost
{
    void setToken(const QString &value) override { token = value; }
    config::Settings &settings() override { return *programSettings; }
    // Null until setToken() is called. A null and an empty QString compare equal, so an expected
    // "" covers both a token never set and one set to nothing.
    QString token;
    kelva::test::FixtureSettings programSettings;
};

// A portal on this machine that answers /api/v1/user/info with a fixed body, or never.
class FakePortal : public QTcpServer
{
public:
    explicit FakePortal(const QByteArray &body)
        : m_body(body)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            // With the socket as context the connection ends together with the socket.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // TCP may deliver a request in several pieces, so they are gathered until the form
                // field shows that the body has arrived. Answering on the headers alone could
                // leave the body out of `request`.
                request += socket->readAll();
                if (!request.contains("mac_address=") || m_body.isNull())
                    return;
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                    + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                // Closes only after the pending bytes are written, so the answer isn't cut short.
                socket->disconnectFromHost();
            });
        });
        // Without a port the system picks a free one, so address() has a valid number only after
        // this call.
        listen(QHostAddress::LocalHost);
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

    QByteArray request;

private:
    QByteArray m_body;
};

} // namespace

class TestReadToken : public QObject
{
    Q_OBJECT

private slots:
    void restore_data();
    void restore();
    void noStoredTokenNoCall();
    void safeAddress_data();
    void safeAddress();
};

void TestReadToken::restore_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("answer"); // null: the portal never answers
    QTest::addColumn<QString>("token");     // the window's token afterwards
    QTest::addColumn<QByteArray>("fileAfter");

    const QByteArray stored("token: abc123\r\n");
    QTest::newRow("accepted") << stored
                              << QByteArray(
                                     R"({"ok": true, "result": {"user_fullname": "Ayşe Yılmaz"}})")
                              << "abc123" << stored;
    // Only a clear refusal from the portal blanks the token line. The rewrite also turns "\r\n"
    // into "\n".
    QTest::newRow("refused") << stored
                             << QByteArray(R"({"ok": false, "description": "süre doldu"})") << ""
                             << QByteArray("token: \n");
    // An answer that can't be read is no refusal: the window goes without a token, but the file
    // keeps its bytes. The same holds for no answer at all.
    QTest::newRow("not json") << stored << QByteArray("<html>bakım</html>") << "" << stored;
    QTest::newRow("no answer") << stored << QByteArray() << "" << stored;
    // The request must bear "abc123", not "old", and the blanks around the value are dropped. On
    // success the file isn't rewritten, so both lines stay.
    QTest::newRow("last token line counts")
        << QByteArray("token: old\ntoken:  abc123  \n")
        << QByteArray(R"({"ok": true, "result": {"user_fullname": "Ali"}})") << "abc123"
        << QByteArray("token: old\ntoken:  abc123  \n");
}

void TestReadToken::restore()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, answer);
    QFETCH(QString, token);
    QFETCH(QByteArray, fileAfter);

    test::ProgramFolder folder(false);
    folder.write("Config/token", stored);
    FakePortal portal(answer);
    Host host;
    QLabel picture;
    portal::LoginWindow login(&host, &picture, portal.address());
    // Shorter than the 4000 ms wait below, so the row without an answer ends by the window's own
    // time limit.
    login.timeoutMs = 1500;

    QElapsedTimer clock;
    clock.start();
    bool over = false;
    // The callback has to run in every row, also when the portal refuses or stays silent;
    // otherwise `over` stays false and the wait fails.
    login.readToken([&] { over = true; });
    QTRY_VERIFY_WITH_TIMEOUT(over, 4000);
    QVERIFY(clock.elapsed() < 4000);

    QCOMPARE(host.token, token);
    QCOMPARE(folder.read("Config/token"), fileAfter);
    QVERIFY(portal.request.startsWith("POST /api/v1/user/info "));
    QVERIFY(portal.request.contains("Authorization: Bearer abc123"));
    QVERIFY(portal.request.contains("mac_address=0x"));
    // Only a restored session greets the user.
    if (!token.isEmpty())
        QVERIFY(login.accountText.startsWith(QStringLiteral("Hoşgeldin ")));
}

void TestReadToken::noStoredTokenNoCall()
{
    test::ProgramFolder folder(false);
    folder.write("Config/token", "token: \n");
    // This body isn't null, so the portal would answer if it were asked; an empty `request`
    // therefore means that no call was made.
    FakePortal portal(QByteArray("{}"));
    Host host;
    portal::LoginWindow login(&host, nullptr, portal.address());
    bool over = false;
    login.readToken([&] { over = true; });
    QVERIFY(over);     // nothing to ask: over at once
    QTest::qWait(100); // a pause: no call goes out later either
    QVERIFY(portal.request.isEmpty());
    QVERIFY(host.token.isEmpty());
}

void TestReadToken::safeAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("safe");
    // With https the host doesn't matter. Plain http passes only for this machine, by number or by
    // name, and another scheme fails even though its host is the same as in the first row.
    QTest::newRow("https") << "https://portal.example.org/api" << true;
    QTest::newRow("loopback http") << "http://127.0.0.1:8080/api" << true;
    QTest::newRow("localhost http") << "http://localhost:8080/api" << true;
    QTest::newRow("remote http") << "http://portal.example.org/api" << false;
    QTest::newRow("other scheme") << "ftp://portal.example.org/api" << false;
}

void TestReadToken::safeAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, safe);
    QCOMPARE(portal::safeAddress(QUrl(address)), safe);
}

QTEST_MAIN(TestReadToken)
#include "tst_readtoken.moc"
