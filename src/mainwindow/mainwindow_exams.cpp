// The exam list of the header: its refresh countdown, the picture with the count of exams
// that can be taken now, the list pop-up and opening an exam.

#include "mainwindow/mainwindow.h"

#include "config/configuration.h"
#include "core/pystr.h"
#include "editor/codeeditor.h"
#include "exam/examwindow.h"
#include "mainwindow/tabwidget.h"
#include "mainwindow/guard.h"
#include "portal/loginwindow.h"
#include "portal/portalcall.h"
#include "portal/userlabel.h"
#include "mainwindow/ucspexamitem.h"
#include "widgets/messagebox.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QScrollBar>
#include <QDialog>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace kelva::mainwindow {

// Keeps the learner's exam list fresh and opens an exam from it. The countdown and the header icon
// both go through setExamImage, which has fetchExams replace examList when the portal answers and
// then renews the count and badge; the icon adds showExamList as the step after that. getCount and
// loadExams share the examOpenNow test, so badge and rows follow one rule. Two members differ only
// in their first letter: examWindow is the list pop-up, ExamWindow the running exam's window. The
// short methods near the end give access to the current editor.
void MainWindow::timerTimeout()
{
    // A period of 0 or less never brings the countdown to 0 again: the list is then
    // refreshed only by the icon, signing in or out and the end of an exam.
    if (--time_left_int != 0)
        return;
    // Reached only on the call that brings the counter to exactly 0: from 60, the first 59 calls
    // return above and the 60th refreshes.
    guarded("exam list", [this] { setExamImage(); });
    bool ok = false;
    guarded("exam list", [&] {
        // Underscores are dropped as in Python's number notation, so 1_800 counts as 1800.
        time_left_int = core::pystr::strip(c->getDurationExamsRefresh()).remove('_').toInt(&ok);
    });
    // ok also stays false when reading the setting throws. Without a new value the counter would
    // go on from 0 to -1 and below, and the timer would bring no more refreshes.
    if (!ok) {
        std::printf("error exam list: duration_exams_refresh is not a whole number; "
                    "refreshing again in 60 s\n");
        std::fflush(stdout);
        time_left_int = 60;
    }
}

// `then` runs after a failed refresh too, so exams() can still show the list kept from the last
// good one. It is captured by copy because the answer may arrive long after this method has
// returned.
void MainWindow::setExamImage(std::function<void()> then)
{
    fetchExams([this, then](bool fetched) {
        // A refresh that could not reach the portal keeps the last list, count and badge.
        if (fetched) {
            lbl_exam_text->clear();
            // Signed out, fetchExams reports success without asking the portal, so the count
            // disappears and the plain picture returns. exCount keeps its old value here, which is
            // why showExamList tests the token as well.
            if (!token) {
                lbl_exam->setPixmap(QPixmap(QStringLiteral(":/icon/images/exam.png")));
            } else {
                exCount = getCount();
                lbl_exam_text->setText(QString::number(exCount));
                lbl_exam->setPixmap(QPixmap(QStringLiteral(":/icon/images/exam_number.png")));
            }
        }
        if (then)
            then();
    });
}

// Calls `done` with true when examList may be used as it stands or has just been replaced, and
// with false when nothing changed. Without a token that happens at once, before this method
// returns; otherwise when the answer comes.
void MainWindow::fetchExams(std::function<void(bool)> done)
{
    if (!token)
        return done(true);
    // `asked` keeps the token this request went out with. If the learner has signed out or signed
    // in anew by the time the answer arrives, it no longer equals the current token and the answer
    // is dropped.
    portal::postForm(c->getServerAddress() + QStringLiteral("/api/v1/user/student/exams"), *token, QUrlQuery(),
                     loginWindow ? loginWindow->timeoutMs : 5000, this,
                     [this, asked = *token, done](const std::optional<QJsonObject> &answer, const QString &error) {
                         // An answer for a session that has ended since changes nothing.
                         if (token != asked)
                             return done(false);
                         // Expects an array at result, then data. QJson turns a missing key or a
                         // wrong type into an empty or undefined value instead of throwing, so
                         // each malformed answer ends in the one isArray test below.
                         const QJsonValue data = answer ? answer->value(QStringLiteral("result")).toObject()
                                                              .value(QStringLiteral("data"))
                                                        : QJsonValue();
                         if (!data.isArray()) {
                             // A failed refresh keeps the list of the last good one.
                             std::printf("error exam list: %s\n",
                                         qPrintable(answer ? QStringLiteral("no exam list in the answer") : error));
                             std::fflush(stdout);
                             return done(false);
                         }
                         // An empty array is a good answer and empties the list. The assignment
                         // comes before done, because the callback counts from examList.
                         examList = data.toArray();
                         // This runs from the network reply, when a guard around the original call
                         // has long been left, so it needs its own.
                         guarded("exam list", [&] { done(true); });
                     });
}

