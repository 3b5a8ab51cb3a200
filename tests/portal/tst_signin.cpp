/*
 * Drives sign-in, sign-out, session restore, registration and password reset against a test portal
 * service, and checks the token file, the avatar helpers and the pop-up's position on their own.
 * The dialogs are worked by code: ModalHand records the message boxes and passes dialogs to
 * onDialog, where typeIn() fills in the sign-in form and presses its button. A successful sign-in
 * hands the token to the host, writes the token file and asks for one refresh, in that order as
 * far as the file's failure shows. Each test builds its folder, service and host first, because
 * the dialogs use them.
 */
#include "portal/avatar.h"
#include "portal/logindialog.h"
#include "portal/loginwindow.h"
#include "portal/portalcall.h"
#include "portal/registerdialog.h"
#include "portal/tokenfile.h"
#include "portaltest.h"
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

using namespace kelva;

namespace {

// The default password holds "+", "&" and "=", which have a meaning in form encoding, so it
// arrives whole only if it is encoded properly. The name's two blanks show that the greeting
// repeats it unchanged.
QJsonObject learner(const QString &password = QStringLiteral("gizli+&=1"))
{
    return {{"users", QJsonObject{{"ayse@okul.tr", QJsonObject{{"password", password},
                                                               {"fullname", "ayşe  yılmaz"}}}}}};
}

// Fills the sign-in dialog when it opens and presses "Giriş Yap"; a second time round
// (after a refusal) it closes the dialog.
std::function<void(QWidget *)> typeIn(const QString &mail, const QString &password, int *rounds)
{
    // Mail and password are copied into the function, but `rounds` stays a pointer, so the
    // caller's counter must live as long as the function may be called.
    return [=](QWidget *w) {
        auto *login = qobject_cast<portal::Login *>(w);
        if (!login)
            return;
        ++*rounds;
        login->input_email->setText(mail);
        login->input_sifre->setText(password);
        login->button->click();
        // When this fails, QVERIFY only leaves the lambda; the test itself goes on to its own
        // checks.
        QVERIFY(test::portalSettled());
        // A refused sign-in leaves the dialog open. Without reject() UserSignInClick() would go on
        // waiting for it.
        if (login->isVisible())
            login->reject();
    };
}

} // namespace

class TestSignIn : public QObject
{
    Q_OBJECT

private slots:
    void signInAndOut();
    void refusedAndBrokenAnswers_data();
    void refusedAndBrokenAnswers();
    void emptyFieldsSendNothing();
    void secondPressWhileAskingIsLetGo();
    void tokenFileUnwritable();
    void restoreRefusedBlanksOnlyTokenLine();
    void tokenFileLines_data();
    void tokenFileLines();
    void tokenFileStaysOwnerOnly();
    void initials_data();
    void initials();
    void registration_data();
    void registration();
    void passwordReset();
    void popupPlace();
};

