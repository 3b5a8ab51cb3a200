/*
 * Saves the editor's program to disk and sends that file to the portal, either to the learner's
 * cloud or to the teacher. Both roads start in saveProgram, which gives the success text to show
 * later, or nothing when the attempt must stop. The cloud road then posts the file at once, with
 * the log if there is one; the teacher road first asks for confirmation and looks up the learner's
 * teacher. Either upload's answer ends in settle. m_busy is held from the button press until
 * endRoad, so each new way out of an attempt must reach endRoad too.
 */
#include "portal/uploaddialog.h"

#include "core/report.h"
#include "editor/codeeditor.h"
#include "files/boxfolder.h"
#include "portal/portalcall.h"
#include "portal/portalform.h"
#include "widgets/messagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace kelva::portal {

namespace {

// Compared with the portal's description as a whole in sendToTeacher; a text that differs in one
// character is shown as an ordinary refusal.
const QString NoInstitution = QStringLiteral("Kullanıcının kayıtlı olduğu bir kurum bulunamadı.");

// Puts the name in as given, so the caller escapes it first.
QString clashText(const QString &name)
{
    return QStringLiteral("Belgelerim\\KelvaKutu klasörü altında '") + name
           + QStringLiteral("' Adında bir dosya zaten bulunuyor. Lüften isim değişikliği yapıp "
                            "tekrar kaydetmeyi deneyiniz.");
}

// What the learner reads when a file to be sent cannot be read; the system's reason
// goes to the printed line.
QString unreadable(const QFile &file)
{
    // Both values go into one arg() call, so a "%2" inside the error text is not taken for a
    // placeholder.
    core::reportFailure(
        lcPortal,
        QStringLiteral("error upload: %1: '%2'").arg(file.errorString(), file.fileName()));
    // Returned instead of shown, since failure() decides whether a box may appear.
    return QStringLiteral(
               "Gönderilecek dosya okunamadı: '%1'. Dosyanın yerinde durduğundan emin olup tekrar "
               "deneyin.")
        .arg(file.fileName());
}

// What the learner reads when the program cannot be saved before sending.
void tellUnsaved(const config::Settings &settings, const QString &path, const QString &detail)
{
    showFailure(
        settings,
        QStringLiteral("Program '%1' dosyasına kaydedilemedi. Klasörün yazılabilir olduğundan ve "
                       "diskte yer bulunduğundan emin olup tekrar deneyin.")
            .arg(path),
        detail + QStringLiteral(": '") + path + QLatin1Char('\''));
}

// The program written whole or not at all: a failed write leaves the file as it was.
bool writeWhole(const config::Settings &settings, const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and commit() puts it in the target's place. The chain
    // below stops at the first step that fails, and an object destroyed without a commit drops its
    // temporary file.
    QSaveFile file(path);
    // Unbuffered: a buffered save can commit an empty or cut file when its last flush
    // comes up short on a full disk, and that file would then be sent.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size()
        && file.commit())
        return true;
    tellUnsaved(settings, path, file.errorString());
    return false;
}

// A file read as text: "\r\n" and a lone "\r" become "\n".
std::optional<QByteArray> readText(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = unreadable(file);
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before an error, so without this test a cut program could
    // be sent as if it were whole.
    if (file.error() != QFileDevice::NoError) {
        *error = unreadable(file);
        return std::nullopt;
    }
    // The pair has to go first: replacing the lone "\r" first would turn "a\r\nb" into "a\n\nb",
    // with an extra empty line.
    bytes.replace("\r\n", "\n").replace('\r', '\n');
    return bytes;
}

// The answer's member as the text the portal means: digits for a whole number.
QString memberText(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        // A cast to an integer and back changes only numbers with a fraction: 12.0 stays equal and
        // gives "12", while 12.5 becomes 12 and falls through to the next line.
        if (d == static_cast<double>(static_cast<qint64>(d)))
            return QString::number(static_cast<qint64>(d));
        // 17 significant digits are enough to read the same double back, so 0.1 comes out as
        // "0.10000000000000001".
        return QString::number(d, 'g', 17);
    }
    // Handled here because QVariant would write these in lower case.
    if (value.isBool())
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toVariant().toString();
}

// Treats an absent member and a JSON null alike; a 0 or an empty text counts as present.
bool missing(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

} // namespace

