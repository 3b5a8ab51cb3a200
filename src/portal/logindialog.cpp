/*
 * Signs the learner in with e-mail and password or, when built with passReset, only asks for the
 * address that a reset link is mailed to. setUI builds the widgets of the chosen mode and
 * fitToTexts then makes room for longer captions. login posts the form, and signIn passes the
 * token from the answer to the host and to the token file. changePassClick works in both modes and
 * posts through sendResetRequest. The two calls share m_busy, so one runs at a time.
 */
#include "portal/logindialog.h"

#include "portal/portalcall.h"
#include "portal/portalform.h"
#include "portal/portalhost.h"
#include "portal/tokenfile.h"
#include "widgets/interfacefont.h"
#include "widgets/messagebox.h"
#include "widgets/textfit.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSysInfo>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <sys/utsname.h>

namespace kelva::portal {

namespace {

QString unameField(bool version)
{
    // One call fills both fields. If it fails, the form carries an empty value and the sign-in
    // goes on.
    utsname info{};
    if (::uname(&info) != 0)
        return QString();
    return QString::fromLocal8Bit(version ? info.version : info.sysname);
}

// The answer's member as text: none stays none, a number its digits.
std::optional<QString> textOf(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    // 17 digits write a long whole number out in full: 1234567890123456 stays as it is, where the
    // default of six digits would give "1.23457e+15".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return value.toVariant().toString();
}

} // namespace

void PasswordPeek::mousePressEvent(QMouseEvent *event)
{
    // The widget that takes a press also gets the matching release, even when the pointer has left
    // it by then. So a password shown by the press is hidden again by mouseReleaseEvent.
    event->accept();
    emit pressed();
}

void PasswordPeek::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit released();
}

Login::Login(PortalHost *host, const QString &serverAddress, bool passReset, QWidget *parent)
    : QDialog(parent),
      m_host(host),
      m_serverAddress(serverAddress),
      m_passReset(passReset)
{
    frameDialog(this, passReset ? QStringLiteral("Şifremi Değiştir") : QStringLiteral("Giriş Yap"));
    // The size must be set before setUI, because fitToTexts derives the right margin from the
    // current width.
    setFixedSize(330, passReset ? 130 : 200);
    setUI();
}

void Login::setUI()
{
    // Without a host there are no settings to take a font from, so the default one is used.
    const QFont font = m_host ? widgets::interfaceFont(m_host->settings()) : QFont();
    QWidget *panel = makePanel(this, font);

    auto *email = new QLabel(QStringLiteral("E-posta: "), panel);
    QList<QWidget *> captions{email};
    email->setFont(font);
    email->move(30, 30);
    input_email = new QLineEdit(panel);
    input_email->setFont(font);
    input_email->setGeometry(95, 30, 190, 25);

    // In reset mode the password field, its label and the sign-in button are not created; code
    // that runs in both modes must not touch them.
    if (!m_passReset) {
        auto *sifre = new QLabel(QStringLiteral("Şifre: "), panel);
        captions << sifre;
        sifre->setFont(font);
        sifre->move(30, 60);
        input_sifre = new QLineEdit(panel);
        input_sifre->setFont(font);
        input_sifre->setGeometry(95, 60, 190, 25);
        input_sifre->setEchoMode(QLineEdit::Password);

        labelPass = new PasswordPeek(QStringLiteral("<a href=#>Şifreyi Göster</a>"), panel);
        labelPass->setFont(font);
        labelPass->move(95, 88);
        // The password is readable only while the label is held down: the press shows it and the
        // release hides it.
        connect(labelPass, &PasswordPeek::pressed, this,
                [this] { input_sifre->setEchoMode(QLineEdit::Normal); });
        connect(labelPass, &PasswordPeek::released, this,
                [this] { input_sifre->setEchoMode(QLineEdit::Password); });

        button = new QPushButton(QStringLiteral("Giriş Yap"), panel);
        button->setFont(font);
        button->setGeometry(210, 110, 78, 40);
        button->setStyleSheet(blueButtonStyle());
        connect(button, &QPushButton::clicked, this, &Login::login);
    }

    buttonChangePass = new QPushButton(QStringLiteral("Şifremi Unuttum"), panel);
    buttonChangePass->setFont(font);
    if (m_passReset)
        buttonChangePass->setGeometry(167, 70, 120, 40);
    else
        buttonChangePass->setGeometry(90, 110, 120, 40);
    buttonChangePass->setStyleSheet(amberButtonStyle());
    connect(buttonChangePass, &QPushButton::clicked, this, &Login::changePassClick);

    // Fitting needs every part in place, and centring comes after it because the dialog may have
    // grown.
    fitToTexts(captions);
    centerOnScreen(this);
}

