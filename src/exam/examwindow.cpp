/*
 * Runs one exam from the start button to the hand-in. A start has to pass startRefusal(), creates
 * the log file, starts the countdowns and then loads the question in steps: exam data, images one
 * by one, and the page built by questionPage(). Clicks on images come back from the page through
 * Backend and open frames. A time-out and a close from outside meet in closeEvent(), which lets
 * the window go only when no exam was started or its submission is settled. DeletionHold keeps the
 * window alive while nested event loops run inside its methods.
 */
#include "exam/examwindow.h"

#include "config/configuration.h"
#include "config/settings.h"
#include "core/report.h"
#include "exam/examhost.h"
#include "exam/examtext.h"
#include "exam/imageviewer.h"
#include "exam/sendwindow.h"
#include "exam/timerwindow.h"
#include "files/fileio.h"
#include "portal/portalcall.h"
#include "webview/webview.h"
#include "widgets/messagebox.h"

#include <QCloseEvent>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonArray>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace kelva::exam {

namespace {
// The exam module keeps the toolkit quiet for the whole run of the program: its debug
// and warning lines would only confuse learners who start it from a terminal.
const bool quietToolkit = [] {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return true;
}();

// Runs a handler so that nothing it throws leaves the event loop.
template <typename F>
void safely(const char *what, F &&f)
{
    // A throwing handler ends early and is reported, but safely() returns normally, so its caller
    // goes on with the next statement. Callbacks for portal answers use a safely() of their own,
    // because the one around the sending call may have returned by then.
    try {
        f();
    } catch (const std::exception &e) {
        core::reportFailure(lcExam, QStringLiteral("error exam ") + QLatin1String(what),
                            QString::fromUtf8(e.what()));
    } catch (...) {
        core::reportFailure(lcExam, QStringLiteral("error exam ") + QLatin1String(what),
                            QStringLiteral("unknown failure"));
    }
}

void showCritical(ExamHost *host, const QString &message)
{
    // startExamClick() can refuse with a null host, so the pointer goes to hostSettings() instead
    // of being dereferenced here.
    safely("message", [&] {
        widgets::CustomizeMessageBox_Ok(hostSettings(host), message, QStringLiteral("critical"));
    });
}

// JSON truth as the portal means it: false, null, 0, "" and empty containers are false.
bool truthy(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::Double: return value.toDouble() != 0;
    case QJsonValue::String: return !value.toString().isEmpty();
    case QJsonValue::Array: return !value.toArray().isEmpty();
    case QJsonValue::Object: return !value.toObject().isEmpty();
    default: return false;
    }
}

QString textOf(const QJsonValue &value)
{
    // Ids may arrive as number or text and go out as form text: 17 and "17" both give "17", null
    // or a missing key gives an empty string.
    return value.isString() ? value.toString() : value.toVariant().toString();
}

// The question page stays where it is: no link or form of the question takes the view
// away from it (its content is loaded by the window itself, never by a click).
bool questionNavigation(const QUrl &, webview::Navigation type)
{
    // All other kinds pass, which the window's own setHtml() and load() depend on.
    return type != webview::Navigation::LinkClicked && type != webview::Navigation::FormSubmitted
           && type != webview::Navigation::Redirect;
}
} // namespace

Backend::Backend(QObject *parent)
    : QObject(parent)
{}

void Backend::setValue(const QString &value)
{
    // The signal goes out even for an unchanged value, so a second click on the same image reaches
    // foo_function() again.
    _value = value;
    emit valueChanged(value);
}

ShadowWindow::ShadowWindow()
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

DeletionHold::DeletionHold(ExamWindow *window)
    : m_window(window)
{
    // Holds are counted, so scopes may nest, as when closeEvent() calls askToSubmit(). The
    // destructor gives back what is taken here.
    if (m_window)
        m_window->holdDeletion();
}

DeletionHold::~DeletionHold()
{
    if (m_window)
        m_window->releaseDeletion();
}

