/*
 * Draws the small account pop-up and keeps the portal session that the cloud commands use. A
 * session starts from the stored token, which readToken() has the portal check and restore() takes
 * in, or from an accepted sign-in dialog; both end in showSignedIn(), which sets loginOk. That
 * flag decides what the two buttons do and whether an upload or the file list may start. A send
 * goes through mayUpload() and runRoad(), which sets returnValue before the continuation runs;
 * followOutcome() then reads it to update the tab, the recent list and the file.
 */
#include "portal/loginwindow.h"

#include "core/report.h"
#include "editor/codeeditor.h"
#include "files/recentmanager.h"
#include "portal/avatar.h"
#include "portal/fileswindow.h"
#include "portal/logindialog.h"
#include "portal/portalcall.h"
#include "portal/portalform.h"
#include "portal/portalhost.h"
#include "portal/registerdialog.h"
#include "portal/tokenfile.h"
#include "portal/uploaddialog.h"
#include "widgets/interfacefont.h"
#include "widgets/messagebox.h"

#include <QFile>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace kelva::portal {

namespace {

// Put on both picture labels at sign-out, so that the avatar's coloured background and rounded
// corners do not stay behind the default picture.
const QString SignedOutPicture = QStringLiteral("background-color:transparent; font-size: 14px; "
                                                "color:#a6a6a6;font-weight: bold;");

} // namespace

// The labels and buttons must exist before setAccount() and setupUi() run, since both use them
// unchecked. The header's picture label belongs to someone else and may be null, so it is tested
// before each use.
LoginWindow::LoginWindow(PortalHost *host, QLabel *userPicture, const QString &serverAddress,
                         QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint),
      m_host(host),
      parentImage(userPicture),
      m_serverAddress(serverAddress)
{
    setObjectName(QStringLiteral("loginWindow"));
    btn_signIn = new QPushButton(QStringLiteral("Oturum Aç"), this);
    btn_register = new QPushButton(QStringLiteral("Kayıt Ol"), this);
    lbl_img_user = new QLabel(this);
    lbl_user_account = new QLabel(this);
    // The learner's name comes from the portal: it is shown as it stands, never as markup.
    lbl_user_account->setTextFormat(Qt::PlainText);
    lbl_img_user->setTextFormat(Qt::PlainText);
    if (parentImage)
        parentImage->setTextFormat(Qt::PlainText);
    setAccount(QStringLiteral("Oturum açılmadı"));
    retranslateUi();
    setupUi();
    // Exceptions are caught inside the slot because Qt does not support letting them travel
    // through its event loop.
    connect(btn_signIn, &QPushButton::clicked, this, [this] {
        try {
            UserSignInClick();
        } catch (const std::exception &e) {
            core::reportFailure(lcPortal, "error sign-in", QString::fromUtf8(e.what()));
        }
    });
    connect(btn_register, &QPushButton::clicked, this, [this] {
        try {
            UserRegisterChangePasswordClick();
        } catch (const std::exception &e) {
            core::reportFailure(lcPortal, "error register", QString::fromUtf8(e.what()));
        }
    });
}

LoginWindow::~LoginWindow() = default;

void LoginWindow::retranslateUi()
{
    // A style sheet reaches child widgets too. The dialogs opened from here are given no parent,
    // so they do not take on this background.
    setStyleSheet(QStringLiteral("Background-color:#F6FBE6; border:none;"));
    setWindowTitle(QStringLiteral(" "));
    // With the size fixed here, width() is already right when showUnder() places the pop-up before
    // its first show.
    setFixedSize(200, 270);
}