void TestSignIn::signInAndOut()
{
    test::ProgramFolder folder;
    // A line with another key, to show that writing the token keeps it.
    folder.write("Config/token", "other: kept\n");
    test::PortalService service;
    service.setup(learner());
    test::Host host;
    QLabel picture;
    portal::LoginWindow popup(&host, &picture, service.address());
    test::ModalHand hand;
    int rounds = 0;
    hand.onDialog = typeIn("ayse@okul.tr", "gizli+&=1", &rounds);

    popup.UserSignInClick();

    // One round means that the dialog was accepted at the first try and not opened again.
    QCOMPARE(rounds, 1);
    QVERIFY(popup.loginOk);
    QVERIFY(host.token && !host.token->isEmpty());
    QCOMPARE(popup.sessionToken(), host.token);
    QCOMPARE(host.refreshes, 1);
    QCOMPARE(popup.lbl_user_account->text(), QStringLiteral("Hoşgeldin ayşe  yılmaz"));
    // The two blanks in the name don't produce an empty initial: "ayşe  yılmaz" gives A and Y.
    QCOMPARE(popup.lbl_img_user->text(), QStringLiteral("AY"));
    QVERIFY(popup.lbl_img_user->styleSheet().contains(
        "background-color: #f44336; border: 3px; border-radius: 50px;"));
    QCOMPARE(picture.text(), QStringLiteral("AY"));
    QCOMPARE(popup.btn_signIn->text(), QStringLiteral("Çıkış Yap"));
    QCOMPARE(popup.btn_register->text(), QStringLiteral("Şifremi Değiştir"));
    QCOMPARE(hand.icons, QStringList{"information"});
    // The token file keeps its other line and gains the token, readable by its owner only.
    QCOMPARE(folder.read("Config/token"), "other: kept\ntoken: " + host.token->toUtf8() + "\n");
    // In QFile::Permissions 0x0070 covers the group and 0x0007 the others, so the masked value
    // must be empty.
    QCOMPARE(QFileInfo(folder.file("Config/token")).permissions() & 0x0077, QFile::Permissions());

    // The password reached the portal as typed, with no Authorization header.
    const QJsonObject call = service.requestsTo("/api/v1/user/login").at(0).toObject();
    QCOMPARE(test::PortalService::fieldNames(call),
             (QStringList{"email", "password", "mac_address", "network_name", "os_name",
                          "os_version", "group"}));
    QCOMPARE(test::PortalService::field(call, "password"), QStringLiteral("gizli+&=1"));
    QCOMPARE(test::PortalService::field(call, "group"), QStringLiteral("student"));
    QVERIFY(test::PortalService::field(call, "mac_address")
                .contains(QRegularExpression("^0x[0-9a-f]+$")));
    QVERIFY(call.value("authorization").isNull());

    // The same slot signs out when a session is open, without showing the sign-in dialog.
    popup.UserSignInClick(); // sign out
    QVERIFY(!popup.loginOk);
    QVERIFY(!host.token);
    QCOMPARE(host.refreshes, 2);
    // Signing out removes the whole file, its "other" line included, whereas a refused restore
    // only blanks the token line.
    QVERIFY(!QFile::exists(folder.file("Config/token")));
    QCOMPARE(popup.lbl_user_account->text(), QStringLiteral("Oturum açılmadı"));
    QCOMPARE(popup.btn_signIn->text(), QStringLiteral("Oturum Aç"));
    QCOMPARE(popup.btn_register->text(), QStringLiteral("Kayıt Ol"));
    // The initials give way to a picture, so the text must be empty and the pixmap set.
    QVERIFY(picture.text().isEmpty() && !picture.pixmap()->isNull());
    QVERIFY(!popup.sessionToken());
}

void TestSignIn::refusedAndBrokenAnswers_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>(
        "override"); // raw answer of the login path; "silent" never answers
    QTest::addColumn<QString>("shown");
    // An empty override leaves the service to answer by itself, and here it refuses because the
    // password doesn't match the stored one.
    QTest::newRow("wrong password")
        << "yanlis" << QByteArray() << "E-posta adresi veya şifre hatalı.";
    QTest::newRow("web page") << "gizli+&=1" << QByteArray("<html>bakım</html>")
                              << portal::failure::notJson();
    // Valid JSON without "ok" is reported as incomplete, which is a different message from the one
    // for a body that isn't JSON.
    QTest::newRow("no ok") << "gizli+&=1" << QByteArray(R"({"result": {}})")
                           << portal::failure::incomplete();
    // "ok" alone isn't enough: without a token there is no session to keep, so this counts as a
    // failure.
    QTest::newRow("ok without token")
        << "gizli+&=1" << QByteArray(R"({"ok": true, "result": {"user_fullname": "A"}})")
        << "Portal oturum bilgisini göndermediği için giriş tamamlanamadı. "
           "Biraz sonra tekrar giriş yapmayı deneyin.";
    // The number 0 is taken as a refusal just like false. The portal's description is shown with
    // its markup escaped, so the learner sees the characters themselves.
    QTest::newRow("refusal with markup")
        << "gizli+&=1" << QByteArray(R"({"ok": 0, "description": "<b>kapalı</b>"})")
        << "&lt;b&gt;kapalı&lt;/b&gt;";
    QTest::newRow("silent") << "gizli+&=1" << QByteArray("silent") << portal::failure::timedOut();
}