ExamWindow::ExamWindow(ExamHost *examHost, const QString &sessionToken, const QJsonObject &record)
{
    (void)quietToolkit;
    setWindowIcon(QIcon(QStringLiteral(":/icon/images/start.png")));
    // The length is set before setupUi(), which copies it into the countdown: 40 minutes become
    // 2400 seconds and show as 00:40:00. An unusable record still gives a window, but
    // startRefusal() later turns the start down.
    if (recordUsable(record))
        DURATION_INT = *examMinutes(record) * 60;
    lesson = textOf(record.value(QStringLiteral("exam_name")));
    host = examHost;
    token = sessionToken;
    questionInfo = record;
    setupUi();
    inicializao();
    title_label->setText(lesson);
    // A window without a host cannot start and reads no settings.
    if (host)
        safely("settings",
               [this] { serverAddress = host->settings().text(config::keys::serverAddress); });
}

TimerWindow *ExamWindow::countdownWindow() const
{
    return timerWindow;
}

Frame *ExamWindow::imageFrame() const
{
    return box;
}

SendWindow *ExamWindow::submission() const
{
    return sendExam;
}

void ExamWindow::setSubmission(SendWindow *window)
{
    sendExam = window;
}

// The record made here has a name but no exam_time, so recordUsable() fails and a window built
// this way refuses to start.
ExamWindow::ExamWindow(ExamHost &examHost, const QString &lessonName, QWidget *parent)
    : ExamWindow(&examHost, QString(), QJsonObject{{QStringLiteral("exam_name"), lessonName}})
{
    // setParent() without flags would reset them; passing the current ones keeps the window
    // frameless and a window of its own.
    if (parent)
        setParent(parent, windowFlags());
}

ExamWindow::~ExamWindow()
{
    if (timerWindow)
        delete timerWindow.data();
    if (sendExam)
        sendExam->deleteLater();
}

bool ExamWindow::recordUsable(const QJsonObject &record)
{
    // examMinutes() also accepts zero and negative numbers, so the lower limit is checked here: 0
    // or "-5" makes the record unusable. The name must be a JSON string, though an empty one
    // passes.
    const std::optional<int> minutes = examMinutes(record);
    return record.value(QStringLiteral("exam_name")).isString() && minutes && *minutes > 0;
}

void ExamWindow::setupUi()
{
    openImage = std::make_shared<QStringList>();
    setObjectName(QStringLiteral("Exam"));
    resize(850, 850);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLayoutDirection(Qt::LeftToRight);

    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(13, 13, 13, 13);
    verticalLayout->setSpacing(0);
    // The builders append to verticalLayout, so their order is the order on screen.
    // retranslateUi() follows them because it writes into ipInfo, which buildStatusBar() makes.
    buildTitleBar();
    buildExamPage();
    buildStatusBar();

    retranslateUi();
    centerStackedWidget->setCurrentIndex(0);
    connect(closeBtn, &QPushButton::clicked, this,
            [this] { safely("close", [this] { examClose(); }); });
    connect(maxBtn, &QPushButton::clicked, this, &ExamWindow::maxAndNormal);

    backend = new Backend(this);
    backend->setObjectName(QStringLiteral("backend"));
    connect(backend, &Backend::valueChanged, this,
            [this](const QString &value) { safely("image", [&] { foo_function(value); }); });
}

// The window's own title bar: the exam's name, then the maximise and close buttons.
void ExamWindow::buildTitleBar()
{
    titleBar = new QWidget(this);
    titleBar->setObjectName(QStringLiteral("titleBar"));
    // Equal minimum and maximum heights pin the bar at 30 pixels while its width follows the
    // window; mousePressEvent() uses the same 30 for the drag area.
    titleBar->setMinimumSize(0, 30);
    titleBar->setMaximumSize(16777215, 30);
    titleBar->setMouseTracking(true);
    titleBar->setAttribute(Qt::WA_StyledBackground);
    horizontalLayout = new QHBoxLayout(titleBar);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 20, 0);
    horizontalLayout->setSpacing(6);
    title_label = new QLabel(titleBar);
    title_label->setObjectName(QStringLiteral("title_label"));
    title_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont titleFont(QStringLiteral("Arial"), 17);
    titleFont.setBold(false);
    titleFont.setWeight(50);
    title_label->setFont(titleFont);
    title_label->setAlignment(Qt::AlignCenter);
    title_label->setWordWrap(false);
    title_label->setLayoutDirection(Qt::LeftToRight);
    title_label->setMouseTracking(true);
    title_label->setTextFormat(Qt::PlainText); // the exam name comes from the portal
    horizontalLayout->addWidget(title_label, 1, Qt::AlignCenter);
    auto titleButton = [this](const char *name, const char *icon) {
        auto *button = new QPushButton(titleBar);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(18, 18);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        button->setIconSize(QSize(10, 10));
        horizontalLayout->addWidget(button, 0, Qt::AlignVCenter);
        return button;
    };
    maxBtn = titleButton("maxBtn", ":/icon/images/restore.png");
    closeBtn = titleButton("closeBtn", ":/icon/images/close-white.png");
    horizontalLayout->setStretch(0, 1);
    verticalLayout->addWidget(titleBar);
}

