// What the program takes from the portal cannot hurt it: an answer without end is cut
// off, a download replaces a file only once it is whole, the token file stays the
// owner's and is never written through a link, and names from the portal are shown as
// plain one-line text.

#include "files/boxfolder.h"
#include "portal/fileswindow.h"
#include "portal/loginwindow.h"
#include "portal/portalcall.h"
#include "portal/tokenfile.h"
#include "portaltest.h"
#include "support/filesizelimit.h"
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

#include <unistd.h>

using namespace kelva;

namespace {

const QString Mail = QStringLiteral("ali@okul.tr");
const QString Signed = QStringLiteral("t0k");

// A portal on this machine whose one answer is `head` followed by `bodyBytes` bytes of
// body (-1: without end, as long as the caller reads).
class FloodPortal : public QTcpServer
{
public:
    FloodPortal(const QByteArray &head, qint64 bodyBytes)
        : m_head(head),
          m_left(bodyBytes)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                socket->readAll();
                if (m_started)
                    return;
                m_started = true;
                socket->write(m_head);
                feed(socket);
            });
            connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] {
                if (socket->bytesToWrite() < Chunk)
                    feed(socket);
            });
        });
        listen(QHostAddress::LocalHost);
    }
    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:%1/api/v1/user/x").arg(serverPort());
    }

private:
    static constexpr qint64 Chunk = 1 << 20;
    void feed(QTcpSocket *socket)
    {
        if (m_left == 0)
            return;
        const qint64 n = m_left < 0 ? Chunk : qMin(Chunk, m_left);
        socket->write(QByteArray(int(n), 'a'));
        if (m_left > 0)
            m_left -= n;
    }
    QByteArray m_head;
    qint64 m_left;
    bool m_started = false;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A field of this process's status in kB: VmRSS the memory held now, VmHWM the most held
// since resetPeak.
qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts a new peak of the resident memory from here; false when the system cannot.
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1 && refs.flush();
}

} // namespace

class TestAnswers : public QObject
{
    Q_OBJECT

private slots:
    void answerCap_data();
    void answerCap();
    void hostileAnswersStayBounded_data();
    void hostileAnswersStayBounded();
    void downloadIsWholeOrNothing_data();
    void downloadIsWholeOrNothing();
    void tokenFileWrites_data();
    void tokenFileWrites();
    void namesArePlainText();
};

void TestAnswers::answerCap_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<qint64>("body");
    QTest::addColumn<bool>("accepted");
    const QByteArray ok(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n");
    const qint64 cap = portal::MaxAnswerBytes;
    QTest::newRow("without end") << ok + "\r\n" << qint64(-1) << false;
    QTest::newRow("announced beyond the cap")
        << ok + "Content-Length: " + QByteArray::number(cap + 1) + "\r\n\r\n"
        << cap + 1 << false;
    QTest::newRow("exactly the cap")
        << ok + "Content-Length: " + QByteArray::number(cap) + "\r\n\r\n"
        << cap << true;
}

// An exam image or a download is read whole up to the cap; beyond it the call ends at
// once with the learner's sentence, long before its time-out.
void TestAnswers::answerCap()
{
    QFETCH(QByteArray, head);
    QFETCH(qint64, body);
    QFETCH(bool, accepted);
    FloodPortal portal(head, body);
    QElapsedTimer clock;
    clock.start();
    std::optional<QByteArray> answer;
    QString error;
    bool over = false;
    portal::postFormRaw(portal.address(), Signed, QUrlQuery(), 30000, nullptr,
                        [&](const std::optional<QByteArray> &body, int, const QString &why) {
                            answer = body;
                            error = why;
                            over = true;
                        });
    QTRY_VERIFY_WITH_TIMEOUT(over, 20000);
    if (accepted) {
        QVERIFY2(answer, qPrintable(error));
        QCOMPARE(answer->size(), portal::MaxAnswerBytes);
        return;
    }
    QVERIFY(!answer);
    QCOMPARE(error, portal::failure::tooLarge());
}