void Login::fitToTexts(const QList<QWidget *> &captions)
{
    QList<QWidget *> fields{input_email};
    if (!m_passReset)
        fields << input_sifre << labelPass;
    const int shift = widgets::fitCaptionColumn(captions, fields);
    // Read before the button is widened, since the move below needs the growth.
    const int oldWidth = buttonChangePass->width();
    widgets::widenToText(buttonChangePass);
    // With a shift of 10 and a button grown from 120 to 135, x goes from 167 to 167 + 10 - 15 =
    // 162. The right end is then 297, which is the former 287 plus the shift.
    if (m_passReset) {
        // Under the field's right end, as the field moved.
        buttonChangePass->move(buttonChangePass->x() + shift
                                   - (buttonChangePass->width() - oldWidth),
                               buttonChangePass->y());
    } else {
        // setUI puts this button directly beside the other (90 + 120 = 210); it is placed again
        // from the new width to keep them from overlapping.
        widgets::widenToText(button);
        button->move(buttonChangePass->x() + buttonChangePass->width(), button->y());
    }
    // The dialog keeps its margin right of the rightmost part.
    const int right = widgets::rightEdge(input_email->parentWidget()->findChildren<QWidget *>(
        QString(), Qt::FindDirectChildrenOnly));
    // The numbers are the right ends set in setUI: 167 + 120 = 287 and 210 + 78 = 288, so a width
    // of 330 gives margins of 43 and 42. In reset mode a right end of 300 asks for a width of 343;
    // max keeps the dialog from shrinking.
    const int margin = width() - (m_passReset ? 287 : 288);
    setFixedSize(std::max(width(), right + margin), height());
}

void Login::storeToken(const QString &value)
{
    // A failed write arrives as an exception, which signIn turns into a message.
    writeTokenLine(tokenFilePath(), value);
}

void Login::login()
{
    const QString mail = input_email->text();
    const QString password = input_sifre->text();
    // One sign-in at a time: a press while the portal is asked is let go.
    if (mail.isEmpty() || password.isEmpty() || m_busy)
        return;
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("email"), mail);
    form.addQueryItem(QStringLiteral("password"), password);
    form.addQueryItem(QStringLiteral("mac_address"), macAddress());
    form.addQueryItem(QStringLiteral("network_name"), QSysInfo::machineHostName());
    form.addQueryItem(QStringLiteral("os_name"), unameField(false));
    form.addQueryItem(QStringLiteral("os_version"), unameField(true));
    form.addQueryItem(QStringLiteral("group"), QStringLiteral("student"));
    // Set before the call and cleared first in the answer, so that a failed attempt can be
    // repeated.
    m_busy = true;
    askPortal(m_host->settings(), m_serverAddress + QStringLiteral("/api/v1/user/login"), QString(),
              form, timeoutMs, this, [this](const std::optional<QJsonObject> &answer) {
                  m_busy = false;
                  // Without an answer the dialog stays open with its fields as typed.
                  if (answer)
                      signIn(*answer);
              });
}