void TestSignIn::refusedAndBrokenAnswers()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, override);
    QFETCH(QString, shown);
    test::ProgramFolder folder;
    test::PortalService service;
    service.setup(learner());
    if (override == "silent")
        service.silence("/api/v1/user/login", 5);
    else if (!override.isEmpty())
        service.answerWith("/api/v1/user/login", override);
    test::Host host;
    portal::LoginWindow popup(&host, nullptr, service.address());
    // Set before the sign-in starts, so that the silent row ends quickly with the timeout message.
    popup.timeoutMs = 800;
    test::ModalHand hand;
    int rounds = 0;
    hand.onDialog = typeIn("ayse@okul.tr", password, &rounds);

    QElapsedTimer clock;
    clock.start();
    popup.UserSignInClick();
    // Far above the 800 ms limit, so this catches a sign-in that waits without regard to it but
    // leaves room for a slow machine.
    QVERIFY(clock.elapsed() < 4000);

    // One message and one icon: closing the dialog after the refusal adds none.
    QCOMPARE(hand.texts, QStringList{shown});
    QCOMPARE(hand.icons, QStringList{"critical"});
    QVERIFY(!popup.loginOk);
    QVERIFY(!host.token);
    // A failed sign-in leaves nothing behind: no token at the host, no refresh and no token file.
    QCOMPARE(host.refreshes, 0);
    QVERIFY(!QFile::exists(folder.file("Config/token")));
    QCOMPARE(popup.lbl_user_account->text(), QStringLiteral("Oturum açılmadı"));
}

void TestSignIn::emptyFieldsSendNothing()
{
    test::ProgramFolder folder;
    test::PortalService service;
    test::Host host;
    portal::Login login(&host, service.address());
    // Tries the form with the password missing, then with the e-mail missing; either gap is enough
    // to stop the call.
    login.input_email->setText("ayse@okul.tr");
    login.button->click();
    login.input_email->clear();
    login.input_sifre->setText("x");
    login.button->click();
    QVERIFY(service.requests().isEmpty());
}

// The dialog answers the learner while the portal is asked, but a second press then
// sends nothing: one sign-in, one answer taken in.
void TestSignIn::secondPressWhileAskingIsLetGo()
{
    test::ProgramFolder folder;
    test::PortalService service;
    service.setup(learner());
    // Adds to the first setup() and doesn't replace it, since the learner can still sign in below.
    // The answer is held back by half a second to leave time for the second press.
    service.setup({{"overrides", QJsonObject{{"/api/v1/user/login", QJsonObject{{"slow", 0.5}}}}}});
    test::Host host;
    portal::Login login(&host, service.address());
    // Well above the delay, so the call can't run into its time limit.
    login.timeoutMs = 5000;
    login.input_email->setText("ayse@okul.tr");
    login.input_sifre->setText("gizli+&=1");
    QElapsedTimer clock;
    clock.start();
    login.button->click();
    // Less than the half second of delay, so click() must have returned before the answer came.
    QVERIFY(clock.elapsed() < 400);
    QVERIFY(login.busy());
    // Pressed while busy() is true. The single request below shows that this press was dropped and
    // not queued for later.
    login.button->click();
    QVERIFY(test::portalSettled());
    QCOMPARE(service.requestsTo("/api/v1/user/login").size(), 1);
    QCOMPARE(login.result(), int(QDialog::Accepted));
    // The one answer was taken in once, so the exams are refreshed once.
    QCOMPARE(host.refreshes, 1);
}

void TestSignIn::tokenFileUnwritable()
{
    test::ProgramFolder folder;
    // A folder stands where the token file should be, so the file can't be written whatever rights
    // the user has.
    QVERIFY(QDir().mkpath(folder.file("Config/token")));
    test::PortalService service;
    service.setup(learner());
    test::Host host;
    portal::LoginWindow popup(&host, nullptr, service.address());
    test::ModalHand hand;
    int rounds = 0;
    hand.onDialog = typeIn("ayse@okul.tr", "gizli+&=1", &rounds);
    popup.UserSignInClick();
    // Told, not accepted, no exam refresh; the pop-up stays signed out.
    QCOMPARE(hand.icons, QStringList{"critical"});
    QVERIFY(hand.texts.value(0).startsWith("Oturumunuz bu bilgisayarda saklanamadı"));
    QVERIFY(host.token); // handed over before the file was written
    QCOMPARE(host.refreshes, 0);
    QVERIFY(!popup.loginOk);
}