void TestAnswers::hostileAnswersStayBounded_data()
{
    QTest::addColumn<bool>("atStartUp"); // the stored session's check, else a plain call
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<int>("busyMs"); // the GUI thread does nothing else for that long
    QTest::addColumn<QString>("failure");
    const QJsonObject endless{{"endless", true}};
    const QString tooLarge = portal::failure::tooLarge();
    QTest::newRow("chunked without end") << false << endless << 0 << tooLarge;
    QTest::newRow("chunked without end, the program busy") << false << endless << 3000 << tooLarge;
    QTest::newRow("chunked without end at start-up") << true << endless << 0 << QString();
    QTest::newRow("chunked without end at start-up, the program busy")
        << true << endless << 3000 << QString();
    // Half a megabyte on the wire, 512 MB unpacked.
    QTest::newRow("gzip bomb") << false << QJsonObject{{"gzip", 1 << 29}} << 0
                               << portal::failure::notJson();
    QTest::newRow("gzip bomb at start-up")
        << true << QJsonObject{{"gzip", 1 << 29}} << 0 << QString();
}

// However a portal frames its answer, what the program holds of it stays under twice the
// cap on the body, also while the GUI thread is too busy to read it.
void TestAnswers::hostileAnswersStayBounded()
{
    QFETCH(bool, atStartUp);
    QFETCH(QJsonObject, answer);
    QFETCH(int, busyMs);
    QFETCH(QString, failure);
    test::ProgramFolder folder(true);
    test::PortalService service;
    const QString path =
        atStartUp ? QStringLiteral("/api/v1/user/info") : QStringLiteral("/api/v1/user/x");
    service.setup({{"overrides", QJsonObject{{path, answer}}}});
    folder.write("Config/token", "token: " + Signed.toUtf8() + "\n");
    test::Host host;
    portal::LoginWindow popup(&host, nullptr, service.address());

    const qint64 before = statusKb("VmRSS:");
    QVERIFY2(resetPeak(), "the peak memory cannot be measured here");
    std::optional<QByteArray> body;
    QString error;
    bool over = false;
    if (atStartUp) {
        popup.readToken([&] { over = true; });
    } else {
        portal::postFormRaw(service.address() + path, Signed, QUrlQuery(), 20000, nullptr,
                            [&](const std::optional<QByteArray> &answer, int, const QString &why) {
                                body = answer;
                                error = why;
                                over = true;
                            });
    }
    if (busyMs > 0) {
        QTest::qWait(50); // the call is under way
        QThread::msleep(static_cast<unsigned long>(busyMs));
    }
    QTRY_VERIFY_WITH_TIMEOUT(over, 25000);
    QVERIFY(test::portalSettled());
    const qint64 grownKb = statusKb("VmHWM:") - before;
#ifndef __SANITIZE_ADDRESS__ // the address sanitizer holds freed memory back on purpose
    QVERIFY2(grownKb < 64 * 1024,
             qPrintable(QStringLiteral("%1 MB held at the peak").arg(grownKb / 1024)));
#else
    Q_UNUSED(grownKb);
#endif
    if (atStartUp) {
        QVERIFY(!host.token);
        QVERIFY(!popup.loginOk);
    } else {
        QVERIFY(!body);
        QCOMPARE(error, failure);
    }
}

void TestAnswers::downloadIsWholeOrNothing_data()
{
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("new file") << false;
    QTest::newRow("over an old file") << true;
}

// A download that cannot be written whole (here: a disk that fills up) leaves the box
// as it was: no half file, the old file intact, no temporary file behind.
void TestAnswers::downloadIsWholeOrNothing()
{
    QFETCH(bool, oldFile);
    test::ProgramFolder folder(true);
    test::PortalService service;
    const QString big(200 * 1024, QLatin1Char('x'));
    service.setup(
        {{"users", QJsonObject{{Mail, QJsonObject{{"password", "p"}, {"fullname", "Ali Veli"}}}}},
         {"tokens", QJsonObject{{Signed, Mail}}},
         {"files", QJsonObject{{Mail, QJsonObject{{"odev.py", big}}}}}});
    const QString box = files::ensureBoxFolder() + "/";
    if (oldFile) {
        QFile own(box + "odev.py");
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("eski\n");
    }
    test::ModalHand hand; // "Evet" replaces the old file
    const test::FixtureSettings settings;
    portal::FilesWindow window(settings, {}, QStringLiteral("Dosyalar"), {"odev.py"}, Signed,
                               service.address());
    window.timeoutMs = 5000;
    {
        test::FileSizeLimit limit(64 * 1024);
        window.open();
        QVERIFY(test::portalSettled());
    }
    QCOMPARE(hand.texts.last(),
             QStringLiteral("İşlem başarısız oldu lütfen daha sonra  tekrar deneyiniz."));
    QCOMPARE(QDir(box).entryList(QDir::Files | QDir::Hidden),
             oldFile ? QStringList{"odev.py"} : QStringList{});
    if (oldFile)
        QCOMPARE(readAll(box + "odev.py"), QByteArray("eski\n"));

    // With room on the disk the same download arrives whole.
    window.open();
    QVERIFY(test::portalSettled());
    QCOMPARE(readAll(box + "odev.py"), big.toUtf8());
    QCOMPARE(QDir(box).entryList(QDir::Files | QDir::Hidden), QStringList{"odev.py"});
}