// The page under the title bar: the start and send buttons and the countdown, over the
// exam's background picture. The question view joins it when the exam starts.
void ExamWindow::buildExamPage()
{
    centerStackedWidget = new QStackedWidget(this);
    centerStackedWidget->setObjectName(QStringLiteral("centerStackedWidget"));
    centerStackedWidget->setFrameShape(QFrame::NoFrame);
    examPage = new QWidget;
    examPage->setObjectName(QStringLiteral("examPage"));
    examPage->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    examPage->setAttribute(Qt::WA_StyledBackground);
    examPage->setStyleSheet(
        QStringLiteral("QWidget#examPage{background-color:#202020;background-image: "
                       "url(:/icon/images/exam-background.png);background-repeat: "
                       "no-repeat;background-position: center;}"));
    auto pageButton = [this](const char *name, const char *icon, int x, const QString &tip) {
        auto *button = new QPushButton(examPage);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(x, 5, 50, 50);
        button->setStyleSheet(
            QStringLiteral("QPushButton{background-color:transparent;color: #fff}"));
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        button->setIconSize(QSize(45, 45));
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(tip);
        button->setAccessibleName(tip); // the button shows only its picture
        return button;
    };
    startExamBtn =
        pageButton("startExamBtn", ":/icon/images/start.png", 5, QStringLiteral("Sınavı Başlat"));
    sendExamBtn = pageButton("sendExamBtn", ":/icon/images/sendexam.png", 56,
                             QStringLiteral("Sınavı Gönder"));
    sendExamBtn->setEnabled(false);
    // The buttons show only pictures, so their tooltips must show: also while the learner
    // works in the main window (this window is then not the active one), and for the send
    // button before the start, which as a disabled button gets no hover of its own.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    examPage->installEventFilter(this);
    timerLabel = new QLabel(examPage);
    timerLabel->setObjectName(QStringLiteral("timerLabel"));
    timerLabel->setStyleSheet(QStringLiteral("font: 36pt \"MS Shell Dlg 2\";color: #ff1f3d;"));
    timerLabel->setAlignment(Qt::AlignCenter);

    // Shows the full length before the start. The timer is made here but neither connected nor
    // running; startButton() does both and resets the count.
    time_left_int = DURATION_INT;
    timer = new QTimer(this);
    update_gui();

    centerStackedWidget->addWidget(examPage);
    verticalLayout->addWidget(centerStackedWidget);
}

void ExamWindow::buildStatusBar()
{
    statusBarExam = new QWidget(this);
    statusBarExam->setObjectName(QStringLiteral("statusBarExam"));
    statusBarExam->setMinimumSize(0, 30);
    statusBarExam->setMaximumSize(16777215, 30);
    statusBarExam->setAttribute(Qt::WA_StyledBackground);
    horizontalLayout_3 = new QHBoxLayout(statusBarExam);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setContentsMargins(20, 0, 20, 0);
    horizontalLayout_3->setSpacing(0);
    ipInfo = new QLabel(statusBarExam);
    ipInfo->setObjectName(QStringLiteral("ipInfo"));
    ipInfo->setStyleSheet(QStringLiteral(".QLabel{color:white;background:#202020}"));
    horizontalLayout_3->addWidget(ipInfo, 0, Qt::AlignLeft | Qt::AlignVCenter);
    verticalLayout->addWidget(statusBarExam);
}

