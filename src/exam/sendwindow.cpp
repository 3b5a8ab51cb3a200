#include "exam/sendwindow.h"

#include "config/settings.h"
#include "core/report.h"
#include "exam/examhost.h"
#include "exam/examtext.h"
#include "exam/examwindow.h"
#include "exam/timerwindow.h"
#include "files/boxfolder.h"
#include "files/fileio.h"
#include "portal/portalcall.h"
#include "widgets/messagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonValue>
#include <QPushButton>
#include <QTimer>

#include <exception>

namespace kelva::exam {

namespace {
void showBox(ExamHost *host, const QString &message, const QString &icon)
{
    try {
        widgets::CustomizeMessageBox_Ok(hostSettings(host), message, icon);
    } catch (const std::exception &e) {
        core::reportFailure(lcExam, "error exam message", QString::fromUtf8(e.what()));
    }
}

// Saves the answer and reads it back: the bytes on disk must be the editor's text, or
// nothing may be sent. A failed save leaves any former file whole. Gives the learner's
// sentence for a failure, none when the file holds the answer.
std::optional<QString> saveAnswer(const QString &path, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    try {
        files::writeFileAtomically(path, bytes);
    } catch (const files::FileError &e) {
        core::reportFailure(lcExam, "error exam submit", e.text());
        return QStringLiteral(
                   "Cevabınız kaydedilemedi: %1 ('%2'). Cevabınız kod editörünüzde duruyor.")
            .arg(files::osErrorText(e.error()), path);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes) {
        core::reportFailure(lcExam, "error exam submit",
                            QStringLiteral("the saved answer reads back otherwise: ") + path);
        return QStringLiteral(
                   "Cevabınız diske doğru yazılamadı: '%1' dosyasından geri okunan metin kod "
                   "editörünüzdekiyle aynı değil. Cevabınız kod editörünüzde duruyor.")
            .arg(path);
    }
    return std::nullopt;
}

// A file's text for the upload: UTF-8 with its line ends as line feeds.
std::optional<QByteArray> uploadText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.toUtf8();
}

} // namespace

SendWindow::SendWindow(ExamWindow *parent, QPushButton *startButton, int secondsLeft,
                       QTimer *examTimer)
    : exam(parent),
      startExamBtn(startButton),
      time_left_int(secondsLeft),
      timer(examTimer)
{
    try {
        if (exam && exam->examHost())
            serverAddress = exam->examHost()->settings().text(config::keys::serverAddress);
    } catch (const std::exception &e) {
        core::reportFailure(lcExam, "error exam settings", QString::fromUtf8(e.what()));
    }
    if (time_left_int > 0) {
        DeletionHold hold(exam);
        widgets::YesNoOptions options;
        options.clickAccept = [this] { stopExam1(); };
        options.clickCancel = [this] { stopExam2(); };
        try {
            widgets::CustomizeMessageBox_Yes_No(
                hostSettings(exam->examHost()),
                QStringLiteral("Sınavınızı tamamlamak istediğinize emin misiniz?<br/>Bu işlem "
                               "<b>geri alınamaz.</b> <br/>Şu an <b>sınav süreniz</b> işliyor; "
                               "bunu unutmayın"),
                options);
        } catch (const std::exception &e) {
            core::reportFailure(lcExam, "error exam send", QString::fromUtf8(e.what()));
        }
    } else {
        stopExam1();
    }
}

SendWindow::~SendWindow() = default;

void SendWindow::stopExam1()
{
    // The exam may already have been submitted while this confirmation was open (its
    // time ran out meanwhile): nothing is sent twice.
    if (!exam || exam->submission())
        return;
    // The exam window stays until the portal has answered.
    auto hold = std::make_shared<DeletionHold>(exam);
    // Marked before the upload: the countdown ticks while the portal is asked, and a
    // time-out then must not start a second submission.
    exam->setSubmission(this);
    if (timer)
        timer->stop();
    try {
        finishExam([this, hold](Outcome outcome) { settle(outcome); });
    } catch (const std::exception &e) {
        core::reportFailure(lcExam, "error exam submit", QString::fromUtf8(e.what()));
        failure = QStringLiteral("Beklenmeyen bir hata oluştu.");
        settle(Outcome::Failed);
    }
}