void LoginWindow::setupUi()
{
    auto *layout = new QVBoxLayout;
    lbl_img_user->setPixmap(QPixmap(QStringLiteral(":/icon/images/user1.png")));
    lbl_img_user->setScaledContents(true);
    lbl_img_user->setFixedSize(100, 100);
    for (QPushButton *b : {btn_register, btn_signIn}) {
        b->setFixedHeight(40);
        b->setCursor(Qt::PointingHandCursor);
    }
    btn_register->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #008891;color:white; border: 1px solid; "
        "border:transparent; "
        "border-radius: 8px 8px 8px 8px;} QPushButton:pressed { background-color: #5eaaa8; } "));
    btn_signIn->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #ad6c80; color:white; border: 1px solid; "
        "border:transparent; "
        "border-radius: 8px 8px 8px 8px;} QPushButton:pressed { background-color: #ee99a0; }"));
    lbl_user_account->setStyleSheet(QStringLiteral("color:grey"));
    layout->addWidget(lbl_img_user, 0, Qt::AlignCenter);
    layout->addWidget(lbl_user_account, 0, Qt::AlignCenter);
    layout->addWidget(btn_register);
    layout->addWidget(btn_signIn);
    setLayout(layout);
}

// For a frame at (100, 50) that is 1200 wide, a 48 x 48 icon and a pop-up 200 wide: 48 * (1200 /
// 48) is 1200, so x = 100 + 1200 - 200 = 1100 and y = 50 + 2 * 48 = 146.
QPoint LoginWindow::popupPosition(const QRect &frame, const QSize &icon, int popupWidth)
{
    // An icon without width would mean a division by zero below; the same right edge is worked out
    // directly in integers.
    if (icon.width() <= 0)
        return {frame.x() + frame.width() - popupWidth, frame.y() + 2 * icon.height()};
    const double x =
        frame.x() + icon.width() * (static_cast<double>(frame.width()) / icon.width()) - popupWidth;
    // The cast cuts the fraction toward zero, so a product that rounds just below a whole number
    // can shift the result by a pixel.
    return {static_cast<int>(x), frame.y() + 2 * icon.height()};
}

void LoginWindow::showUnder(const QWidget *window, const QWidget *icon)
{
    // frameGeometry() includes the window's title bar and borders, so the two icon heights are
    // counted from the outer top edge.
    move(popupPosition(window->frameGeometry(), icon->size(), width()));
    show();
}

void LoginWindow::setAccount(const QString &text)
{
    accountText = text;
    lbl_user_account->setText(text);
    lbl_user_account->adjustSize();
}

std::optional<QString> LoginWindow::storedToken(const QString &path)
{
    return readStoredToken(path);
}

// SW is kept after a sign-out, so having a dialog does not by itself mean there is a session;
// loginOk has to be tested as well.
std::optional<QString> LoginWindow::sessionToken() const
{
    if (!loginOk || !SW)
        return std::nullopt;
    return SW->token;
}

// Shared by restore() and UserSignInClick(). It changes the look and sets loginOk, but hands the
// token to no one: SW and the host's token must be in place by the time it is called.
void LoginWindow::showSignedIn(const QString &fullName, bool restored)
{
    // Control and formatting characters are dropped before the name is used, so the greeting and
    // the initials come from the same cleaned text.
    const QString name = withoutControls(fullName);
    setAccount(QStringLiteral("Hoşgeldin ") + name);
    const QString initials = initialsOf(name);
    const QString colour = avatarColor(initials);
    const QString textColour = restored ? QStringLiteral("#F9F9F9") : QStringLiteral("#dddddd");
    lbl_img_user->setPixmap(QPixmap());
    lbl_img_user->setText(initials);
    lbl_img_user->setFont(QFont(QStringLiteral("Arial"), 40));
    lbl_img_user->setAlignment(Qt::AlignCenter);
    // 50px is half of the label's fixed side of 100 and makes the avatar a circle; the 27px of a
    // restored session only rounds its corners.
    lbl_img_user->setStyleSheet(
        QStringLiteral("color : %1; background-color: %2; border: 3px; border-radius: %3;")
            .arg(textColour, colour, restored ? QStringLiteral("27px") : QStringLiteral("50px")));
    if (parentImage) {
        parentImage->setPixmap(QPixmap());
        parentImage->setText(initials);
        parentImage->setFont(QFont(QStringLiteral("Arial"), 20));
        parentImage->setAlignment(Qt::AlignCenter);
        parentImage->setStyleSheet(
            QStringLiteral("color : %1; background-color: %2; border: 3px; border-radius: 27px")
                .arg(textColour, colour));
    }
    loginOk = true;
    // The click handlers branch on loginOk and not on the captions, so the two captions have to
    // change together with the flag.
    btn_register->setText(QStringLiteral("Şifremi Değiştir"));
    btn_signIn->setText(QStringLiteral("Çıkış Yap"));
}