void ExamWindow::createQuestionView()
{
    // Made when the exam starts rather than with the window: until then the view would
    // be empty and see-through anyway, and a window that is never started (or opened
    // where no GL surface exists) does not bring up the web engine for nothing.
    if (textQuestionHtmlView)
        return;
    textQuestionHtmlView = new webview::WebView(examPage);
    textQuestionHtmlView->setObjectName(QStringLiteral("textQuestionHtmlView"));
    textQuestionHtmlView->setNavigationFilter(questionNavigation);
    textQuestionHtmlView->setBackgroundColor(Qt::transparent);
    textQuestionHtmlView->setHtml(QString());
    textQuestionHtmlView->lower(); // beneath the buttons and the countdown, as the first child
    textQuestionHtmlView->registerObject(QStringLiteral("backend"), backend);
    // Without the page engine the view shows a notice instead: light, on the dark page.
    if (auto *notice =
            textQuestionHtmlView->findChild<QLabel *>(QStringLiteral("missingEngineNotice")))
        notice->setStyleSheet(
            QStringLiteral("QLabel{color:#f0f0f0;background:transparent;font-size:16px;}"));
    // A view made after the window was shown gets no resize event from it, and a child added to a
    // visible parent stays hidden until show().
    placeContent();
    textQuestionHtmlView->show();
}

void ExamWindow::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("Exam", "Sınav Pencereniz"));
    ipInfo->setText(QCoreApplication::translate(
        "Start", "Sınavı başlattığınızda işlemi geri alamazsınız. Süre bitimine kadar "
                 "göndermediyseniz cevaplarınız otomatik gönderilir."));
}

void ExamWindow::inicializao()
{
    connect(startExamBtn, &QPushButton::clicked, this,
            [this] { safely("start", [this] { startExamClick(); }); });
    connect(sendExamBtn, &QPushButton::clicked, this,
            [this] { safely("send", [this] { sendExamClick(); }); });
}

void ExamWindow::maxAndNormal()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void ExamWindow::resizeEvent(QResizeEvent *)
{
    // Qt holds back the resize event of a hidden widget until it is shown, so the resize() in
    // setupUi() does not reach placeContent() before timerLabel exists.
    placeContent();
}

void ExamWindow::placeContent()
{
    const int w = width();
    const int h = height();
    timerLabel->setGeometry(w - 300, 3, 260, 70);
    if (!textQuestionHtmlView)
        return;
    // At 850 by 850 the view becomes 770 wide and 630 high, as setFixedHeight() overrides the 80
    // given here. The lower limit of 0 matters for windows under 220 pixels high, where the
    // difference is negative.
    textQuestionHtmlView->setGeometry(27, 150, w - 80, 80);
    textQuestionHtmlView->setFixedHeight(std::max(0, h - 220));
}

void ExamWindow::startExamClick()
{
    // The message boxes run event loops in which this window can be scheduled for deletion; the
    // hold postpones that until the click is fully handled.
    DeletionHold hold(this);
    if (isStarted)
        return;
    // With no editor open Kelva can open the one empty editor the exam needs itself.
    if (host && recordUsable(questionInfo) && host->editorTabCount() == 0) {
        // The box calls back before it returns, so the answer can be read from the local variable
        // right after. A broken record does not get this far, so no editor is opened for an exam
        // that cannot start.
        bool agreed = false;
        widgets::CustomizeMessageBox_Yes_No(
            host->settings(),
            QStringLiteral(
                "Sınava başlamadan önce sadece 1 adet boş kod editörü açmış olmanız ve sınavınız "
                "bitene kadar kapatmamanız gerekmektedir.<br/>Boş bir kod editörü sizin için "
                "açılsın mı?"),
            [&agreed] { agreed = true; });
        if (!agreed)
            return;
        host->openEmptyEditor();
    }
    // Every check comes before the question that cannot be taken back.
    if (const std::optional<QString> refusal = startRefusal()) {
        showCritical(host, *refusal);
        return;
    }
    widgets::CustomizeMessageBox_Yes_No(
        host->settings(),
        QStringLiteral("<b>") + lesson.toHtmlEscaped()
            + QStringLiteral(
                "</b> adlı sınavınızı başlatmak istediğinize emin misiniz?<br/>Bu işlem "
                "<b>geri alınamaz.</b>"),
        [this] { safely("start", [this] { startButton(); }); });
}