fileUploadWindow::fileUploadWindow(const config::Settings &settings, editor::CodeEditor *textpad,
                                   const QString &token, const std::optional<QString> &log,
                                   bool cloud, const QString &serverAddress, QWidget *parent,
                                   const QFont &font)
    : QDialog(parent),
      m_settings(settings),
      m_textpad(textpad),
      m_token(token),
      m_log(log),
      m_cloud(cloud),
      m_serverAddress(serverAddress)
{
    frameDialog(this, QStringLiteral("Bulut Yöneticisi"));
    // Equal minimum and maximum sizes keep the dialog from being resized.
    setMinimumSize(360, 160);
    setMaximumSize(360, 160);
    QWidget *panel = makePanel(this, font);
    auto *name = new QLabel(QStringLiteral("Dosya İsmi: "), panel);
    name->setFont(font);
    name->setGeometry(30, 30, 170, 25);
    inputName = new QLineEdit(panel);
    inputName->setFont(font);
    inputName->setGeometry(125, 30, 170, 25);
    button = new QPushButton(QStringLiteral("Tamam"), panel);
    button->setFont(font);
    button->setGeometry(120, 70, 100, 40);
    // The road is chosen once, here: the button is tied to one of the two uploads for the dialog's
    // whole life.
    if (m_cloud)
        connect(button, &QPushButton::clicked, this, &fileUploadWindow::uploadCloud);
    else
        connect(button, &QPushButton::clicked, this, &fileUploadWindow::uploadTeacher);
    button->setStyleSheet(blueButtonStyle());
    centerOnScreen(this);
}

// Keeps what stands before the first dot and adds the ending: "odev" and "odev.v2.txt" both give
// "odev.py".
QString fileUploadWindow::storedName(const QString &typed)
{
    return typed.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".py");
}

// The part after the last "/" of the tab's file, as "odev.py" for "/a/b/odev.py". Empty when the
// tab is gone or has no file yet.
QString fileUploadWindow::baseName() const
{
    if (!m_textpad)
        return QString();
    return m_textpad->filename().value_or(QString()).section(QLatin1Char('/'), -1);
}

// With quietWhenHidden set and the dialog out of sight, the text is kept in hiddenFailure and no
// box appears. The cloud road asks for this; the teacher road does so only for a closed tab.
void fileUploadWindow::failure(const QString &text, bool quietWhenHidden)
{
    if (quietWhenHidden && !isVisible()) {
        hiddenFailure = text;
        return;
    }
    showPlain(m_settings, text, QStringLiteral("critical"));
}

// The flag is cleared before the signal, so a slot connected to ended() can already start another
// attempt.
void fileUploadWindow::endRoad()
{
    m_busy = false;
    emit ended();
}

// Returns inPlace when the tab already has a file and asNew when a new one was made in the box
// folder; settle later puts the file's name in place of "{}". No value means that nothing may be
// sent, and the reason has been told or kept by then.
std::optional<QString> fileUploadWindow::saveProgram(const QString &inPlace, const QString &asNew,
                                                     const QString &clashIcon)
{
    if (!m_textpad) {
        failure(
            QStringLiteral(
                "Programın sekmesi kapatıldığı için gönderilemedi. Programı yeniden açıp tekrar "
                "gönderin."),
            true);
        return std::nullopt;
    }
    const QByteArray text = m_textpad->text().toUtf8();
    if (const auto path = m_textpad->filename()) {
        // A failed save is told, and the file's content on disk is sent all the same.
        writeWhole(m_settings, *path, text);
        return inPlace;
    }

    const QString typed = inputName->text();
    if (typed.isEmpty()) {
        widgets::CustomizeMessageBox_Ok(m_settings, QStringLiteral("Lütfen bir dosya adı giriniz."),
                                        QStringLiteral("critical"));
        return std::nullopt;
    }
    const QString name = storedName(typed);
    const QString folder = files::kelvaKutuFolder(m_settings);
    // The box folder could not be made: the learner has been told, nothing is saved.
    if (folder.isEmpty())
        return std::nullopt;
    // Ends in exactly one added "/" at most, so the name can be appended directly: "/a/b" and
    // "/a/b/" both give "/a/b/".
    directoryPath = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const QString target = directoryPath + name;
    // exists() follows links and is false for one whose target is gone, so the link test is needed
    // to keep such a name from being taken as free.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        widgets::CustomizeMessageBox_Ok(m_settings, clashText(name.toHtmlEscaped()), clashIcon);
        return std::nullopt;
    }
    QByteArray bytes = text;
#ifdef Q_OS_WIN
    // The cloud road turns these back into "\n" through readText; the teacher road sends the bytes
    // as they lie on disk.
    bytes.replace("\n", "\r\n");