void TestSignIn::restoreRefusedBlanksOnlyTokenLine()
{
    test::ProgramFolder folder;
    // Lines on both sides of the token show that only that line is blanked. The service knows no
    // accounts here, so it refuses "eski".
    folder.write("Config/token", "a: 1\r\ntoken: eski\r\nb: 2\r\n");
    test::PortalService service;
    test::Host host;
    portal::LoginWindow popup(&host, nullptr, service.address());
    popup.readToken();
    QVERIFY(test::portalSettled());
    // The other lines keep their order and text, but "\r\n" comes back as "\n".
    QCOMPARE(folder.read("Config/token"), QByteArray("a: 1\ntoken: \nb: 2\n"));
    QVERIFY(!host.token);

    // A known token is restored, with the restore's own avatar look.
    service.setup(
        {{"users", QJsonObject{{"a@b.c", QJsonObject{{"password", "p"}, {"fullname", "şule"}}}}},
         {"tokens", QJsonObject{{"t0k", "a@b.c"}}}});
    // Replaces the file and lets the same pop-up try again, so an earlier refusal must not stand
    // in the way. The blanks around "t0k" must not reach the header.
    folder.write("Config/token", "token:  t0k \n");
    popup.readToken();
    QVERIFY(test::portalSettled());
    QCOMPARE(host.token, QStringLiteral("t0k"));
    QCOMPARE(popup.sessionToken(), QStringLiteral("t0k"));
    // A name of one word gives one initial.
    QCOMPARE(popup.lbl_img_user->text(), QStringLiteral("Ş"));
    QVERIFY(
        popup.lbl_img_user->styleSheet().contains("color : #F9F9F9; background-color: #9C2760;"));
    // The log also holds the refused call for "eski", so the restored session's call is the last
    // one.
    QCOMPARE(
        service.requestsTo("/api/v1/user/info").last().toObject().value("authorization").toString(),
        QStringLiteral("Bearer t0k"));
}

void TestSignIn::tokenFileLines_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after"); // after writing the token "yeni"
    QTest::addColumn<QString>("stored");   // what the file gave before the write
    // A null array tells tokenFileLines() to create no file at all. The array in the next row is
    // empty but not null, so there the file exists without content.
    QTest::newRow("missing file") << QByteArray() << QByteArray("token: yeni\n") << "";
    QTest::newRow("empty file") << QByteArray("") << QByteArray("token: yeni\n") << "";
    // Reading takes the last token line, "b". Writing replaces the value in both lines, so no
    // older token stays behind.
    QTest::newRow("two token lines") << QByteArray("token: a\nx: 1\ntoken: b\n")
                                     << QByteArray("token: yeni\nx: 1\ntoken: yeni\n") << "b";
    // A carriage return alone ends a line as well. The tab and the blank around "c" are dropped,
    // and the rewritten lines end in "\n".
    QTest::newRow("lone carriage returns")
        << QByteArray("x: 1\rtoken:\tc \r") << QByteArray("x: 1\ntoken: yeni\n") << "c";
    // The key must stand at the very start of the line, in small letters, with the colon right
    // after it. These three lines therefore give no token, stay as they are, and the new line goes
    // at the end.
    QTest::newRow("not quite the key")
        << QByteArray(" token: a\nToken: b\ntoken : c\n")
        << QByteArray(" token: a\nToken: b\ntoken : c\ntoken: yeni\n") << "";
}

void TestSignIn::tokenFileLines()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, stored);
    test::ProgramFolder folder(false);
    if (!before.isNull())
        folder.write("Config/token", before);
    const QString path = portal::tokenFilePath();
    QCOMPARE(path, folder.file("Config/token"));
    // Read before the write below changes the file. value_or() makes "no token" an empty string,
    // which is how the rows write it.
    QCOMPARE(portal::readStoredToken(path).value_or(QString()), stored);
    portal::writeTokenLine(path, QStringLiteral("yeni"));
    QCOMPARE(folder.read("Config/token"), after);
}