namespace {

// "YYYY-MM-DD HH:MM:SS" in local time: the first ten characters are the date, everything
// from the twelfth the time; the character between is passed over. Throws for a text
// that does not give six whole numbers of a real moment.
QDateTime examMoment(const QJsonObject &exam, const char *key)
{
    const QJsonValue value = exam.value(QLatin1String(key));
    if (!value.isString())
        throw std::runtime_error(std::string(key) + " is missing or not a text");
    const QString text = value.toString();
    const QStringList date = text.left(10).split(QLatin1Char('-'));
    // A text of only ten characters leaves one empty part here, and the size check below rejects
    // it.
    const QStringList time = text.mid(11).split(QLatin1Char(':'));
    if (date.size() != 3 || time.size() != 3)
        throw std::runtime_error(std::string(key) + " is not a date and time: " + text.toStdString());
    int n[6] = {};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        // Indexes 0 to 2 read year, month and day, 3 to 5 hour, minute and second. Seconds such as
        // 00.5 are refused, since toInt takes whole numbers only.
        n[i] = core::pystr::strip(i < 3 ? date.at(i) : time.at(i - 3)).toInt(&ok);
        if (!ok)
            throw std::runtime_error(std::string(key) + " is not a date and time: " + text.toStdString());
    }
    const QDateTime moment(QDate(n[0], n[1], n[2]), QTime(n[3], n[4], n[5]), Qt::LocalTime);
    // QDate and QTime accept impossible numbers without throwing, so month 13 or hour 24 is only
    // noticed here.
    if (!moment.isValid())
        throw std::runtime_error(std::string(key) + " is not a real moment: " + text.toStdString());
    return moment;
}

// A value of the exam record as Python's str() writes it.
QString plainText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // JSON numbers arrive as doubles. A whole one is printed without a fraction, 45 rather
        // than 45.0; the bound keeps the conversion to qint64 exact. 40.5 goes on to the line
        // below.
        if (d == std::floor(d) && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    // A key that the record lacks gives Undefined, so it reads None just like an explicit null.
    case QJsonValue::Null:
    case QJsonValue::Undefined: return QStringLiteral("None");
    // A JSON document holds only an array or object at its top, so the value is wrapped in an
    // array of one and the outer brackets are cut off again.
    default: return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    }
}

void printListError(const std::exception &e)
{
    std::printf("error: %s\n", e.what());
    std::fflush(stdout);
}

} // namespace

// True for an exam not yet started whose time is running. Throws when started_at is absent or a
// needed date cannot be read, so callers catch for each record. A started exam returns before its
// dates are looked at.
bool MainWindow::examOpenNow(const QJsonObject &exam, const QDateTime &now)
{
    if (!exam.contains(QLatin1String("started_at")))
        throw std::runtime_error("started_at is missing");
    if (!exam.value(QLatin1String("started_at")).isNull())
        return false;
    // Both ends are exclusive: at the exact start or due moment the exam does not count as open. A
    // start still to come ends the test before due_date is read.
    return examMoment(exam, "start_date") < now && now < examMoment(exam, "due_date");
}

int MainWindow::getCount() const
{
    // A record that cannot be read is left out with one printed line; the others count.
    const QDateTime now = QDateTime::currentDateTime();
    int count = 0;
    for (const QJsonValue &value : examList) {
        try {
            // Adds 1 for true and 0 for false; when the test throws, nothing is added. All records
            // are held against the same moment taken above.
            count += examOpenNow(value.toObject(), now);
        } catch (const std::exception &e) {
            printListError(e);
        }
    }
    return count;
}

