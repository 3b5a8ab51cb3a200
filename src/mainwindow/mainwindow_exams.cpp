// The exam list of the header: its refresh countdown, the picture with the count of exams
// that can be taken now, the list pop-up and opening an exam.

#include "mainwindow/mainwindow.h"

#include "config/configuration.h"
#include "core/pystr.h"
#include "exam/examwindow.h"
#include "mainwindow/guard.h"
#include "portal/loginwindow.h"
#include "portal/portalcall.h"
#include "portal/userlabel.h"
#include "widgets/messagebox.h"

#include <QDateTime>
#include <QDialog>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace kelva::mainwindow {

void MainWindow::timerTimeout()
{
    if (--time_left_int > 0)
        return;
    guarded("exam list", [this] { setExamImage(); });
    bool ok = false;
    guarded("exam list", [&] {
        time_left_int = core::pystr::strip(c->getDurationExamsRefresh()).remove('_').toInt(&ok);
    });
    if (!ok || time_left_int <= 0)
        time_left_int = 60;
}

void MainWindow::setExamImage()
{
    fetchExams();
    lbl_exam_text->clear();
    if (!token) {
        lbl_exam->setPixmap(QPixmap(QStringLiteral(":/icon/images/exam.png")));
        return;
    }
    exCount = getCount();
    lbl_exam_text->setText(QString::number(exCount));
    lbl_exam->setPixmap(QPixmap(QStringLiteral(":/icon/images/exam_number.png")));
}

void MainWindow::fetchExams()
{
    if (!token)
        return;
    QString error;
    const std::optional<QJsonObject> answer =
        portal::postForm(c->getServerAddress() + QStringLiteral("/api/v1/user/student/exams"),
                         *token, QUrlQuery(), loginWindow ? loginWindow->timeoutMs : 5000, &error);
    const QJsonValue data = answer ? answer->value(QStringLiteral("result")).toObject().value(QStringLiteral("data"))
                                   : QJsonValue();
    if (!data.isArray()) {
        // A failed refresh keeps the list of the last good one.
        std::printf("error exam list: %s\n",
                    qPrintable(answer ? QStringLiteral("no exam list in the answer") : error));
        std::fflush(stdout);
        return;
    }
    examList = data.toArray();
}

bool MainWindow::examOpenNow(const QJsonObject &exam, const QDateTime &now)
{
    const QDateTime start = QDateTime::fromString(exam.value("start_date").toString(), Qt::ISODate);
    const QDateTime due = QDateTime::fromString(exam.value("due_date").toString(), Qt::ISODate);
    return exam.value("started_at").isNull() && start.isValid() && due.isValid() && start < now
           && now < due;
}

int MainWindow::getCount() const
{
    const QDateTime now = QDateTime::currentDateTime();
    int count = 0;
    for (const QJsonValue &value : examList)
        count += examOpenNow(value.toObject(), now);
    return count;
}

void MainWindow::exams()
{
    setExamImage();
    control();
    if (exCount <= 0)
        return;
    delete examWindow;
    examWindow = new QDialog(this, Qt::FramelessWindowHint | Qt::Popup);
    examWindow->setFixedSize(315, 260);
    auto *layout = new QVBoxLayout(examWindow);
    auto *title = new QLabel(QStringLiteral("Sınavlarınız"), examWindow);
    title->setObjectName(QStringLiteral("lblTitleRecent"));
    title->setStyleSheet(QStringLiteral("color:#0070ba;"));
    layout->addWidget(title);
    lw_exams = new QListWidget(examWindow);
    lw_exams->setMinimumWidth(200);
    connect(lw_exams, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { guarded("exam", [&] { onClickExamItem(item); }); });
    layout->addWidget(lw_exams);
    loadExams();
    examWindow->move(x() + width() - 385, y() + 107);
    examWindow->exec();
}

void MainWindow::loadExams()
{
    if (!lw_exams)
        return;
    lw_exams->clear();
    const QDateTime now = QDateTime::currentDateTime();
    for (const QJsonValue &value : examList) {
        const QJsonObject exam = value.toObject();
        if (!examOpenNow(exam, now))
            continue;
        auto *item = new QListWidgetItem(exam.value(QStringLiteral("name")).toString(), lw_exams);
        item->setData(Qt::UserRole, exam.toVariantMap());
    }
}

void MainWindow::onClickExamItem(QListWidgetItem *item)
{
    if (config::Configuration().getExamLogEnabled() != QLatin1String("True")) {
        widgets::CustomizeMessageBox_Ok(
            QStringLiteral("Sınava Başlayabilmek için Ayarlar penceresi altındaki 'Sınav verilerini "
                           "kaydet' alanını seçmelisiniz'"),
            QStringLiteral("critical"));
        return;
    }
    const QString lesson = item->data(Qt::UserRole).toMap().value(QStringLiteral("name")).toString();
    if (!ExamWindow) {
        openExam = lesson;
        ExamWindow = new exam::ExamWindow(lesson);
        ExamWindow->setAttribute(Qt::WA_DeleteOnClose);
        connect(ExamWindow, &QObject::destroyed, this, [this] { openExam.reset(); });
        ExamWindow->show();
        return;
    }
    if (examWindow)
        examWindow->hide();
    ExamWindow->raise();
    ExamWindow->activateWindow();
    if (ExamWindow->lesson != lesson)
        widgets::CustomizeMessageBox_Ok(
            QStringLiteral("Açık bir sınav ekranı varken farklı bir sınav açamazsınız. Sınavınızı "
                           "değişmek için mevcut olanı kapatıp yeniden seçim yapabilirsiniz"),
            QStringLiteral("critical"));
}

void MainWindow::control()
{
    if (token)
        return;
    widgets::CustomizeMessageBox_Yes_No(
        QStringLiteral("Sınavlarınızı görebilmek için <b>giriş</b> yapmanız gerekmektedir. "
                       "Giriş yapmak istermisiniz?"),
        [this] { guarded("sign-in", [this] { UserLoginClick(); }); });
}

} // namespace kelva::mainwindow