std::optional<QString> ExamWindow::startRefusal()
{
    // The order matters: host is tested before it is used, and the text is read only when exactly
    // one editor is open.
    if (!recordUsable(questionInfo))
        return QStringLiteral("Sınavın bilgileri eksik ya da hatalı, sınav başlatılamadı. "
                              "Öğretmeniniz ile iletişime geçiniz.");
    if (!host || host->editorTabCount() == 0 || !host->hasCurrentEditor())
        return QStringLiteral("Sınava başlamadan önce sadece 1 adet boş kod editörü açmış olmanız "
                              "ve sınavınız bitene kadar kapatmamanız gerekmektedir.");
    if (host->editorTabCount() > 1)
        return QStringLiteral("Sadece 1 adet boş kod editörü açmış olmanız ve sınavınız bitene "
                              "kadar kapatmamanız gerekmektedir.");
    if (!host->currentEditorText().isEmpty())
        return QStringLiteral("Kod editörünüz boş olmalıdır ve sınavınız bitene kadar "
                              "kapatmamanız gerekmektedir.");
    // Checking the folder also creates it, so an unusable setting shows up before the learner
    // confirms.
    if (!examLogFolder())
        return logRefusal();
    return std::nullopt;
}

QString ExamWindow::logRefusal()
{
    return QStringLiteral("Sınav kayıt dosyası oluşturulamadığı için sınav başlatılamadı. "
                          "Ayarlar penceresindeki kayıt klasörünü denetleyiniz.");
}

void ExamWindow::startButton()
{
    if (isStarted)
        return;
    // The tabs may have changed while the confirmation was open.
    if (const std::optional<QString> refusal = startRefusal()) {
        showCritical(host, *refusal);
        return;
    }
    // Nothing has changed up to here: after a refusal the exam can still be started again, since
    // isStarted and the buttons are untouched.
    if (!setExamLogFileName()) {
        showCritical(host, logRefusal());
        return;
    }
    // isStarted blocks a second start from here on; IsExamStarted, set further down, makes closing
    // go through a submission.
    isStarted = true;
    startExamBtn->setEnabled(false);
    sendExamBtn->setEnabled(true);
    time_left_int = DURATION_INT;
    // Connected once per window, guarded by isStarted; a second connection would take two seconds
    // off per tick.
    connect(timer, &QTimer::timeout, this,
            [this] { safely("countdown", [this] { timerTimeout(); }); });
    timerLabel->setStyleSheet(
        QStringLiteral("font: 36pt \"MS Shell Dlg 2\";color: #202020; border:none;"));
    timerWindow = new TimerWindow(time_left_int, this);
    // The screen's top right corner holds buttons of both windows when they are large:
    // the box goes where the main window has none, or else over this window's own count,
    // which from now on has the page's colour.
    if (const std::optional<QPoint> place = host->countdownPlace(timerWindow->size()))
        timerWindow->move(*place);
    else if (isVisible())
        timerWindow->move(timerLabel->mapToGlobal(QPoint(0, 0)));
    timerWindow->timerWidget->timer->start(1000);
    timer->start(1000);
    IsExamStarted = true;
    // Wrapped on its own: a failure to show the question is reported, but the exam and its
    // countdown go on. The view comes first because showQuestionPage() writes into it.
    safely("question", [this] {
        createQuestionView();
        loadQuestion();
    });
}

std::optional<QString> ExamWindow::examLogFolder()
{
    if (!host)
        return std::nullopt;
    QString folder = host->settings().text(config::keys::examLogFolder).trimmed();
    if (folder.isEmpty())
        return std::nullopt;
    // The parts are joined as plain text, so the home folder has to bring its own closing
    // separator.
    if (QDir::isRelativePath(folder))
        folder = config::Configuration::getHomeDir() + folder;
    // The shipped settings name a folder that a fresh installation does not have yet.
    if (!QDir().mkpath(folder)) {
        core::reportFailure(lcExam, "error exam log",
                            QStringLiteral("cannot create the folder ") + folder);
        return std::nullopt;
    }
    return folder;
}