#endif
    if (!writeWhole(m_settings, target, bytes))
        return std::nullopt;
    // Done only after the write succeeded. The upload finds the file through this name, and the
    // next attempt saves in place instead of asking for a name again.
    m_textpad->setFilename(target);
    // 1 stands for a file made by this dialog. settle changes it to 2 when the portal refuses the
    // upload, and back to 1 if a later attempt succeeds.
    returnValue = 1;
    return asNew;
}

void fileUploadWindow::uploadCloud()
{
    // One attempt at a time: a press while the portal is asked is let go.
    if (m_busy)
        return;
    m_busy = true;
    const auto templ = saveProgram(QStringLiteral("{} adlı dosya Buluta yüklendi"),
                                   QStringLiteral("Dosyanız {} olarak Belgelerim\\KelvaKutu "
                                                  "klasörüne kaydedildi ve Buluta yüklendi"),
                                   QStringLiteral("critical"));
    if (!templ)
        return endRoad();

    const QString path = m_textpad->filename().value_or(QString());
    QString error;
    QList<FilePart> parts;
    // The program is read back from disk, not taken from the editor, so the portal gets what the
    // file really holds.
    const auto program = readText(path, &error);
    if (!program) {
        failure(error, true);
        return endRoad();
    }
    parts.append({QStringLiteral("file"), baseName(), *program, QStringLiteral("text/x-python")});
    // The log is optional: a path without a file is passed over, but a log that exists and cannot
    // be read ends the attempt.
    if (m_log && QFileInfo::exists(*m_log)) {
        // With backslashes turned round, the cut at the last "/" below also finds the name in a
        // path such as "C:\a\log.json".
        const QString logPath = QString(*m_log).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const auto log = readText(logPath, &error);
        if (!log) {
            failure(error, true);
            return endRoad();
        }
        parts.append({QStringLiteral("logs"), logPath.section(QLatin1Char('/'), -1), *log,
                      QStringLiteral("application/json")});
    }
    // The answer comes after this method has returned, so the callback carries its own copy of the
    // success text.
    postMultipart(
        m_serverAddress + QStringLiteral("/api/v1/user/file/upload"), m_token,
        {{QStringLiteral("mac_address"), macAddress()}}, parts, timeoutMs, this,
        [this, templ = *templ](const std::optional<QJsonObject> &answer, const QString &error) {
            // settle comes first, so returnValue and hiddenFailure are up to date when ended() is
            // emitted.
            settle(answer, error, templ, true);
            endRoad();
        });
}

void fileUploadWindow::settle(const std::optional<QJsonObject> &answer, const QString &error,
                              const QString &templ, bool quietWhenHidden)
{
    if (!answer)
        return failure(error, quietWhenHidden);
    // An answer without "ok" is told as incomplete, apart from one whose "ok" is present but does
    // not pass answerOk.
    if (!answer->contains(QStringLiteral("ok")))
        return failure(failure::incomplete(), quietWhenHidden);
    if (answerOk(*answer)) {
        // The replacement works on a copy because replace() changes its string and templ is const.
        // For "odev.py" the cloud text reads "odev.py adlı dosya Buluta yüklendi".
        widgets::CustomizeMessageBox_Ok(
            m_settings,
            QStringLiteral("<b>Başarılı!<br></b>")
                + QString(templ).replace(QStringLiteral("{}"), baseName().toHtmlEscaped()),
            QStringLiteral("information"));
        if (returnValue == 2)
            returnValue = 1;
        done(1);
        return;
    }
    const QJsonValue description = answer->value(QStringLiteral("description"));
    if (description.isUndefined())
        return failure(failure::noReason(), quietWhenHidden);
    // The dialog stays open after a refusal, so the learner can press the button again.
    showPlain(m_settings, memberText(description), QStringLiteral("critical"));
    // Only a file this dialog made is reported as refused.
    if (returnValue == 1)
        returnValue = 2;
}

void fileUploadWindow::uploadTeacher()
{
    if (m_busy)
        return;
    m_busy = true;
    const auto templ = saveProgram(QStringLiteral("{} adlı dosya öğretmene gönderildi."),
                                   QStringLiteral("Dosyanız {} olarak Belgelerim\\KelvaKutu "
                                                  "klasörüne kaydedildi ve öğretmene gönderildi."),
                                   QStringLiteral("warning"));
    if (!templ)
        return endRoad();
    // Kept in a member because it is needed only after the question and two portal calls.
    userMess = *templ;
    // Must be reset before the question: a true left from an earlier attempt would make "Hayır"
    // look like a started send, and the dialog would stay busy.
    m_sending = false;
    sendTeacherClick();
    // "Hayır" ends the road here; "Evet" started the send, which ends it.
    if (!m_sending)
        endRoad();
}