// Resets the pictures, the greeting, the lower button and loginOk. The token file, the host's
// token and the upper button's caption are left to UserSignInClick().
void LoginWindow::showSignedOut()
{
    setAccount(QStringLiteral("Oturum açılmadı"));
    const QPixmap picture(QStringLiteral(":/icon/images/user1.png"));
    // The text is cleared before the picture is set: a QLabel shows one or the other, and a text
    // set afterwards would remove the picture.
    lbl_img_user->setText(QString());
    lbl_img_user->setPixmap(picture);
    lbl_img_user->setStyleSheet(SignedOutPicture);
    if (parentImage) {
        parentImage->setText(QString());
        parentImage->setPixmap(picture);
        parentImage->setScaledContents(true);
        parentImage->setStyleSheet(SignedOutPicture);
    }
    btn_signIn->setText(QStringLiteral("Oturum Aç"));
    loginOk = false;
}

// Each way out that is reached while the window lives goes through `finish`, so `then` runs
// whether the session was restored, refused or could not be checked.
void LoginWindow::readToken(std::function<void()> then)
{
    const auto finish = [then] {
        if (then)
            then();
    };
    QString tokenPath;
    std::optional<QString> token;
    // A token file that cannot be read is reported and then treated like a missing one: the start
    // goes on signed out.
    try {
        tokenPath = tokenFilePath();
        token = readStoredToken(tokenPath);
    } catch (const std::exception &e) {
        core::reportFailure(lcPortal, "error read token", QString::fromUtf8(e.what()));
    }
    if (!token)
        return finish();
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("mac_address"), macAddress());
    // The window is passed as the call's context: if it is destroyed first, the answer is dropped
    // and neither restore() nor `then` runs. The token is captured by value because the local one
    // is gone by the time the answer arrives.
    postForm(m_serverAddress + QStringLiteral("/api/v1/user/info"), *token, form, timeoutMs, this,
             [this, tokenPath, token = *token, finish](const std::optional<QJsonObject> &reply,
                                                       const QString &error) {
                 // restore() may throw, for instance while blanking the token file; catching it
                 // here lets `finish` still run.
                 try {
                     restore(tokenPath, token, reply, error);
                 } catch (const std::exception &e) {
                     core::reportFailure(lcPortal, "error read token", QString::fromUtf8(e.what()));
                 }
                 finish();
             });
}

void LoginWindow::restore(const QString &tokenPath, const QString &token,
                          const std::optional<QJsonObject> &reply, const QString &error)
{
    // A sign-in made while the portal was asked is the newer session: the old token's
    // answer changes nothing.
    if (loginOk)
        return;
    // No usable answer says nothing about the token, so the file is left alone and the next start
    // can ask again. The same holds for an answer without "ok" or without a result.
    if (!reply) {
        core::reportFailure(lcPortal, "error read token", error);
        return;
    }
    if (!reply->contains(QStringLiteral("ok"))) {
        core::reportFailure(lcPortal, "error read token",
                            QStringLiteral("the portal's answer has no 'ok'"));
        return;
    }
    // answerOk() takes true or the number 1. Anything else under "ok", such as false, 0 or the
    // string "true", counts as a refusal and blanks the stored token.
    if (!answerOk(*reply)) {
        writeTokenLine(tokenPath, QString());
        return;
    }
    const QJsonValue result = reply->value(QStringLiteral("result"));
    if (!result.isObject()) {
        core::reportFailure(lcPortal, "error read token",
                            QStringLiteral("the portal's answer has no result"));
        return;
    }
    const QString name = result.toObject().value(QStringLiteral("user_fullname")).toString();
    // This dialog is not shown; it carries the token and the name, just as the dialog of an
    // interactive sign-in does. It is in place before showSignedIn() sets loginOk, so
    // sessionToken() finds a token as soon as the flag is up.
    SW = std::make_unique<Login>(m_host, m_serverAddress);
    SW->timeoutMs = timeoutMs;
    SW->kullanici = name;
    SW->token = token;
    m_host->setToken(token);
    showSignedIn(name, true);
}