void MainWindow::exams()
{
    // The pop-up waits for the refresh, so its rows come from the newest list to be had.
    // showExamList has its own guard because it may run after this call has returned.
    setExamImage([this] { guarded("exam list", [this] { showExamList(); }); });
}

void MainWindow::showExamList()
{
    // control only offers the sign-in and gives no result, so the token is tested again on the
    // next line.
    control();
    if (!token || exCount <= 0)
        return;
    delete examWindow;
    examWindow = new QDialog(nullptr, Qt::FramelessWindowHint | Qt::Popup);
    examWindow->setAttribute(Qt::WA_DeleteOnClose);
    examWindow->setMinimumSize(315, 260);
    examWindow->setMaximumSize(315, 260);
    font_exam_menu = QFont(c->getEditorFont());
    font_exam_menu.setPointSize(c->getHistoryMenuFontSize() + 6);
    font_exam_menu.setWeight(75);
    lbl_title_exam = new QLabel(QStringLiteral("Sınavlarınız"), examWindow);
    lbl_title_exam->setObjectName(QStringLiteral("lblTitleRecent"));
    lbl_title_exam->setStyleSheet(QStringLiteral("color:#0070ba;"));
    lbl_title_exam->setFont(font_exam_menu);
    lbl_title_exam->setContentsMargins(0, 0, 0, 0);
    // Title and list are children of the pop-up and are deleted with it.
    lw_exams = new QListWidget(examWindow);
    lw_exams->setMinimumWidth(200);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(lw_exams->sizePolicy().hasHeightForWidth());
    lw_exams->setSizePolicy(policy);
    lw_exams->setFrameShape(QFrame::NoFrame);
    connect(lw_exams, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { guarded("exam", [&] { onClickExamItem(item); }); });
    lw_exams->setStyleSheet(QStringLiteral(
        "QListWidget{ background-color: #f0f0f0;}QListWidget::item{}"
        "QListWidget::item:hover{background-color:#d0d7da;}; "));
    lw_exams->setSelectionMode(QAbstractItemView::NoSelection);
    lw_exams->horizontalScrollBar()->setVisible(false);
    loadExams();
    // Can happen although exCount was above 0: an exam may have come due between the count and
    // this moment. An empty pop-up is not shown.
    if (lw_exams->count() == 0) {
        delete examWindow;
        return;
    }
    auto *layout = new QVBoxLayout(examWindow);
    layout->addWidget(lbl_title_exam);
    layout->addWidget(lw_exams);
    layout->setStretch(1, 2);
    layout->setSpacing(10);
    // The pop-up is 315 wide, so its right edge ends 70 pixels inside the window's: with the
    // window at 100 and 1200 wide, it spans 915 to 1230.
    examWindow->move(geometry().x() + geometry().width() - 385, geometry().y() + 107);
    // exec runs its own event loop until the pop-up closes, so a click on a row is handled while
    // this call is still waiting.
    examWindow->exec();
}

void MainWindow::loadExams()
{
    if (!lw_exams)
        return;
    lw_exams->clear();
    const QDateTime now = QDateTime::currentDateTime();
    for (const QJsonValue &value : examList) {
        // A record the list cannot read is left out with one printed line.
        try {
            const QJsonObject exam = value.toObject();
            if (!examOpenNow(exam, now))
                continue;
            const QString name = exam.value(QStringLiteral("exam_name")).toString();
            // Counting whole code points keeps the cut below from splitting a character that takes
            // two QChars.
            const QVector<uint> letters = name.toUcs4();
            // Up to 28 characters stay as they are; a name of 29 becomes its first 25 and three
            // dots, again 28.
            const QString shown = letters.size() > 28
                                      ? QString::fromUcs4(letters.constData(), 25) + QStringLiteral("...")
                                      : name;
            auto *row = new UcSpExamItem(this);
            row->setCursor(Qt::PointingHandCursor);
            const QString format = QStringLiteral("dd-MM-yyyy, HH:mm:ss");
            // examOpenNow has already read both dates for a record that gets this far, so these
            // calls repeat a reading that succeeded.
            const QString start = examMoment(exam, "start_date").toString(format);
            const QString end = examMoment(exam, "due_date").toString(format);
            const QString description =
                QStringLiteral("Sınav Süresi     :") + plainText(exam.value(QStringLiteral("exam_time")))
                + QStringLiteral(" dk\nBaşlangıç Tarihi:") + start
                + QStringLiteral("\nBitiş Tarihi        :") + end;
            row->setValue(shown, description, shown);
            auto *item = new QListWidgetItem(lw_exams);
            // The full name travels with the item, because the shown text may be cut and
            // onClickExamItem searches by the full one.
            item->setData(Qt::UserRole, name);
            // The item does not take its size from the widget set on it, so the row's height has
            // to be handed over.
            item->setSizeHint(row->sizeHint());
            lw_exams->addItem(item);
            lw_exams->setItemWidget(item, row);
        } catch (const std::exception &e) {
            printListError(e);
        }
    }
    lw_exams->setCurrentIndex(QModelIndex());
}