void TestSignIn::tokenFileStaysOwnerOnly()
{
    test::ProgramFolder folder(false);
    folder.write("Config/token", "token: a\n");
    // Lets others read the file first, so the test shows that writing the token takes that right
    // away and doesn't carry it over.
    QFile::setPermissions(folder.file("Config/token"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    portal::writeTokenLine(portal::tokenFilePath(), QStringLiteral("b"));
    QCOMPARE(QFileInfo(folder.file("Config/token")).permissions() & 0x0077, QFile::Permissions());
    // A missing Config folder is the sign-in's failure to report, not a crash.
    QVERIFY_EXCEPTION_THROWN(portal::writeTokenLine(folder.file("Nope/token"), "x"),
                             std::runtime_error);
}

void TestSignIn::initials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("colour");
    QTest::newRow("two words") << "ali veli"
                               << "AV"
                               << "#f44336";
    // Leading, repeated and trailing blanks separate words but never count as one.
    QTest::newRow("blanks around and between") << "  ömer   faruk "
                                               << "ÖF"
                                               << "#9E9E9E";
    QTest::newRow("dotted small i") << "ilker kaya"
                                    << "IK"
                                    << "#4CAF50";
    // A capital İ that is already in the name is kept, and it has a colour of its own.
    QTest::newRow("dotted capital İ") << "İlker Kaya"
                                      << "İK"
                                      << "#8BC34A";
    QTest::newRow("dotless ı") << "ırmak"
                               << "I"
                               << "#4CAF50";
    QTest::newRow("small ş") << "şule"
                             << "Ş"
                             << "#9C2760";
    // A letter without a colour gets #9400D3, which is also the answer for a digit and for an
    // empty name.
    QTest::newRow("ğ has no colour") << "ğ x"
                                     << "ĞX"
                                     << "#9400D3";
    // Only the first two words count, so "c" is left out.
    QTest::newRow("three words") << "a b c"
                                 << "AB"
                                 << "#f44336";
    QTest::newRow("empty") << ""
                           << ""
                           << "#9400D3";
    QTest::newRow("digit") << "7 kat"
                           << "7K"
                           << "#9400D3";
}

void TestSignIn::initials()
{
    QFETCH(QString, name);
    QFETCH(QString, initials);
    QFETCH(QString, colour);
    QCOMPARE(portal::initialsOf(name), initials);
    // The colour is looked up from the initials and not from the name, so "ilker" is coloured by
    // I.
    QCOMPARE(portal::avatarColor(portal::initialsOf(name)), colour);
}

void TestSignIn::registration_data()
{
    QTest::addColumn<QStringList>("fields"); // ad, soyad, e-mail, şifre, şifre tekrar
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("all empty") << QStringList{"", "", "", "", ""} << "Metin kutuları boş geçilemez."
                               << false << false;
    QTest::newRow("passwords empty") << QStringList{"Ali", "Veli", "a@b.c", "", ""}
                                     << "Metin kutuları boş geçilemez." << false << false;
    // The two passwords are compared with regard to case, and a mismatch is found before the
    // portal is called.
    QTest::newRow("case differs") << QStringList{"Ali", "Veli", "a@b.c", "Sir", "sir"}
                                  << "Şifreler birbirinin aynısı değil." << false << false;
    // The blanks around the names are there on purpose: the form accepts them and sends them as
    // typed.
    QTest::newRow("new account") << QStringList{"Ali ", " Veli", "yeni@b.c", "s", "s"}
                                 << "Tebrikler! Hesabınız oluşturuldu." << true << true;
    // learner() already stores this address. The form itself is in order, so the call goes out and
    // the refusal comes from the portal.
    QTest::newRow("taken e-mail") << QStringList{"Ali", "Veli", "ayse@okul.tr", "s", "s"}
                                  << "Bu e-posta adresiyle kayıtlı bir kullanıcı var." << true
                                  << false;
}

void TestSignIn::registration()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, shown);
    QFETCH(bool, sent);
    QFETCH(bool, accepted);
    test::ProgramFolder folder;
    test::PortalService service;
    service.setup(learner());
    const test::FixtureSettings settings;
    portal::Register dialog(settings, service.address());
    dialog.input_ad->setText(fields[0]);
    dialog.input_soyad->setText(fields[1]);
    dialog.input_email->setText(fields[2]);
    dialog.input_sifre->setText(fields[3]);
    dialog.input_sifre_r->setText(fields[4]);
    // Shown without a modal loop, so the test can go on to press the button itself.
    dialog.show();
    test::ModalHand hand;
    dialog.button->click();
    QVERIFY(test::portalSettled());
    QCOMPARE(hand.texts, QStringList{shown});
    // result() is Rejected until a dialog is accepted, so one that is still open counts as not
    // accepted.
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(dialog.input_ad->text(), fields[0]); // kept for another try
    const QJsonArray calls = service.requestsTo("/api/v1/user/signup");
    QCOMPARE(calls.size(), sent ? 1 : 0);
    if (sent) {
        const QJsonObject call = calls.at(0).toObject();
        QCOMPARE(test::PortalService::fieldNames(call),
                 (QStringList{"group", "user_fullname", "email", "password"}));
        // The fields are joined untrimmed: "Ali " and " Veli" give "Ali   Veli" with three blanks.
        QCOMPARE(test::PortalService::field(call, "user_fullname"), fields[0] + " " + fields[1]);
        QVERIFY(call.value("authorization").isNull());
    }
}