void TestAnswers::tokenFileWrites_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a wider file becomes the owner's") << "wide";
    QTest::newRow("a link in its place is refused") << "link";
    QTest::newRow("a failed write keeps the old file") << "full";
}

void TestAnswers::tokenFileWrites()
{
    QFETCH(QString, kind);
    test::ProgramFolder folder(false);
    const QString path = portal::tokenFilePath();
    const QByteArray old = "other: " + QByteArray(8 * 1024, 'k') + "\ntoken: a\n";
    if (kind == "link") {
        folder.write("elsewhere", "kept\n");
        QVERIFY(QFile::link(folder.file("elsewhere"), path));
        QVERIFY_EXCEPTION_THROWN(portal::writeTokenLine(path, QStringLiteral("b")),
                                 std::runtime_error);
        QCOMPARE(folder.read("elsewhere"), QByteArray("kept\n"));
        QVERIFY(QFileInfo(path).isSymLink());
        return;
    }
    folder.write("Config/token", old);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                    | QFile::ReadOther);
    if (kind == "wide") {
        portal::writeTokenLine(path, QStringLiteral("b"));
        QCOMPARE(QFileInfo(path).permissions() & 0x0077, QFile::Permissions());
        QCOMPARE(folder.read("Config/token"), old.left(old.size() - 2) + "b\n");
    } else {
        test::FileSizeLimit limit(4 * 1024);
        QVERIFY_EXCEPTION_THROWN(portal::writeTokenLine(path, QStringLiteral("b")),
                                 std::runtime_error);
    }
    if (kind == "full")
        QCOMPARE(folder.read("Config/token"), old);
    QCOMPARE(QDir(folder.file("Config")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"token"});
}

// A full name or a file name from the portal is shown as the text it is: no markup is
// read from it, and line ends and control characters never reach a label or a file name.
void TestAnswers::namesArePlainText()
{
    test::ProgramFolder folder(true);
    test::PortalService service;
    service.setup(
        {{"users", QJsonObject{{Mail, QJsonObject{{"password", "p"},
                                                  {"fullname", "<b>Ali</b>\nVeli\x07"}}}}},
         {"tokens", QJsonObject{{Signed, Mail}}},
         {"files", QJsonObject{{Mail, QJsonObject{{"od\nev\t.py", "x = 1\n"}}}}}});
    folder.write("Config/token", "token: " + Signed.toUtf8() + "\n");
    test::Host host;
    QLabel picture;
    portal::LoginWindow popup(&host, &picture, service.address());
    popup.readToken();
    QTRY_VERIFY(popup.loginOk);
    for (QLabel *label : {popup.lbl_user_account, popup.lbl_img_user, &picture})
        QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(popup.lbl_user_account->text(), QStringLiteral("Hoşgeldin <b>Ali</b>Veli"));

    test::ModalHand hand;
    portal::FilesWindow window(host.settings(), {}, QStringLiteral("Dosyalar"),
                               {"od\nev\t.py", QString::fromUtf8("resim\u202Eyp.gpj")}, Signed,
                               service.address());
    QCOMPARE(window.list->item(0)->text(), QStringLiteral("odev.py"));
    // A direction override would show this name as "resimjpg.py".
    QCOMPARE(window.list->item(1)->text(), QStringLiteral("resimyp.gpj"));
    window.open();
    QVERIFY(test::portalSettled());
    // The portal is asked for its own name; the box file has a one-line one.
    QCOMPARE(service.requestsTo("/api/v1/user/file/download/od%0Aev%09.py").size(), 1);
    QCOMPARE(QDir(files::ensureBoxFolder()).entryList(QDir::Files), QStringList{"odev.py"});
    QCOMPARE(readAll(files::ensureBoxFolder() + "/odev.py"), QByteArray("x = 1\n"));
}

QTEST_MAIN(TestAnswers)
#include "tst_answers.moc"
