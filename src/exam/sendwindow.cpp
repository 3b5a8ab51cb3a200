#include "exam/sendwindow.h"

#include "config/configuration.h"
#include "exam/examhost.h"
#include "exam/examtext.h"
#include "exam/examwindow.h"
#include "exam/timerwindow.h"
#include "portal/portalcall.h"
#include "widgets/messagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonValue>
#include <QNetworkInterface>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace kelva::exam {

namespace {
void report(const char *what, const QString &detail)
{
    std::printf("error exam %s: %s\n", what, qPrintable(detail));
    std::fflush(stdout);
}

void showBox(const QString &message, const QString &icon)
{
    try {
        widgets::CustomizeMessageBox_Ok(message, icon);
    } catch (const std::exception &e) {
        report("message", QString::fromUtf8(e.what()));
    }
}

bool writeText(const QString &path, const QString &text, QString *error)
{
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// A file's text for the upload: UTF-8 with its line ends as line feeds.
std::optional<QByteArray> uploadText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.toUtf8();
}

QString boxFolderHere()
{
#if defined(Q_OS_WIN)
    return config::Configuration::checkPath(qEnvironmentVariable("USERPROFILE"))
           + QStringLiteral("/Documents/KelvaKutu/");
#else
    return boxFolder(messagesLocaleFromEnvironment(), qEnvironmentVariable("HOME"));
#endif
}
} // namespace

SendWindow::SendWindow(ExamWindow *parent, QPushButton *startButton, int secondsLeft, QTimer *examTimer)
    : exam(parent)
    , startExamBtn(startButton)
    , time_left_int(secondsLeft)
    , timer(examTimer)
{
    try {
        c = std::make_unique<config::Configuration>();
        serverAddress = c->getServerAddress();
    } catch (const std::exception &e) {
        report("settings", QString::fromUtf8(e.what()));
    }
    if (time_left_int > 0) {
        DeletionHold hold(exam);
        widgets::YesNoOptions options;
        options.clickAccept = [this] { stopExam1(); };
        options.clickCancel = [this] { stopExam2(); };
        try {
            widgets::CustomizeMessageBox_Yes_No(
                QStringLiteral("Sınavınızı tamamlamak istediğinize emin misiniz?<br/>Bu işlem "
                               "<b>geri alınamaz.</b> <br/>Şuan <b>sınav sürenizin</b> gittiğini unutmayınız"),
                options);
        } catch (const std::exception &e) {
            report("send", QString::fromUtf8(e.what()));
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
    if (!exam || exam->sendExam)
        return;
    DeletionHold hold(exam);
    // Marked before the upload: its wait lets the countdown tick, and a time-out then
    // must not start a second submission.
    exam->sendExam = this;
    if (timer)
        timer->stop();
    bool accepted = false;
    try {
        accepted = finishExam();
    } catch (const std::exception &e) {
        report("submit", QString::fromUtf8(e.what()));
    }
    if (exam->host)
        exam->host->clearOpenExam();
    exam->close();
    if (exam->timerWindow)
        exam->timerWindow->close();
    if (accepted) {
        if (exam->host)
            exam->host->refreshExams();
        showBox(QStringLiteral("Sınavınız başarıyla tamamlanmıştır."), QStringLiteral("information"));
    } else {
        showBox(QStringLiteral("Bir Hata ile karşılaşıldı. Öğretmeniniz ile iletişime geçiniz"),
                QStringLiteral("critical"));
    }
}

void SendWindow::stopExam2()
{
    if (!exam || exam->sendExam)
        return;
    if (startExamBtn)
        startExamBtn->setEnabled(false);
    if (timer)
        timer->start(1000);
}

bool SendWindow::finishExam()
{
    ExamHost *host = exam->host;
    if (!host || !host->hasCurrentEditor()) {
        report("submit", QStringLiteral("no editor holds the answer"));
        return false;
    }
    const QString text = host->currentEditorText();
    QString path;
    QString error;
    if (const std::optional<QString> file = host->currentEditorFile()) {
        path = *file;
        // A failed write is shown, and the file's content on disk is sent all the same.
        if (!writeText(path, text, &error))
            showBox(error.toHtmlEscaped(), QStringLiteral("critical"));
    } else {
        directoryPath = boxFolderHere();
        if (!QFileInfo(directoryPath).isDir() && !QDir().mkdir(directoryPath)) {
            report("submit", QStringLiteral("cannot create the box folder ") + directoryPath);
            return false;
        }
        path = directoryPath + answerFileName(exam->lesson, exam->now());
        if (!writeText(path, text, &error)) {
            showBox(error.toHtmlEscaped(), QStringLiteral("critical"));
            return false;
        }
        host->setCurrentEditorFile(path);
    }
    const std::optional<QByteArray> answer = uploadText(path);
    const std::optional<QByteArray> log = uploadText(exam->file_to_write);
    if (!answer || !log) {
        report("submit", QStringLiteral("cannot read the answer or the exam log"));
        return false;
    }
    const QList<portal::FilePart> files{
        {QStringLiteral("file"), QFileInfo(path).fileName(), *answer, QStringLiteral("text/x-python")},
        {QStringLiteral("logs"), QFileInfo(exam->file_to_write).fileName(), *log,
         QStringLiteral("application/json")}};
    const QJsonValue examId = exam->questionInfo.value(QStringLiteral("exam_id"));
    const std::optional<QJsonObject> reply = portal::postMultipart(
        serverAddress + QStringLiteral("/api/v1/user/student/exams"), exam->token,
        {{QStringLiteral("mac_address"), portal::macAddress()},
         {QStringLiteral("finish_exam_id"),
          examId.isString() ? examId.toString() : examId.toVariant().toString()}},
        files, exam->timeoutMs, &error);
    if (!reply) {
        report("submit", error);
        return false;
    }
    const QJsonValue ok = reply->value(QStringLiteral("ok"));
    if (ok.isBool() && ok.toBool())
        return true;
    report("submit", QStringLiteral("refused: ") + reply->value(QStringLiteral("description")).toString());
    return false;
}

} // namespace kelva::exam
