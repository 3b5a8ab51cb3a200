// Every way a portal call can fail reaches the learner as a Turkish sentence: each road
// that calls the portal is walked through each failure against the local portal, and
// every box shown on the way must read as Turkish.

#include "../editor/editortestkit.h"
#include "editor/codeeditor.h"
#include "portal/fileswindow.h"
#include "portal/logindialog.h"
#include "portal/loginwindow.h"
#include "portal/registerdialog.h"
#include "portal/uploaddialog.h"
#include "portaltest.h"
#include "support/testenv.h"

#include <QLineEdit>
#include <QTcpServer>
#include <QtTest>

using namespace kelva;

namespace {

const QString Mail = QStringLiteral("ali@okul.tr");
const QString Signed = QStringLiteral("t0k");

// An address on this machine where nothing listens.
QString closedAddress()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    // serverPort() is 0 once the probe stops listening, so the number is read before close(). The
    // system picked a free port, and after close() the probe no longer takes connections there.
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// An unnamed program sent from the shown upload dialog under a new name: to the cloud
// or to the teacher.
void sendNew(const QString &address, bool cloud)
{
    test::FakeHost host;
    editor::CodeEditor editor(&host);
    editor.setText("print(1)\n");
    portal::fileUploadWindow dialog(host.settings(), &editor, Signed, std::nullopt, cloud, address);
    // Shortens the wait for a silent portal; the other roads set the same 400 ms before they make
    // their call.
    dialog.timeoutMs = 400;
    dialog.show();
    dialog.inputName->setText("odev");
    if (cloud)
        dialog.uploadCloud();
    else
        dialog.uploadTeacher();
    // Waited for inside the function, since dialog, editor and host are gone once it returns.
    QVERIFY(test::portalSettled());
}

// The path each road calls, and the road itself, run with the server at `address`.
struct Road
{
    // The test plants its failure on this path, so it must be the one `run` requests; otherwise
    // the portal would give its normal answer and the planted failure would never be met.
    QString path;
    std::function<void(const QString &address, test::Host &host)> run;
};

// The map is built once, at the first call. An unknown name gives a default Road whose `run` is
// empty, and calling that throws std::bad_function_call, so the keys must match the names in
// everyFailureIsTurkish_data.
Road road(const QString &name)
{
    static const QMap<QString, Road> roads{
        {"sign-in",
         {"/api/v1/user/login",
          [](const QString &address, test::Host &host) {
              portal::Login login(&host, address);
              login.timeoutMs = 400;
              login.input_email->setText(Mail);
              login.input_sifre->setText("p");
              login.login();
              QVERIFY(test::portalSettled());
          }}},
        {"registration",
         {"/api/v1/user/signup",
          [](const QString &address, test::Host &host) {
              portal::Register dialog(host.settings(), address);
              dialog.timeoutMs = 400;
              // One filled-in value serves all three fields. The address differs from Mail, whose
              // account the portal already has.
              for (QLineEdit *field : {dialog.input_ad, dialog.input_soyad, dialog.input_email})
                  field->setText("yeni@okul.tr");
              dialog.input_sifre->setText("p");
              dialog.input_sifre_r->setText("p");
              dialog.registerUser();
              QVERIFY(test::portalSettled());
          }}},
        {"password reset",
         {"/api/v1/user/resetpassword",
          [](const QString &address, test::Host &host) {
              portal::Login reset(&host, address, true);
              reset.timeoutMs = 400;
              reset.input_email->setText(Mail);
              reset.changePassClick();
              QVERIFY(test::portalSettled());
          }}},
        {"cloud list",
         {"/api/v1/user/file/uploadedFiles",
          [](const QString &address, test::Host &host) {
              portal::LoginWindow popup(&host, nullptr, address);
              popup.timeoutMs = 400;
              // Signs in by hand instead of through readToken, so that the list is the only call
              // that meets the failure. SW has to exist before its token is set.
              popup.SW = std::make_unique<portal::Login>(&host, address);
              popup.SW->token = Signed;
              popup.loginOk = true;
              popup.downloadCloud();
              QVERIFY(test::portalSettled());
          }}},
        {"download",
         {"/api/v1/user/file/download/odev.py",
          [](const QString &address, test::Host &host) {
              portal::FilesWindow window(host.settings(), {}, "Dosyalar", {"odev.py"}, Signed,
                                         address);
              window.timeoutMs = 400;
              window.open();
              QVERIFY(test::portalSettled());
          }}},
        {"removal",
         {"/api/v1/user/file/remove/odev.py",
          [](const QString &address, test::Host &host) {
              portal::FilesWindow window(host.settings(), {}, "Dosyalar", {"odev.py"}, Signed,
                                         address);
              window.timeoutMs = 400;
              window.deleteFile();
              QVERIFY(test::portalSettled());
          }}},
        {"cloud upload",
         {"/api/v1/user/file/upload",
          [](const QString &address, test::Host &) { sendNew(address, true); }}},
        {"teacher",
         {"/api/v1/user/institution/student/info",
          [](const QString &address, test::Host &) { sendNew(address, false); }}},
    };
    return roads.value(name);
}

} // namespace