bool ExamWindow::setExamLogFileName()
{
    const std::optional<QString> folder = examLogFolder();
    if (!folder)
        return false;
    const QString path = QDir(*folder).filePath(examLogFileName(lesson, now()));
    if (!QFileInfo::exists(path)) {
        try {
            // The log begins as an opened JSON array with nothing in it yet. A file already there
            // under this name is kept and reused.
            files::writeFileAtomically(path, "[\n");
        } catch (const files::FileError &e) {
            core::reportFailure(lcExam, "error exam log", e.text());
            return false;
        }
    }
    file_to_write = path;
    return true;
}

void ExamWindow::timerTimeout()
{
    // Starting from a positive number and lowered by one, the count meets 0 exactly once; a later
    // tick goes negative and does not close again. At 0, close() leads through closeEvent() to
    // askToSubmit() unless a submission is already under way.
    --time_left_int;
    if (time_left_int == 0) {
        if (timerWindow)
            timerWindow->close();
        close();
    }
    update_gui();
}

void ExamWindow::update_gui()
{
    timerLabel->setText(secs_to_minsec(time_left_int));
}

void ExamWindow::sendExamClick()
{
    // Stopped first, so that the time cannot run out and close the window while the submission
    // question is open. SendWindow receives both the timer and the remaining seconds.
    timer->stop();
    askToSubmit(true);
}

void ExamWindow::examClose()
{
    if (IsExamStarted) {
        askToSubmit(false);
        return;
    }
    close(); // the close handling clears the main window's open exam
}

void ExamWindow::askToSubmit(bool)
{
    if (sendExam)
        return; // a submission is already under way
    DeletionHold hold(this);
    // SendWindow can register itself through setSubmission() while it is being constructed. If
    // sendExam does not point to it afterwards, the submission did not go ahead and the object is
    // dropped; closeEvent() reads the same pointer to tell a cancel from a hand-in.
    auto *controller = new SendWindow(this, startExamBtn, time_left_int, timer);
    if (sendExam != controller)
        controller->deleteLater();
}

// A window whose exam was not started clears the open exam and closes. A cancelled hand-in and one
// still unsettled both ignore the event, and a settled one falls through to the clean-up. The hold
// covers the nested event loop of the submission question.
void ExamWindow::closeEvent(QCloseEvent *event)
{
    DeletionHold hold(this);
    if (!sendExam) {
        if (IsExamStarted) {
            askToSubmit(false);
            // A close from outside the window's own buttons that the learner cancelled
            // keeps the window: without it the exam could not be sent before its time-out.
            if (!sendExam) {
                event->ignore();
                return;
            }
        } else if (host) {
            host->clearOpenExam();
        }
    }
    // A submission under way closes the window itself once the portal has answered.
    if (sendExam && !sendExam->settled) {
        event->ignore();
        return;
    }
    // The exam has ended: no further tick may close or submit it again.
    timer->stop();
    if (timerWindow)
        timerWindow->close();
    if (host)
        host->examWindowClosed(this);
    event->accept();
}

bool ExamWindow::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == examPage && e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        // The event was sent to the page, so pos() is already in page coordinates and childAt()
        // finds the button even when it is disabled. Returning true keeps the page's own tooltip
        // handling from running.
        if (auto *button = qobject_cast<QPushButton *>(examPage->childAt(help->pos()))) {
            QToolTip::showText(help->globalPos(), button->toolTip(), button);
            return true;
        }
    }
    return ShadowWindow::eventFilter(watched, e);
}

bool ExamWindow::event(QEvent *e)
{
    // deleteLater() arrives as this event, and QObject would delete the window on receiving it.
    // While a hold is active the request is only remembered, otherwise a method further up the
    // stack would go on with a deleted object.
    if (e->type() == QEvent::DeferredDelete && m_holds > 0) {
        m_deletePending = true;
        return true;
    }
    return ShadowWindow::event(e);
}

void ExamWindow::holdDeletion()
{
    ++m_holds;
}

