// Start-up never waits for the portal: with a stored session and a portal that takes the
// connection but never answers, the main window and the start page are on the screen at
// once; the session check and the exam list follow when the portal has answered, or
// failed to.

#include "portal/loginwindow.h"
#include "portal/portalcall.h"
#include "portal/portalsession.h"
#include "portal/portaltest.h"
#include "startpage/startpage.h"
#include "support/fixturesettings.h"
#include "windowfixture.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelva;

namespace {
// Takes every connection and reads what it is sent, never answering.
class SilentPortal : public QTcpServer
{
public:
    SilentPortal()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket,
                    [this, socket] { received += socket->readAll(); });
        });
        listen(QHostAddress::LocalHost);
    }
    QByteArray received;
};
} // namespace

class TestSilentPortal : public QObject
{
    Q_OBJECT

private slots:
    void startPageShowsAtOnce();
};

void TestSilentPortal::startPageShowsAtOnce()
{
    SilentPortal portal;
    test::WindowFixture fx;
    fx.set("ServerAddress", "server_address",
           QStringLiteral("http://127.0.0.1:%1").arg(portal.serverPort()));
    // An interpreter that has every package, so that the start page asks nothing.
    QTemporaryDir bin;
    QFile python(bin.filePath("python3"));
    QVERIFY(python.open(QIODevice::WriteOnly));
    python.write("#!/bin/sh\nexit 0\n");
    python.close();
    python.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    fx.set("System", "selected_python_exe", python.fileName());
    test::ModalHand hand;
    // Once without a session, so that what every first window pays (fonts, styles, the
    // editor's parts) is not counted against the portal.
    {
        kelva::test::FixtureSettings settings;
        mainwindow::MainWindow warm(settings);
        startpage::StartPage first(&warm.startPageHost(), {QStringLiteral("kelva")});
        // Untimed: on a busy machine the first window of a process can take a while.
        QTRY_VERIFY_WITH_TIMEOUT(first.isBuilt(), 60000);
        QVERIFY(QTest::qWaitForWindowExposed(&first));
    }
    QVERIFY(portal.received.isEmpty());
    fx.folder.write("Config/token", "token: abc123\n");

    // As the program starts: the main window, then the start page over it.
    QElapsedTimer clock;
    clock.start();
    auto &w = fx.window();
    startpage::StartPage page(&w.startPageHost(), {QStringLiteral("kelva")});
    // The clock below decides; the wait only has to outlast it.
    QTRY_VERIFY_WITH_TIMEOUT(page.isBuilt(), 10000);
    QVERIFY(QTest::qWaitForWindowExposed(&page, 1000));
    qInfo("the start page is on the screen after %lld ms", clock.elapsed());
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed()) + " ms"));
    QVERIFY(hand.texts.isEmpty());

    // The stored session was put to the portal meanwhile; the portal's silence ends in
    // the call's time-out, which leaves the window signed out and running.
    QTRY_VERIFY(portal.received.contains("POST /api/v1/user/info "));
    QVERIFY(portal.received.contains("Authorization: Bearer abc123"));
    QTRY_VERIFY_WITH_TIMEOUT(portal::callsUnderWay() == 0, 10000);
    QVERIFY(!w.findChild<portal::LoginWindow *>()->loginOk);
    QVERIFY(!w.portalSession().signedIn());
    QVERIFY(page.isVisible());
}

QTEST_MAIN(TestSilentPortal)
#include "tst_silentportal_display.moc"