void MainWindow::onClickExamItem(QListWidgetItem *item)
{
    // Read afresh, so that a change made in the settings dialog counts at once.
    if (config::Configuration().getExamLogEnabled() != QLatin1String("True")) {
        widgets::CustomizeMessageBox_Ok(
            QStringLiteral("Sınava Başlayabilmek için Ayarlar penceresi altındaki 'Sınav verilerini "
                           "kaydet' alanını seçmelisiniz"),
            QStringLiteral("critical"));
        return;
    }
    const QString name = item->data(Qt::UserRole).toString();
    std::optional<QJsonObject> record;
    for (const QJsonValue &value : examList) {
        if (value.toObject().value(QStringLiteral("exam_name")).toString() == name) {
            // A copy, so the record no longer depends on examList, which a refresh may replace. Of
            // two exams with the same name, the first in the list is taken.
            record = value.toObject();
            break;
        }
    }
    // A window closed while its exam ran leaves no window to bring forward: a new one opens.
    if (!ExamWindow) {
        if (!record) {
            // A refresh took the exam off the list while the pop-up was open.
            std::printf("error: exam %s is no longer in the list\n", qPrintable(name));
            std::fflush(stdout);
            return;
        }
        openExam = name;
        ExamWindow = new exam::ExamWindow(this, *token, *record);
        ExamWindow->setAttribute(Qt::WA_DeleteOnClose);
        ExamWindow->show();
        return;
    }
    if (examWindow)
        examWindow->hide();
    ExamWindow->raise();
    ExamWindow->activateWindow();
    // A click on the exam that is already open only brings its window forward. Another name gets
    // the message, and the running exam goes on untouched.
    if (ExamWindow->lesson != name)
        widgets::CustomizeMessageBox_Ok(
            QStringLiteral("Açık bir sınav ekranı varken farklı bir sınav açamazsınız. Sınavınızı "
                           "değişmek için mevcut olanı kapatıp yeniden seçim yapabilirsiniz"),
            QStringLiteral("critical"));
}

int MainWindow::editorTabCount()
{
    return m_notebook ? m_notebook->count() : 0;
}

bool MainWindow::hasCurrentEditor()
{
    // currentIndex is -1 without a tab, so this asks for both a selected tab and a live editor.
    return m_notebook && m_notebook->currentIndex() >= 0 && textPad;
}

QString MainWindow::currentEditorText()
{
    return textPad ? textPad->text() : QString();
}

std::optional<QString> MainWindow::currentEditorFile()
{
    // Empty both when there is no editor and when the editor has no file yet; a caller who must
    // tell them apart asks hasCurrentEditor first.
    return textPad ? textPad->filename() : std::nullopt;
}

void MainWindow::setCurrentEditorFile(const QString &path)
{
    if (textPad)
        textPad->setFilename(path);
}

void MainWindow::examWindowClosed(exam::ExamWindow *window)
{
    // The comparison keeps a late notice from an older window from clearing the pointer to a newer
    // one. Once it is null, the next click on a row opens a new exam window.
    if (ExamWindow == window)
        ExamWindow = nullptr;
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