void SendWindow::settle(Outcome outcome)
{
    settled = true;
    if (!exam)
        return;
    const bool timeLeft = time_left_int > 0 && exam->secondsLeft() > 0;
    if (outcome == Outcome::Failed && timeLeft) {
        // Nothing reached the portal: the exam stays open and counts on, and the send
        // button starts a new submission.
        exam->setSubmission(nullptr);
        deleteLater(); // the next press makes a new submission
        if (timer)
            timer->start(1000);
        QString saved;
        if (!answerPath.isEmpty())
            saved = QStringLiteral("<br>Cevabınız <b>") + answerPath.toHtmlEscaped()
                    + QStringLiteral("</b> dosyasına kaydedildi.");
        showBox(
            exam->examHost(),
            QStringLiteral("Sınavınız gönderilemedi. ") + failure.toHtmlEscaped() + saved
                + QStringLiteral("<br>Sınavınız açık kalıyor; sorunu giderip <b>Sınavı Gönder</b> "
                                 "düğmesiyle yeniden gönderebilirsiniz."),
            QStringLiteral("critical"));
        return;
    }
    if (exam->examHost())
        exam->examHost()->clearOpenExam();
    exam->close();
    if (exam->countdownWindow())
        exam->countdownWindow()->close();
    switch (outcome) {
    case Outcome::Accepted:
        if (exam->examHost())
            exam->examHost()->refreshExams();
        showBox(exam->examHost(), QStringLiteral("Sınavınız başarıyla tamamlanmıştır."),
                QStringLiteral("information"));
        break;
    case Outcome::Refused:
        // The teacher may still take the answer by hand: the learner must know where it is.
        showBox(exam->examHost(),
                QStringLiteral("Bir Hata ile karşılaşıldı. Öğretmeniniz ile iletişime geçiniz")
                    + QStringLiteral("<br>Cevabınız <b>") + answerPath.toHtmlEscaped()
                    + QStringLiteral("</b> dosyasına kaydedildi."),
                QStringLiteral("critical"));
        break;
    case Outcome::Failed:
        // The time is up and the answer did not reach the portal: the learner must know
        // where it is, so that the teacher can still get it.
        showBox(exam->examHost(),
                QStringLiteral("Sınav süreniz doldu, ancak sınavınız gönderilemedi. ")
                    + failure.toHtmlEscaped()
                    + (answerPath.isEmpty()
                               && !(exam->examHost() && exam->examHost()->hasCurrentEditor())
                           ? QStringLiteral(
                               "<br>Cevabınız kaydedilemedi. Bu durumu hemen öğretmeninize "
                               "bildiriniz.")
                       : answerPath.isEmpty()
                           ? QStringLiteral(
                               "<br>Cevabınız kaydedilemedi ve kod editörünüzde duruyor. Kod "
                               "editörünüzü kapatmadan bu durumu hemen öğretmeninize bildiriniz.")
                           : QStringLiteral("<br>Cevabınız <b>") + answerPath.toHtmlEscaped()
                                 + QStringLiteral(
                                     "</b> dosyasına kaydedildi. Lütfen bu durumu ve dosyanın "
                                     "yerini öğretmeninize bildiriniz.")),
                QStringLiteral("critical"));
        break;
    }
}

void SendWindow::stopExam2()
{
    if (!exam || exam->submission())
        return;
    if (startExamBtn)
        startExamBtn->setEnabled(false);
    if (timer)
        timer->start(1000);
}