class TestFailureTexts : public QObject
{
    Q_OBJECT

private slots:
    void everyFailureIsTurkish_data();
    void everyFailureIsTurkish();
    void wordCheck_data();
    void wordCheck();
};

// Makes 55 rows: 8 roads with 4 transport failures are 32, 7 roads with 3 unusable answers less
// the one left-out reset row are 20, and 3 more are accepted without content. A new road also
// needs an entry in road(), a new failure a branch in the test below.
void TestFailureTexts::everyFailureIsTurkish_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("failure");
    const QStringList everyRoad{"sign-in",  "registration", "password reset", "cloud list",
                                "download", "removal",      "cloud upload",   "teacher"};
    // Failures of the transport, which every road meets.
    for (const QString &r : everyRoad)
        for (const char *f : {"refused", "silent", "not https", "error status"})
            QTest::newRow(qPrintable(r + ": " + f)) << r << QString::fromLatin1(f);
    // Answers that cannot be used; a download's answer is the file itself, whatever it holds.
    for (const QString &r : everyRoad) {
        if (r == "download")
            continue;
        for (const char *f : {"not json", "no ok", "refusal without reason"})
            // The reset's plain 200 without a true "ok" is quietly left open.
            if (r != "password reset" || QLatin1String(f) != QLatin1String("no ok"))
                QTest::newRow(qPrintable(r + ": " + f)) << r << QString::fromLatin1(f);
    }
    // Accepted answers that lack what the road needs.
    for (const char *r : {"sign-in", "registration", "teacher"})
        QTest::newRow(qPrintable(QString::fromLatin1(r) + ": accepted but empty"))
            << QString::fromLatin1(r) << QStringLiteral("accepted but empty");
}

// Starts from a portal that knows the account, the token and the file, spoils either the address
// or the answer on the road's path, runs the road and then reads the boxes it raised.
void TestFailureTexts::everyFailureIsTurkish()
{
    QFETCH(QString, road);
    QFETCH(QString, failure);
    test::ProgramFolder folder(true);
    test::PortalService service;
    service.setup(
        {{"users", QJsonObject{{Mail, QJsonObject{{"password", "p"}, {"fullname", "Ali Veli"}}}}},
         {"tokens", QJsonObject{{Signed, Mail}}},
         {"files", QJsonObject{{Mail, QJsonObject{{"odev.py", "x = 1\n"}}}}}});
    // The fetched string hides the function of the same name, hence the `::`.
    const Road r = ::road(road);
    // Two failures never reach the local portal and swap the address; the others keep it and
    // change what the portal does on r.path. The last branch takes any name not listed before it,
    // which among the rows is only "accepted but empty". A refusal without reason carries status
    // 400 for the reset and 200 elsewhere.
    QString address = service.address();
    if (failure == "refused")
        address = closedAddress();
    else if (failure == "not https")
        address = QStringLiteral("http://192.0.2.1"); // neither https nor this machine
    else if (failure == "silent")
        service.silence(r.path, 3);
    else if (failure == "error status")
        service.answerWith(r.path, "<html>Sunucu hatası</html>", 500);
    else if (failure == "not json")
        service.answerWith(r.path, "<html>bakım</html>");
    else if (failure == "no ok")
        service.answerWith(r.path, R"({"result": {}})");
    else if (failure == "refusal without reason")
        service.answerWith(r.path, R"({"ok": false})", road == "password reset" ? 400 : 200);
    else
        service.answerWith(r.path, R"({"ok": true, "result": {}})");

    test::Host host;
    // Set up before the road runs, because it collects the texts of the boxes that appear on the
    // way.
    test::ModalHand hand;
    r.run(address, host);
    // Without this a road that fails in silence would pass, as the loop below would have nothing
    // to check.
    QVERIFY2(!hand.texts.isEmpty(), "the failure was not told");
    for (const QString &text : hand.texts)
        QVERIFY2(test::looksTurkish(text), qPrintable(hand.texts.join(" | ")));
}

// The check itself: the texts the portal roads used to show are caught.
void TestFailureTexts::wordCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("turkish");
    QTest::newRow("time-out") << "the portal did not answer in time" << false;
    QTest::newRow("not json") << "the portal's answer is not JSON" << false;
    QTest::newRow("no token") << "the portal's answer has no token" << false;
    QTest::newRow("Qt's refusal") << "Connection refused" << false;
    QTest::newRow("Qt's status text")
        << "Error transferring http://x/ - server replied: Not Found" << false;
    QTest::newRow("None") << "None" << false;
    QTest::newRow("file error") << "Permission denied: '/tmp/a.py'" << false;
    QTest::newRow("Turkish") << "Portal zamanında cevap vermedi. Biraz sonra tekrar deneyin."
                             << true;
    // The counterpart of the file error row: both quote a path, so the words around it must
    // decide, not the path.
    QTest::newRow("Turkish with a path") << "Gönderilecek dosya okunamadı: '/tmp/odev.py'." << true;
}

// Both verdicts are tested: a check that accepted every text would let the road test pass on
// English boxes, and one that refused every text would fail it on good ones.
void TestFailureTexts::wordCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, turkish);
    QCOMPARE(test::looksTurkish(text), turkish);
}

QTEST_MAIN(TestFailureTexts)
#include "tst_failuretexts.moc"
