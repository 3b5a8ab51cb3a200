/*
 * Builds the sign-up form, checks it when the button is pressed and posts it to the portal as one
 * asynchronous call. The constructor fixes a starting size, then setUI fills the panel and widens
 * the dialog as the texts require. registerUser refuses empty fields and unequal passwords before
 * it sends, and m_busy keeps a second call from starting until the first has been answered. The
 * callback hands a received answer to takeAnswer, which closes the dialog on success and otherwise
 * leaves it open with the typed texts in place.
 */
#include "portal/registerdialog.h"

#include "portal/portalcall.h"
#include "portal/portalform.h"
#include "widgets/messagebox.h"
#include "widgets/textfit.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>

namespace kelva::portal {

Register::Register(const config::Settings &settings, const QString &serverAddress, QWidget *parent,
                   const QFont &font)
    : QDialog(parent),
      m_settings(settings),
      m_serverAddress(serverAddress)
{
    frameDialog(this, QStringLiteral("Kayıt Ol"));
    // Must come before setUI, which works out the final width from this one.
    setFixedSize(330, 290);
    setUI(font);
}

void Register::setUI(const QFont &font)
{
    QWidget *panel = makePanel(this, font);

    QList<QWidget *> captions;
    QList<QWidget *> fields;
    // Makes one caption and field pair at height y and appends both to their lists in step, so
    // that the caption and the field of a row share an index.
    auto row = [&](int y, const QString &caption, const QString &placeholder, bool hidden) {
        auto *label = new QLabel(caption, panel);
        label->setFont(font);
        label->move(30, y);
        captions << label;
        auto *field = new QLineEdit(panel);
        field->setFont(font);
        field->setGeometry(100, y, 170, 25);
        field->setPlaceholderText(placeholder);
        if (hidden)
            field->setEchoMode(QLineEdit::Password);
        fields << field;
        return field;
    };
    input_ad = row(30, QStringLiteral("Ad: "), QStringLiteral("Adı"), false);
    input_soyad = row(60, QStringLiteral("Soyad: "), QStringLiteral("Soyadı"), false);
    input_email = row(90, QStringLiteral("E-posta: "), QStringLiteral("E-posta"), false);
    input_sifre = row(120, QStringLiteral("Şifre: "), QStringLiteral("Şifre"), true);
    input_sifre_r =
        row(150, QStringLiteral("Şifre (tekrar): "), QStringLiteral("Şifre Tekrar"), true);

    button = new QPushButton(QStringLiteral("Kayıt Ol"), panel);
    button->setFont(font);
    button->setGeometry(90, 200, 100, 40);
    button->setStyleSheet(blueButtonStyle());
    connect(button, &QPushButton::clicked, this, &Register::registerUser);

    // The fields stand right of the widest caption in the form's font; the dialog keeps
    // its margin right of them.
    widgets::fitCaptionColumn(captions, fields);
    widgets::widenToText(button);
    // The fields begin with their right edge at 100 + 170 = 270 in a dialog 330 wide, a margin of
    // 60. If fitting moves that edge to 300, the width becomes 300 + 330 - 270 = 360; an edge at
    // 270 or less keeps 330.
    setFixedSize(std::max(width(), widgets::rightEdge(fields) + width() - 270), height());
    centerOnScreen(this);
}

void Register::registerUser()
{
    const QString ad = input_ad->text();
    const QString soyad = input_soyad->text();
    const QString mail = input_email->text();
    const QString password = input_sifre->text();
    const QString again = input_sifre_r->text();
    if (ad.isEmpty() || soyad.isEmpty() || mail.isEmpty() || password.isEmpty()
        || again.isEmpty()) {
        widgets::CustomizeMessageBox_Ok(m_settings, QStringLiteral("Metin kutuları boş geçilemez."),
                                        QStringLiteral("critical"));
        return;
    }
    if (password != again) {
        widgets::CustomizeMessageBox_Ok(m_settings,
                                        QStringLiteral("Şifreler birbirinin aynısı değil."),
                                        QStringLiteral("critical"));
        return;
    }
    // Tested after the field checks, so a press during a call still gets the message about an
    // empty field or unequal passwords.
    if (m_busy)
        return;
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("group"), QStringLiteral("student"));
    form.addQueryItem(QStringLiteral("user_fullname"), ad + QLatin1Char(' ') + soyad);
    form.addQueryItem(QStringLiteral("email"), mail);
    form.addQueryItem(QStringLiteral("password"), password);
    m_busy = true;
    askPortal(m_settings, m_serverAddress + QStringLiteral("/api/v1/user/signup"), QString(), form,
              timeoutMs, this, [this](const std::optional<QJsonObject> &answer) {
                  // Cleared before the answer is looked at, so the button works again whichever
                  // way takeAnswer returns. When the call brought no answer, this is all that
                  // happens here.
                  m_busy = false;
                  if (answer)
                      takeAnswer(*answer);
              });
}

void Register::takeAnswer(const QJsonObject &answer)
{
    if (answerOk(answer)) {
        // toObject() gives an empty object for anything that is not one, so the single isString()
        // test below covers a missing result, a result of another type and a missing message.
        const QJsonValue message =
            answer.value(QStringLiteral("result")).toObject().value(QStringLiteral("message"));
        if (!message.isString()) {
            showFailure(m_settings, failure::incomplete(),
                        QStringLiteral("the sign-up answer has no message"));
            return;
        }
        // The portal's text is escaped so that characters such as "<" are shown and not read as
        // markup.
        widgets::CustomizeMessageBox_Ok(
            m_settings, QStringLiteral("Tebrikler! ") + message.toString().toHtmlEscaped(),
            QStringLiteral("information"));
        accept();
        return;
    }
    const QJsonValue description = answer.value(QStringLiteral("description"));
    if (description.isUndefined()) {
        showFailure(m_settings, failure::noReason(),
                    QStringLiteral("the sign-up answer has no description"));
        return;
    }
    // Going through QVariant also turns a description that is a number into text: 5 gives "5".
    showPlain(m_settings, description.toVariant().toString(), QStringLiteral("critical"));
}

} // namespace kelva::portal
