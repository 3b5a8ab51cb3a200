#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTemporaryDir;
class QTimer;
class QVBoxLayout;
class QHBoxLayout;

namespace kelva::webview {
class WebView;
}

namespace kelva::exam {

class ExamHost;
class Frame;
class SendWindow;
class TimerWindow;

// The object the question page reaches through the web channel as "backend": a click
// on question image N writes N and the image's data address into `value`.
class Backend : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString value READ value WRITE setValue)

public:
    explicit Backend(QObject *parent = nullptr);
    QString value() const { return _value; }
    void setValue(const QString &value); // emits valueChanged on every write

signals:
    void valueChanged(const QString &value);

private:
    QString _value;
};

// A top-level window without system frame whose background only its content paints.
class ShadowWindow : public QWidget
{
    Q_OBJECT

public:
    ShadowWindow();
};

// The window of one online exam: its own title bar with the exam's name, the start and
// send buttons, the countdown, and the question page in a web view. The learner writes
// the answer in the main window's editor; at the start the window checks the editor
// tabs through its host, creates the exam log, starts its countdowns and loads the
// question; the send button, its close button or the end of the time hand the exam to
// a SendWindow, which saves and submits the answer. While it is started, every usage
// record is copied into its exam log as well.
//
// It has no parent widget; the main window holds it (usually with WA_DeleteOnClose).
// Destruction is held back while one of its message boxes runs. GUI thread only.
class ExamWindow : public ShadowWindow
{
    Q_OBJECT

public:
    // A window for one exam record of the portal's list, reaching the main window
    // through `host`. A record without `exam_name` or a whole `exam_time` still gives a
    // window, whose start refuses with a message.
    ExamWindow(ExamHost *host, const QString &token, const QJsonObject &questionInfo);
    // A window that knows only the exam's name: it cannot start.
    ExamWindow(ExamHost &host, const QString &lesson, QWidget *parent = nullptr);
    ~ExamWindow() override;

    // --- what other parts read ---
    ExamHost *examHost() const { return host; }
    const QString &sessionToken() const { return token; }
    // The exam's record in the portal's list.
    const QJsonObject &record() const { return questionInfo; }
    const QString &lessonName() const { return lesson; }
    // True from the moment the exam log exists.
    bool logStarted() const { return isStarted; }
    // True once the countdowns run.
    bool countdownsRunning() const { return IsExamStarted; }
    // The exam's own countdown, one tick a second, and the seconds it has left.
    QTimer *countdown() const { return timer; }
    int secondsLeft() const { return time_left_int; }
    // The countdown goes on from `seconds`.
    void setSecondsLeft(int seconds) { time_left_int = seconds; }
    // The exam log's path, set when the exam starts.
    const QString &examLogPath() const { return file_to_write; }
    // The question page as it was last given to the view.
    const QString &questionHtml() const { return html; }
    // The question's pictures as the portal gave them.
    const QList<QByteArray> &questionImages() const { return images; }
    // The numbers of the pictures shown in the picture window, in the order opened.
    QStringList openImages() const { return openImage ? *openImage : QStringList(); }
    // The picture window, while one is open.
    Frame *imageFrame() const;
    TimerWindow *countdownWindow() const;
    // The submission under way: a SendWindow registers itself here while it is open.
    SendWindow *submission() const;
    void setSubmission(SendWindow *window);

    // The longest a portal call of this exam may take, in milliseconds.
    int portalTimeoutMs() const { return timeoutMs; }
    void setPortalTimeoutMs(int ms) { timeoutMs = ms; }
    // The clock behind the log's and the answer's names; tests set their own.
    QDateTime now() const { return m_clock(); }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // --- operations ---
    void startExamClick();
    void startButton();
    bool setExamLogFileName();
    void loadQuestion();
    void timerTimeout();
    void update_gui();
    void sendExamClick();
    void examClose();
    void maxAndNormal();
    void foo_function(const QString &value);
    // The portal's calls for the question; `done` runs when the answer is in.
    void fetchExam(std::function<void(const std::optional<QJsonObject> &)> done);
    void fetchImage(const QJsonValue &questionId, const QString &media,
                    std::function<void(const std::optional<QByteArray> &)> done);
    QString initHtmlExamPath() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class DeletionHold;

    // The window's widgets; the tests find them by their object names.
    QVBoxLayout *verticalLayout = nullptr;
    QWidget *titleBar = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *title_label = nullptr;
    QPushButton *maxBtn = nullptr;
    QPushButton *closeBtn = nullptr;
    QStackedWidget *centerStackedWidget = nullptr;
    QWidget *examPage = nullptr;
    webview::WebView *textQuestionHtmlView = nullptr; // made at the start of the exam
    QPushButton *startExamBtn = nullptr;
    QPushButton *sendExamBtn = nullptr;
    QLabel *timerLabel = nullptr;
    QWidget *statusBarExam = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QLabel *ipInfo = nullptr;
    Backend *backend = nullptr;

    ExamHost *host = nullptr;
    QString token;
    QJsonObject questionInfo;
    int DURATION_INT = 0;
    QString lesson;
    QList<QByteArray> images;
    bool isStarted = false;
    bool IsExamStarted = false;
    QPointer<SendWindow> sendExam;
    QString serverAddress;
    int time_left_int = 0;
    QTimer *timer = nullptr;
    QPointer<TimerWindow> timerWindow;
    QString file_to_write;
    QString html;
    std::shared_ptr<QStringList> openImage;
    QPointer<Frame> box;
    int timeoutMs = 15000;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };

    // Whether a record can give an exam: a name and a positive whole number of minutes.
    static bool recordUsable(const QJsonObject &record);
    // Why the exam cannot start now (the record, the editor tabs, the log folder), or
    // nothing when it can.
    std::optional<QString> startRefusal();
    // The question's images from the `next` one on, then the page.
    void loadImages(const QJsonObject &question, int next);
    void showQuestion(const QJsonObject &question);
    // A DeletionHold takes these around the message boxes of the window and of its
    // submission, so that a close from inside them does not destroy the window under
    // their feet.
    void holdDeletion();
    void releaseDeletion();

    void setupUi();
    void buildTitleBar();
    void buildExamPage();
    void buildStatusBar();
    void retranslateUi();
    void inicializao();
    void askToSubmit(bool stopTimer);
    // The exam log's folder, made when missing; nothing when it cannot be.
    std::optional<QString> examLogFolder();
    static QString logRefusal();
    void createQuestionView();
    void showQuestionPage();
    void placeContent();

    bool m_leftButtonPress = false;
    QPoint m_movePoint;
    std::unique_ptr<QTemporaryDir> m_pageFolder; // a question page too large to give as text
    int m_holds = 0;
    bool m_deletePending = false;
};

// Scoped hold on an exam window's destruction.
class DeletionHold
{
public:
    explicit DeletionHold(ExamWindow *window);
    ~DeletionHold();
    DeletionHold(const DeletionHold &) = delete;
    DeletionHold &operator=(const DeletionHold &) = delete;

private:
    QPointer<ExamWindow> m_window;
};

} // namespace kelva::exam