// Signing in changes nothing until the dialog is accepted. Signing out changes the look first, so
// a failure with the token file does not leave the window showing a session.
void LoginWindow::UserSignInClick()
{
    if (!loginOk) {
        // Held locally at first: a cancelled dialog is destroyed on return and SW stays as it was.
        auto dialog = std::make_unique<Login>(m_host, m_serverAddress);
        dialog->timeoutMs = timeoutMs;
        Login *shown = dialog.get();
        // The dialog of a successful sign-in holds the session; an earlier session's
        // dialog is kept until then.
        if (shown->exec() != QDialog::Accepted)
            return;
        SW = std::move(dialog);
        showSignedIn(SW->kullanici.value_or(QString()), false);
        widgets::CustomizeMessageBox_Ok(
            m_host->settings(),
            QStringLiteral(
                "Kelva Portal'a başarıyla giriş yaptınız. Sağ üst köşede Adınız ve "
                "Soyadınızın baş harflerinin bulunduğu butondan <b>ÇIKIŞ YAP</b> "
                "butonuyla çıkış yapmadığınız sürece bundan sonraki başlatmanızda oturum "
                "açık olarak başlayacaktır."),
            QStringLiteral("information"));
        return;
    }
    showSignedOut();
    const QString tokenPath = tokenFilePath();
    // A missing file needs no work. Only a file that exists and cannot be removed goes on to the
    // blanking below.
    if (QFile::exists(tokenPath) && !QFile::remove(tokenPath)) {
        // The session ends here all the same; the next start would restore it, so the
        // stored token is at least blanked.
        try {
            writeTokenLine(tokenPath, QString());
        } catch (const std::exception &e) {
            core::reportFailure(lcPortal, "error sign-out", QString::fromUtf8(e.what()));
        }
    }
    m_host->clearToken();
    m_host->refreshExams();
    btn_register->setText(QStringLiteral("Kayıt Ol"));
}

QFont LoginWindow::formFont() const
{
    return m_host ? widgets::interfaceFont(m_host->settings()) : QFont();
}

// Both dialogs live on the stack and run modally, so they are gone when this returns. A password
// reset leaves SW and loginOk untouched.
void LoginWindow::UserRegisterChangePasswordClick()
{
    if (loginOk) {
        Login reset(m_host, m_serverAddress, true);
        reset.timeoutMs = timeoutMs;
        reset.exec();
        return;
    }
    Register dialog(m_host->settings(), m_serverAddress, nullptr, formFont());
    dialog.timeoutMs = timeoutMs;
    dialog.exec();
}

// The tests run in this order so that the editor is used only once it is known to exist. An empty
// `refusal` means that all of them passed, so the texts handed in must not be empty.
bool LoginWindow::mayUpload(editor::CodeEditor *textpad, const QString &noEditor,
                            const QString &empty)
{
    // Cleared before the checks, so that a refused command does not leave the outcome of an
    // earlier send behind.
    returnValue = 0;
    QString refusal;
    if (!loginOk)
        refusal = QStringLiteral(
            "Dosyanızı yükleyebilmeniz için sisteme giriş yapmış olmanız gerekmektedir.");
    else if (!textpad)
        refusal = noEditor;
    else if (textpad->text().isEmpty())
        refusal = empty;
    if (refusal.isEmpty())
        return true;
    widgets::CustomizeMessageBox_Ok(m_host->settings(), refusal, QStringLiteral("critical"));
    return false;
}