void ExamWindow::releaseDeletion()
{
    // Only the last hold acts: with two nested holds the count runs 2, 1, 0 and the remembered
    // request is posted at 0. Posting it anew, instead of deleting here, lets the method that held
    // the window return first.
    if (--m_holds == 0 && m_deletePending) {
        m_deletePending = false;
        deleteLater();
    }
}

void ExamWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton
        && QRect(0, 0, titleBar->width(), 30).contains(event->pos())) {
        m_leftButtonPress = true;
        m_movePoint = event->pos();
    }
}

void ExamWindow::mouseMoveEvent(QMouseEvent *event)
{
    // Keeps the pressed spot under the cursor: pressed at (100, 10) and moved to screen point
    // (500, 300), the window's corner goes to (400, 290).
    if (m_leftButtonPress)
        move(event->globalPos() - m_movePoint);
}

void ExamWindow::mouseReleaseEvent(QMouseEvent *)
{
    m_leftButtonPress = false;
}

// Each path through the callback calls done once, with the exam's data or with nothing. An answer
// whose ok is false ends quietly, while a failed call and an answer without data are reported.
void ExamWindow::fetchExam(std::function<void(const std::optional<QJsonObject> &)> done)
{
    portal::postForm(
        serverAddress + QStringLiteral("/api/v1/user/student/exams"), token,
        QUrlQuery{{QStringLiteral("start_exam_id"),
                   textOf(questionInfo.value(QStringLiteral("exam_id")))}},
        timeoutMs, this, [done](const std::optional<QJsonObject> &answer, const QString &error) {
            if (!answer) {
                core::reportFailure(lcExam, "error exam start", error);
                return done(std::nullopt);
            }
            if (!truthy(answer->value(QStringLiteral("ok"))))
                return done(std::nullopt);
            const QJsonValue data =
                answer->value(QStringLiteral("result")).toObject().value(QStringLiteral("data"));
            if (!data.isObject()) {
                core::reportFailure(lcExam, "error exam start",
                                    QStringLiteral("no exam data in the answer"));
                return done(std::nullopt);
            }
            done(data.toObject());
        });
}

void ExamWindow::fetchImage(const QJsonValue &questionId, const QString &media,
                            std::function<void(const std::optional<QByteArray> &)> done)
{
    // A refused name calls done at once, without a request, and looks to the caller just like a
    // failed call.
    const std::optional<QString> path = mediaPath(media);
    if (!path)
        return done(std::nullopt);
    portal::postFormRaw(serverAddress + *path, token,
                        QUrlQuery{{QStringLiteral("exam_id"),
                                   textOf(questionInfo.value(QStringLiteral("exam_id")))},
                                  {QStringLiteral("question_id"), textOf(questionId)}},
                        timeoutMs, this,
                        [done](const std::optional<QByteArray> &body, int, const QString &error) {
                            if (!body)
                                core::reportFailure(lcExam, "error exam image", error);
                            done(body);
                        });
}

QString ExamWindow::initHtmlExamPath() const
{
    // Plain joining again: the setting has to end in a separator, because showQuestion() appends
    // the template's file name directly.
    return config::Configuration::getHomeDir()
           + (host ? host->settings().text(config::keys::examFolder) : QString());
}

void ExamWindow::loadQuestion()
{
    fetchExam([this](const std::optional<QJsonObject> &exam) {
        if (!exam)
            return;
        safely("question", [&] {
            const QJsonValue name =
                exam->value(QStringLiteral("exam")).toObject().value(QStringLiteral("exam_name"));
            // The name in the answer replaces the one from the record and is used for image
            // frames; the log file already carries the earlier one.
            if (name.isString())
                lesson = name.toString();
            loadImages(exam->value(QStringLiteral("question")).toObject(), 0);
        });
    });
}

