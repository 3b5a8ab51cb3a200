/*
 * Shows the sign-in, reset, registration and upload dialogs and the account pop-up on the screen
 * and checks where their parts lie, how big they are and what they say. Each test builds a program
 * folder, constructs its widget, paints it through the shared show helper and only then reads
 * geometry from the widget's public fields. Positions that follow the font are held to lower
 * bounds and to each other, the others mostly to exact pixels. The pop-up test alone runs a
 * portal, because it has to sign in.
 */
#include "../editor/editortestkit.h"
#include "editor/codeeditor.h"
#include "portal/logindialog.h"
#include "portal/loginwindow.h"
#include "portal/registerdialog.h"
#include "portal/uploaddialog.h"
#include "portaltest.h"
#include "support/painted.h"
#include "support/testenv.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

using namespace kelva;

namespace {

// Shows `w` on the X screen; with KELVA_SHOT_DIR set, also saves what it painted there.
void showAndShoot(QWidget *w, const QString &name)
{
    w->show();
    // A failed QVERIFY marks the test as failed but returns from this helper only, so the caller
    // goes on to its own checks.
    QVERIFY(kelva::test::painted(w));
    const QString dir = qEnvironmentVariable("KELVA_SHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + "/" + name + ".png");
}

// Coordinates are relative to the parent widget, so two results can be compared only when both
// widgets share a parent.
QRect inPanel(const QWidget *w)
{
    return w->geometry();
}

} // namespace

class TestDialogsDisplay : public QObject
{
    Q_OBJECT

private slots:
    void signInDialog();
    void resetDialog();
    void registrationDialog();
    void uploadDialog();
    void popupBothStates();
};

void TestDialogsDisplay::signInDialog()
{
    test::ProgramFolder folder;
    test::Host host;
    portal::Login login(&host, QStringLiteral("http://127.0.0.1:9"));
    showAndShoot(&login, "signin");
    // Placed as drawn for the usual fonts, but every caption and button fits its text in
    // the font this machine has: the fields move right of the widest caption, the
    // buttons widen, and so does the dialog (never below 330 x 200).
    QCOMPARE(login.height(), 200);
    QVERIFY(login.width() >= 330);
    QCOMPARE(login.windowTitle(), QStringLiteral("Giriş Yap"));
    const int column = inPanel(login.input_email).x();
    QVERIFY(column >= 95);
    QCOMPARE(inPanel(login.input_email), QRect(column, 30, 190, 25));
    QCOMPARE(inPanel(login.input_sifre), QRect(column, 60, 190, 25));
    QCOMPARE(login.labelPass->pos(), QPoint(column, 88));
    // labelPass starts at the column itself, at y 88, so the y test keeps it out of this check.
    // right() is x + width - 1, which lets a caption end on pixel column - 1 and still pass.
    for (QLabel *caption : login.findChildren<QLabel *>())
        if (caption->y() < 88)
            QVERIFY2(caption->geometry().right() < column, qPrintable(caption->text()));
    const QRect change = inPanel(login.buttonChangePass);
    QCOMPARE(change.topLeft(), QPoint(90, 110));
    QVERIFY(change.width() >= std::max(120, login.buttonChangePass->sizeHint().width()));
    // The second button follows without a gap: with the first at its least width of 120, right()
    // is 90 + 120 - 1 = 209 and this one starts at 210.
    QCOMPARE(inPanel(login.button).topLeft(), QPoint(change.right() + 1, 110));
    QVERIFY(login.button->width() >= std::max(78, login.button->sizeHint().width()));
    QVERIFY(login.rect().contains(login.button->mapTo(&login, login.button->rect().bottomRight())));
    QCOMPARE(login.input_sifre->echoMode(), QLineEdit::Password);
    // The password shows only while the link is held down.
    QTest::mousePress(login.labelPass, Qt::LeftButton);
    QCOMPARE(login.input_sifre->echoMode(), QLineEdit::Normal);
    QTest::mouseRelease(login.labelPass, Qt::LeftButton);
    QCOMPARE(login.input_sifre->echoMode(), QLineEdit::Password);
}

void TestDialogsDisplay::resetDialog()
{
    test::ProgramFolder folder;
    test::Host host;
    portal::Login reset(&host, QStringLiteral("http://127.0.0.1:9"), true);
    showAndShoot(&reset, "reset");
    QCOMPARE(reset.height(), 130);
    QVERIFY(reset.width() >= 330);
    QVERIFY(reset.buttonChangePass->width() >= reset.buttonChangePass->sizeHint().width());
    // Its right end under the field's right end.
    QCOMPARE(inPanel(reset.buttonChangePass).right(), inPanel(reset.input_email).right() + 2);
    QCOMPARE(reset.windowTitle(), QStringLiteral("Şifremi Değiştir"));
}

void TestDialogsDisplay::registrationDialog()
{
    test::ProgramFolder folder;
    const test::FixtureSettings settings;
    portal::Register dialog(settings, QStringLiteral("http://127.0.0.1:9"));
    showAndShoot(&dialog, "register");
    QCOMPARE(dialog.height(), 290);
    QVERIFY(dialog.width() >= 330);
    const QList<QLineEdit *> fields{dialog.input_ad, dialog.input_soyad, dialog.input_email,
                                    dialog.input_sifre, dialog.input_sifre_r};
    // One column right of the widest caption ("Şifre (tekrar): "), 100 at least.
    const int column = inPanel(fields[0]).x();
    QVERIFY(column >= 100);
    // Rows are 30 apart and 25 high: the fifth field starts at 30 + 30 * 4 = 150 and ends above y
    // 175, clear of the button at 200.
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(inPanel(fields[i]), QRect(column, 30 + 30 * i, 170, 25));
    // Unlike in the sign-in check, no label is left out: one placed anywhere at or past the column
    // would fail here.
    for (QLabel *caption : dialog.findChildren<QLabel *>())
        QVERIFY2(caption->geometry().right() < column, qPrintable(caption->text()));
    QVERIFY(dialog.rect().contains(fields[0]->mapTo(&dialog, fields[0]->rect().bottomRight())));
    QCOMPARE(dialog.input_sifre_r->placeholderText(), QStringLiteral("Şifre Tekrar"));
    QCOMPARE(inPanel(dialog.button), QRect(90, 200, 100, 40));
}

void TestDialogsDisplay::uploadDialog()
{
    test::ProgramFolder folder;
    test::FakeHost host;
    // Locals are destroyed in reverse order, so the dialog goes before the editor it was given and
    // the editor before its host.
    editor::CodeEditor editor(&host);
    portal::fileUploadWindow dialog(host.settings(), &editor, QStringLiteral("t"), std::nullopt,
                                    false, QStringLiteral("http://127.0.0.1:9"));
    showAndShoot(&dialog, "upload");
    QCOMPARE(dialog.size(), QSize(360, 160));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Bulut Yöneticisi"));
    QCOMPARE(inPanel(dialog.inputName), QRect(125, 30, 170, 25));
    QCOMPARE(inPanel(dialog.button), QRect(120, 70, 100, 40));
}

void TestDialogsDisplay::popupBothStates()
{
    test::ProgramFolder folder;
    test::PortalService service;
    service.setup({{"users", QJsonObject{{"a@b.c", QJsonObject{{"password", "p"},
                                                               {"fullname", "Ayşe Yılmaz"}}}}},
                   {"tokens", QJsonObject{{"t0k", "a@b.c"}}}});
    test::Host host;
    QLabel icon;
    icon.setFixedSize(55, 55);
    // The pop-up is given the icon by pointer and writes to it, so the icon is declared first and
    // outlives it.
    portal::LoginWindow popup(&host, &icon, service.address());
    QVERIFY(popup.windowFlags().testFlag(Qt::Popup)
            && popup.windowFlags().testFlag(Qt::FramelessWindowHint));
    showAndShoot(&popup, "popup-signed-out");
    QCOMPARE(popup.size(), QSize(200, 270));
    QCOMPARE(popup.lbl_img_user->size(), QSize(100, 100));
    QCOMPARE(popup.btn_signIn->height(), 40);
    popup.hide();
    // The token must be in the file before readToken; the sign-in completes later, so loginOk is
    // waited for rather than checked at once.
    folder.write("Config/token", "token: t0k\n");
    popup.readToken();
    QTRY_VERIFY(popup.loginOk);
    showAndShoot(&popup, "popup-signed-in");
    showAndShoot(&icon, "header-icon-signed-in");
    QCOMPARE(icon.text(), QStringLiteral("AY"));
}

QTEST_MAIN(TestDialogsDisplay)
#include "tst_dialogs_display.moc"