void Login::signIn(const QJsonObject &answer)
{
    try {
        if (!answerOk(answer)) {
            const auto description = textOf(answer, QStringLiteral("description"));
            showPlain(m_host->settings(), description.value_or(failure::noReason()),
                      QStringLiteral("critical"));
            return;
        }
        const QJsonObject result = answer.value(QStringLiteral("result")).toObject();
        // textOf also accepts a token sent as a number and turns it into text.
        const auto newToken = textOf(result, QStringLiteral("token"));
        // Without a token there is no session to keep; storing "None" would only be
        // refused at the next start.
        if (!newToken || newToken->trimmed().isEmpty()) {
            showFailure(
                m_host->settings(),
                QStringLiteral("Portal oturum bilgisini göndermediği için giriş tamamlanamadı. "
                               "Biraz sonra tekrar giriş yapmayı deneyin."),
                QStringLiteral("the sign-in answer has no token"));
            return;
        }
        token = *newToken;
        // The host has the token before it is written to disk. If storeToken throws, accept is
        // skipped: the dialog stays open and the learner is told, though the host keeps the token.
        m_host->setToken(*token);
        kullanici = textOf(result, QStringLiteral("user_fullname"));
        storeToken(*token);
        accept();
        // Comes last, when the host holds the token and the dialog has been accepted.
        m_host->refreshExams();
    } catch (const std::exception &e) {
        // Only the token file can fail here.
        showFailure(m_host->settings(),
                    QStringLiteral(
                        "Oturumunuz bu bilgisayarda saklanamadı, çünkü Kelva klasöründeki Config "
                        "klasörüne yazılamadı. Klasörün yazılabilir olduğundan emin olup tekrar "
                        "giriş yapın."),
                    QString::fromUtf8(e.what()));
    }
}

void Login::changePassClick()
{
    const QString mail = input_email->text();
    if (mail.isEmpty()) {
        widgets::CustomizeMessageBox_Ok(
            m_host->settings(),
            QStringLiteral("İşleme devam edilebilmesi için uygun formatta bir e-mail giriniz."),
            QStringLiteral("warning"));
        return;
    }
    if (m_busy)
        return;
    m_busy = true;
    sendResetRequest(mail, [this](const std::optional<bool> &done) {
        m_busy = false;
        // true means the portal took the request, false that it refused with a status other than
        // 200, and none that there was no answer or no agreement. Only true closes the dialog.
        if (done && *done) {
            close();
            widgets::CustomizeMessageBox_Ok(
                m_host->settings(),
                QStringLiteral(
                    "İşlem Başarılı! E-postanıza gönderilen linke tıklayarak şifre yenileme "
                    "işleminizi tamamlayabilirsiniz."),
                QStringLiteral("information"));
        }
    });
}

void Login::sendResetRequest(const QString &mail,
                             std::function<void(const std::optional<bool> &)> done)
{
    // The reset page lies on the portal's own web address, which is the server's.
    const QUrl base(m_serverAddress.endsWith(QLatin1Char('/'))
                        ? m_serverAddress
                        : m_serverAddress + QLatin1Char('/'));
    const QUrl address = base.resolved(QUrl(QStringLiteral("api/v1/user/resetpassword")));
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("email"), mail);
    form.addQueryItem(QStringLiteral("logging"), QStringLiteral("False"));
    // The answer comes after this method has returned, so `done` is captured by value; the
    // settings are held by reference and must live until then.
    postFormWithStatus(
        address.toString(), QString(), form, timeoutMs, this,
        [done, &settings = m_host->settings()](const std::optional<PortalAnswer> &answer,
                                               const QString &error) {
            if (!answer) {
                showPlain(settings, error, QStringLiteral("critical"));
                return done(std::nullopt);
            }
            // Status 200 alone is no success: the answer's own `ok` must agree, otherwise none is
            // passed on.
            if (answer->status == 200)
                return done(answerOk(answer->json) ? std::optional<bool>(true) : std::nullopt);
            showPlain(
                settings,
                textOf(answer->json, QStringLiteral("description")).value_or(failure::noReason()),
                QStringLiteral("warning"));
            done(false);
        });
}

} // namespace kelva::portal