void ExamWindow::loadImages(const QJsonObject &question, int next)
{
    // The images come one after another, in the question's order.
    const QJsonArray medias = question.value(QStringLiteral("medias")).toArray();
    // Each pass requests one image and returns; its callback resumes at i + 1. With three entries
    // of which the second is refused, the calls start at 0, 1 and 3: the last finds the loop
    // finished and shows the question, and the third picture becomes number 1 on the page.
    for (int i = next; i < medias.size(); ++i) {
        const QJsonValue fileName = medias.at(i).toObject().value(QStringLiteral("file_name"));
        if (!fileName.isString())
            continue;
        // Checked before the request, since a bad name costs only this picture, whereas an empty
        // result from fetchImage() ends the whole loading.
        if (!mediaPath(fileName.toString())) {
            core::reportFailure(lcExam, "error exam image",
                                QStringLiteral("refused media name ") + fileName.toString());
            continue;
        }
        fetchImage(question.value(QStringLiteral("id")), fileName.toString(),
                   [this, question, i](const std::optional<QByteArray> &body) {
                       if (!body)
                           return; // the portal could not be reached: the loading ends here
                       images.append(*body);
                       safely("question", [&] { loadImages(question, i + 1); });
                   });
        return;
    }
    showQuestion(question);
}

void ExamWindow::showQuestion(const QJsonObject &question)
{
    QFile templ(initHtmlExamPath() + QStringLiteral("classicTemplate.html"));
    if (!templ.open(QIODevice::ReadOnly)) {
        core::reportFailure(lcExam, "error exam question",
                            QStringLiteral("cannot read the page template ") + templ.fileName());
        return;
    }
    // Two 64-bit numbers from the system generator make a value that cannot be foreseen, new for
    // each page. Base 36 gives digits and letters only, so it fits an attribute, the policy and a
    // regular expression's replacement text without escaping.
    const QString nonce = QString::number(QRandomGenerator::system()->generate64(), 36)
                          + QString::number(QRandomGenerator::system()->generate64(), 36);
    html =
        questionPage(QString::fromUtf8(templ.readAll()), images,
                     question.value(QStringLiteral("question")).toString(), serverAddress, nonce);
    // The start picture is taken away only now, so it stays when the template cannot be read.
    examPage->setStyleSheet(
        QStringLiteral("QWidget#examPage{background-color:#202020;background-image: none;}"));
    showQuestionPage();
}

void ExamWindow::showQuestionPage()
{
    // The view takes a page given as text only up to 2 MB (it travels as a data address);
    // a question with large pictures is shown from a file of its own instead, in the
    // window's temporary folder, with the same policy.
    const qint64 limit = 2 * 1024 * 1024 - 1024;
    // The size is measured after percent encoding, because that is what travels: "ı" is two bytes
    // in UTF-8 but six as %C4%B1. The limit of 2096128 keeps 1024 bytes free for the address's own
    // beginning.
    if (QUrl::toPercentEncoding(html.toUtf8()).size() < limit) {
        textQuestionHtmlView->setHtml(html);
        return;
    }
    // Kept in a member because the temporary folder is removed with its object; a local one could
    // be gone before the view has read the file.
    m_pageFolder = std::make_unique<QTemporaryDir>();
    const QString page = m_pageFolder->filePath(QStringLiteral("soru.html"));
    try {
        if (!m_pageFolder->isValid())
            throw files::FileError(QStringLiteral("no temporary folder: ")
                                   + m_pageFolder->errorString());
        files::writeFileAtomically(page, html.toUtf8());
    } catch (const files::FileError &e) {
        core::reportFailure(lcExam, "error exam question",
                            QStringLiteral("cannot write the question page: ") + e.text());
        return;
    }
    textQuestionHtmlView->load(QUrl::fromLocalFile(page));
}

void ExamWindow::foo_function(const QString &value)
{
    // The value is one key character followed by the picture: "0data:image/png;base64,AAAA" gives
    // key "0" and, further down, data "AAAA". A key already in the list makes the click do
    // nothing.
    const QString key = value.left(1);
    if (openImage->contains(key))
        return;
    openImage->append(key);
    // Without a parent the frame is a window of its own. It gets the shared list and its key; box
    // points only to the newest frame, which imageFrame() returns.
    box = new Frame(nullptr, lesson, openImage, key);
    auto *layout = new QVBoxLayout(box->contentWidget());
    layout->setContentsMargins(0, 0, 0, 0);
    QString data = value.mid(1);
    data.remove(QStringLiteral("data:image/png;base64,"));
    auto *image = new ImageWidget(data);
    image->setMinimumSize(300, 300);
    layout->addWidget(image);
    box->show();
}

} // namespace kelva::exam