// When mayUpload() refuses, `then` is dropped without being run, so no tab or file follows a send
// that did not start.
void LoginWindow::uploadCloud(editor::CodeEditor *textpad, const std::optional<QString> &log,
                              std::function<void()> then)
{
    if (!mayUpload(textpad,
                   QStringLiteral("Dosya yükleyebilmeniz için bir dosya açmış olmalısınız"),
                   QStringLiteral("Boş dosya yollayamazsınız")))
        return;
    auto *dialog =
        new fileUploadWindow(m_host->settings(), textpad, sessionToken().value_or(QString()), log,
                             true, m_serverAddress, nullptr, formFont());
    dialog->timeoutMs = timeoutMs;
    // A program without a file name takes the shown road, where the learner names it; one with a
    // name is sent straight away. runRoad() also takes over the deletion of the parentless dialog.
    runRoad(dialog, !textpad->filename(), &fileUploadWindow::uploadCloud, std::move(then));
}

void LoginWindow::teacherUpCloud(editor::CodeEditor *textpad, std::function<void()> then)
{
    if (!mayUpload(textpad, QStringLiteral("Öğretmene gönderecek dosyayı açmış olmalısınız."),
                   QStringLiteral("Boş dosya yollayamazsınız.")))
        return;
    // Differs from the cloud road in carrying no log, in the false flag and in the method that
    // runRoad() starts.
    auto *dialog =
        new fileUploadWindow(m_host->settings(), textpad, sessionToken().value_or(QString()),
                             std::nullopt, false, m_serverAddress, nullptr, formFont());
    dialog->timeoutMs = timeoutMs;
    runRoad(dialog, !textpad->filename(), &fileUploadWindow::uploadTeacher, std::move(then));
}

// Both ways copy the dialog's returnValue before `then` runs, because the continuation reads the
// outcome from this window and not from the dialog.
void LoginWindow::runRoad(fileUploadWindow *dialog, bool shown, void (fileUploadWindow::*road)(),
                          std::function<void()> then)
{
    if (shown) {
        // The learner names the file in the dialog; its calls end before it closes, or
        // are dropped with it.
        dialog->exec();
        returnValue = dialog->returnValue;
        delete dialog;
        if (then)
            then();
        return;
    }
    // Connected before the road starts, so that an end signalled during that very call is heard
    // too.
    connect(dialog, &fileUploadWindow::ended, this, [this, dialog, then] {
        // Disconnecting first keeps a second signal from running `then` again. The deletion is
        // deferred because the dialog is still emitting, which also keeps its fields readable
        // below.
        dialog->disconnect(this);
        dialog->deleteLater();
        returnValue = dialog->returnValue;
        if (!dialog->hiddenFailure.isEmpty()) {
            core::reportFailure(lcPortal, "error show settings", dialog->hiddenFailure);
            return;
        }
        if (then)
            then();
    });
    (dialog->*road)();
}

void LoginWindow::downloadCloud()
{
    if (!loginOk) {
        widgets::CustomizeMessageBox_Ok(
            m_host->settings(),
            QStringLiteral(
                "Dosyalarınızı Görebilmeniz için sisteme giriş yapmış olmanız gerekmektedir."),
            QStringLiteral("critical"));
        return;
    }
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("mac_address"), macAddress());
    // Without an answer no list is opened. The window is the context here as well, since the
    // callback uses it.
    askPortal(m_host->settings(),
              m_serverAddress + QStringLiteral("/api/v1/user/file/uploadedFiles"),
              sessionToken().value_or(QString()), form, timeoutMs, this,
              [this](const std::optional<QJsonObject> &answer) {
                  if (answer)
                      showCloudFiles(*answer);
              });
}