void SendWindow::finishExam(std::function<void(Outcome)> done)
{
    answerPath.clear();
    failure.clear();
    ExamHost *host = exam->examHost();
    if (!host || !host->hasCurrentEditor()) {
        core::reportFailure(lcExam, "error exam submit",
                            QStringLiteral("no editor holds the answer"));
        failure = QStringLiteral("Cevabınızın bulunduğu kod editörü açık değil.");
        return done(Outcome::Failed);
    }
    const QString text = host->currentEditorText();
    QString path;
    if (const std::optional<QString> file = host->currentEditorFile()) {
        path = *file;
    } else {
        // The answer is saved before anything is sent, and only inside the box folder.
        try {
            directoryPath = files::ensureBoxFolder() + QLatin1Char('/');
        } catch (const files::FileError &e) {
            core::reportFailure(lcExam, "error exam submit", e.text());
            failure = QStringLiteral("Cevabınız kaydedilemedi: KelvaKutu klasörü oluşturulamadı (")
                      + files::osErrorText(e.error()) + QStringLiteral(").");
            return done(Outcome::Failed);
        } catch (const std::exception &e) {
            core::reportFailure(lcExam, "error exam submit", QString::fromUtf8(e.what()));
            failure = QStringLiteral("Cevabınız kaydedilemedi: KelvaKutu klasörü oluşturulamadı.");
            return done(Outcome::Failed);
        }
        path = directoryPath + answerFileName(exam->lessonName(), exam->now());
    }
    // Nothing is sent unless the file on disk holds the answer: an empty or cut file must
    // never reach the portal in the answer's place.
    if (const std::optional<QString> unsaved = saveAnswer(path, text)) {
        failure = *unsaved;
        return done(Outcome::Failed);
    }
    if (!host->currentEditorFile())
        host->setCurrentEditorFile(path);
    answerPath = path;
    postAnswer(path, std::move(done));
}

void SendWindow::postAnswer(const QString &path, std::function<void(Outcome)> done)
{
    const std::optional<QByteArray> answer = uploadText(path);
    const std::optional<QByteArray> log = uploadText(exam->examLogPath());
    if (!answer || !log) {
        core::reportFailure(lcExam, "error exam submit",
                            QStringLiteral("cannot read the answer or the exam log"));
        failure = QStringLiteral("Cevap dosyanız ya da sınav kayıt dosyanız okunamadı.");
        return done(Outcome::Failed);
    }
    const QList<portal::FilePart> files{{QStringLiteral("file"), QFileInfo(path).fileName(),
                                         *answer, QStringLiteral("text/x-python")},
                                        {QStringLiteral("logs"),
                                         QFileInfo(exam->examLogPath()).fileName(), *log,
                                         QStringLiteral("application/json")}};
    const QJsonValue examId = exam->record().value(QStringLiteral("exam_id"));
    portal::postMultipartWithStatus(
        serverAddress + QStringLiteral("/api/v1/user/student/exams"), exam->sessionToken(),
        {{QStringLiteral("mac_address"), portal::macAddress()},
         {QStringLiteral("finish_exam_id"),
          examId.isString() ? examId.toString() : examId.toVariant().toString()}},
        files, exam->portalTimeoutMs(), this,
        [this, done](const std::optional<portal::PortalAnswer> &reply, const QString &error) {
            // An error status means the portal did not take the answer in, whatever its
            // body says: the learner may send again.
            if (reply && (reply->status < 200 || reply->status >= 300)) {
                core::reportFailure(lcExam, "error exam submit",
                                    QStringLiteral("HTTP status %1").arg(reply->status));
                failure = portal::failure::httpError(reply->status);
                return done(Outcome::Failed);
            }
            const QJsonValue ok = reply ? reply->json.value(QStringLiteral("ok")) : QJsonValue();
            if (!reply || ok.isUndefined()) {
                core::reportFailure(lcExam, "error exam submit",
                                    reply ? QStringLiteral("no ok in the answer") : error);
                failure = QStringLiteral(
                    "Sunucuya ulaşılamadı ya da sunucudan geçerli bir yanıt gelmedi.");
                return done(Outcome::Failed);
            }
            // The portal says yes as sign-in reads it: true or 1.
            if (portal::answerOk(reply->json))
                return done(Outcome::Accepted);
            core::reportFailure(lcExam, "error exam submit",
                                QStringLiteral("refused: ")
                                    + reply->json.value(QStringLiteral("description")).toString());
            done(Outcome::Refused);
        });
}

} // namespace kelva::exam