void fileUploadWindow::sendTeacherClick()
{
    widgets::YesNoOptions options;
    options.clickAccept = [this] { sendTeacherButton(); };
    widgets::CustomizeMessageBox_Yes_No(
        m_settings,
        QStringLiteral("<b>") + baseName().toHtmlEscaped()
            + QStringLiteral(
                "</b> adlı dosya öğretmeninize gönderilecek. Devam etmek istiyor musunuz?"),
        options);
}

void fileUploadWindow::sendTeacherButton()
{
    m_sending = true;
    m_busy = true;
    // First of the two calls: it asks for the learner's institution and teacher, and the file goes
    // out only once both are known.
    postForm(m_serverAddress + QStringLiteral("/api/v1/user/institution/student/info"), m_token,
             QUrlQuery(), timeoutMs, this,
             [this](const std::optional<QJsonObject> &institution, const QString &error) {
                 if (!sendToTeacher(institution, error))
                     endRoad();
             });
}

// True means that the upload has been started and its callback will end the road. On false nothing
// was sent, the learner has been told, and the caller ends the road.
bool fileUploadWindow::sendToTeacher(const std::optional<QJsonObject> &institution,
                                     const QString &error)
{
    if (!institution) {
        failure(error, false);
        return false;
    }
    if (!institution->contains(QStringLiteral("ok"))) {
        failure(failure::incomplete(), false);
        return false;
    }
    if (!answerOk(*institution)) {
        const QJsonValue description = institution->value(QStringLiteral("description"));
        if (description.isUndefined()) {
            failure(failure::noReason(), false);
            return false;
        }
        if (description.toString() == NoInstitution) {
            // The portal's web page is the server's own address.
            const QUrl server(m_serverAddress);
            // Leaves the scheme, host and port: a path "/a" and a query "?b=1" after them are
            // dropped. Escaped because it goes into the link's markup.
            const QString page = server
                                     .toString(QUrl::RemovePath | QUrl::RemoveQuery
                                               | QUrl::RemoveFragment | QUrl::StripTrailingSlash)
                                     .toHtmlEscaped();
            widgets::CustomizeMessageBox_Ok(
                m_settings,
                QStringLiteral(
                    "Öğretmene gönderebilmek için <a href='%1'>%1</a> adresinden öğrenci "
                    "olarak giriş yaparak okuduğunuz okulu ve öğretmeninizi seçmelisiniz.")
                    .arg(page),
                QStringLiteral("warning"));
            return false;
        }
        showPlain(m_settings, memberText(description), QStringLiteral("critical"));
        return false;
    }
    const QJsonValue result = institution->value(QStringLiteral("result"));
    const QJsonValue data = result.toObject().value(QStringLiteral("data"));
    if (!result.isObject() || !data.isObject()) {
        failure(failure::incomplete(), false);
        return false;
    }
    const QJsonObject ids = data.toObject();
    // Both choices are required, though only the teacher's id is sent on.
    if (missing(ids.value(QStringLiteral("institution_id")))
        || missing(ids.value(QStringLiteral("teacher_id")))) {
        widgets::CustomizeMessageBox_Ok(
            m_settings, QStringLiteral("Lütfen portal üzerinden okul ve öğretmen adı seçiniz."),
            QStringLiteral("critical"));
        done(1);
        return false;
    }

    // Looked up again because the tab may have been closed while the portal was asked. The path is
    // then empty, opening it fails, and the learner gets the unreadable-file message.
    const QString path = m_textpad ? m_textpad->filename().value_or(QString()) : QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        failure(unreadable(file), false);
        return false;
    }
    const QByteArray content = file.readAll();
    file.close();
    // memberText turns a numeric id into plain digits, 42 into "42", since the form carries text.
    postMultipart(
        m_serverAddress + QStringLiteral("/api/v1/user/student/assignments"), m_token,
        {{QStringLiteral("mac_address"), macAddress()},
         {QStringLiteral("teacher_id"), memberText(ids.value(QStringLiteral("teacher_id")))}},
        {{QStringLiteral("file"), QFileInfo(path).fileName(), content,
          QStringLiteral("text/x-python")}},
        timeoutMs, this, [this](const std::optional<QJsonObject> &answer, const QString &error) {
            // Failures of this upload are shown even when the dialog is hidden, unlike those of
            // the cloud road.
            settle(answer, error, userMess, false);
            endRoad();
        });
    return true;
}

} // namespace kelva::portal