void LoginWindow::showCloudFiles(const QJsonObject &answer)
{
    if (!answerOk(answer)) {
        const QJsonValue description = answer.value(QStringLiteral("description"));
        // A missing description gets the general sentence. Going through a variant lets a number
        // be shown too: 42 appears as "42", where a plain toString() on the JSON value would give
        // an empty text.
        showPlain(m_host->settings(),
                  description.isUndefined() ? failure::noReason()
                                            : description.toVariant().toString(),
                  QStringLiteral("critical"));
        return;
    }
    QStringList names;
    // A missing or mistyped "result" or "files" yields an empty array at the end of the chain, so
    // the window opens with an empty list.
    const QJsonArray files =
        answer.value(QStringLiteral("result")).toObject().value(QStringLiteral("files")).toArray();
    for (const QJsonValue &file : files) {
        // Entries may be objects or plain strings: {"file_name": "a.py"} and "a.py" both give
        // a.py. An entry of another kind gives an empty name and still takes its place in the
        // list.
        const QString name = file.isObject()
                                 ? file.toObject().value(QStringLiteral("file_name")).toString()
                                 : file.toString();
        names << name;
    }
    // "Tamam" after a download opens the program in a tab of the main window.
    FilesWindow window(
        m_host->settings(),
        [this](const QString &path) {
            if (m_host)
                m_host->openProgram(path);
        },
        QStringLiteral("Dosyalar"), names, sessionToken().value_or(QString()), m_serverAddress,
        formFont());
    window.timeoutMs = timeoutMs;
    window.onWritten = [this](const QString &path) {
        if (m_host)
            m_host->programDownloaded(path);
    };
    window.exec();
}

// 1 means the file stays and its name is shown; 2 means the file is deleted and the program loses
// its name. Other values, such as the 0 set by mayUpload(), change nothing.
void LoginWindow::followOutcome(const Sent &sent)
{
    // The editor may have been closed while the portal was answering; the guarded pointer is then
    // null and there is nothing left to update.
    if (!sent.textPad)
        return;
    const QString path = sent.textPad->filename().value_or(QString());
    if (returnValue == 1) {
        // The part after the last slash: "/home/u/odev.py" gives "odev.py".
        const QString base = path.section(QLatin1Char('/'), -1);
        // The tab the program was sent from, wherever it stands now.
        if (sent.notebook && sent.tab && sent.notebook->indexOf(sent.tab) >= 0)
            sent.notebook->setTabText(sent.notebook->indexOf(sent.tab), base);
        if (sent.rm)
            sent.rm->addItem(base, path);
    } else if (returnValue == 2) {
        // The file goes first: if it cannot be removed, the exception leaves the editor with its
        // name, still matching the file on disk.
        QFile file(path);
        if (!file.remove())
            throw std::runtime_error(
                (file.errorString() + QStringLiteral(": '") + path + QLatin1Char('\''))
                    .toStdString());
        sent.textPad->setFilename(std::nullopt);
    }
}

// Notes the tab that is current at the moment of sending, since the learner may switch tabs before
// the answer comes. Editor, notebook and tab are guarded pointers; `rm` is a plain one, so the
// recent list must outlive the call.
LoginWindow::Sent LoginWindow::sentFrom(editor::CodeEditor *textPad, QTabWidget *notebook,
                                        files::RecentManager *rm)
{
    return {textPad, notebook, notebook ? notebook->currentWidget() : nullptr, rm};
}

void LoginWindow::sendCloud(editor::CodeEditor *textPad, const QString &log, QTabWidget *notebook,
                            files::RecentManager *rm)
{
    const Sent sent = sentFrom(textPad, notebook, rm);
    try {
        // The continuation holds its own copy of `sent`, because a direct upload can end after
        // this method has returned.
        uploadCloud(textPad, log, [this, sent] { settleCommand(sent); });
    } catch (const std::exception &e) {
        core::reportFailure(lcPortal, "error show settings", QString::fromUtf8(e.what()));
    }
}

void LoginWindow::sendTeacher(editor::CodeEditor *textPad, QTabWidget *notebook,
                              files::RecentManager *rm)
{
    const Sent sent = sentFrom(textPad, notebook, rm);
    try {
        teacherUpCloud(textPad, [this, sent] { settleCommand(sent); });
    } catch (const std::exception &e) {
        core::reportFailure(lcPortal, "error show settings", QString::fromUtf8(e.what()));
    }
}

// Catches for itself: after a direct upload it runs from the event loop, where the try blocks of
// sendCloud() and sendTeacher() no longer surround it.
void LoginWindow::settleCommand(const Sent &sent)
{
    try {
        followOutcome(sent);
    } catch (const std::exception &e) {
        core::reportFailure(lcPortal, "error show settings", QString::fromUtf8(e.what()));
    }
}

} // namespace kelva::portal