void TestSignIn::passwordReset()
{
    test::ProgramFolder folder;
    test::PortalService service;
    service.setup(learner());
    test::Host host;
    // The third argument turns the dialog into the reset form, which has neither a password field
    // nor a sign-in button, so both pointers are null and must not be used.
    portal::Login reset(&host, service.address(), true);
    QVERIFY(!reset.input_sifre && !reset.button);
    // Its right end at 287 as drawn, further right only when the caption needs room; as
    // wide as its text needs (120 at least).
    QCOMPARE(reset.buttonChangePass->y(), 70);
    // QRect::right() is left + width - 1, hence the + 1 on the button's side. The button thus ends
    // 2 pixels beyond the field.
    QCOMPARE(reset.buttonChangePass->geometry().right() + 1,
             reset.input_email->geometry().right() + 3);
    QVERIFY(reset.buttonChangePass->width()
            >= std::max(120, reset.buttonChangePass->sizeHint().width()));
    QCOMPARE(reset.height(), 130);
    QVERIFY(reset.width() >= 330);
    reset.show();
    test::ModalHand hand;
    // Three tries in one dialog: an empty field, an address without an account, and a known one.
    // The first two warn and leave the dialog open; the third informs and closes it.
    reset.buttonChangePass->click();
    reset.input_email->setText("kimse@b.c");
    reset.buttonChangePass->click();
    QVERIFY(test::portalSettled());
    QVERIFY(reset.isVisible());
    reset.input_email->setText("ayse@okul.tr");
    reset.buttonChangePass->click();
    QVERIFY(test::portalSettled());
    QVERIFY(!reset.isVisible());
    QCOMPARE(hand.icons, (QStringList{"warning", "warning", "information"}));
    // Index 1 belongs to the second try, whose address the portal doesn't know.
    QCOMPARE(hand.texts.at(1), QStringLiteral("Bu e-posta adresiyle kayıtlı bir kullanıcı yok."));
    const QJsonObject call = service.requestsTo("/api/v1/user/resetpassword").at(0).toObject();
    QCOMPARE(test::PortalService::fieldNames(call), (QStringList{"email", "logging"}));
    // Sent as the text "False" with a capital F, because form fields carry strings and not JSON
    // values.
    QCOMPARE(test::PortalService::field(call, "logging"), QStringLiteral("False"));
}

void TestSignIn::popupPlace()
{
    // x is the width of 1200 less the 200 passed last.
    QCOMPARE(portal::LoginWindow::popupPosition(QRect(0, 0, 1200, 800), QSize(55, 55), 200),
             QPoint(1000, 110));
    // The floating-point product comes to just under 1920.
    QCOMPARE(portal::LoginWindow::popupPosition(QRect(0, 0, 1920, 1000), QSize(55, 55), 200),
             QPoint(1719, 110));
    // The rectangle's own origin is added to the first result: 1000 + 30 and 110 + 40.
    QCOMPARE(portal::LoginWindow::popupPosition(QRect(30, 40, 1200, 800), QSize(55, 55), 200),
             QPoint(1030, 150));
}

QTEST_MAIN(TestSignIn)
#include "tst_signin.moc"
