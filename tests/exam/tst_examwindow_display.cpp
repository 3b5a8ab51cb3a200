/*
 * Drives a real exam window against a local test portal and a fake main window, and checks what
 * the learner sees, what reaches the disk and what the portal receives. Every test gets a fresh
 * program folder, portal and host from init(); open() then builds the window with a fixed clock,
 * and start() confirms the start and waits for the question. A message box blocks the call that
 * opens it, so answers are queued before the action and the collected texts are read after it.
 * cleanup() takes the window down before the portal and the folder it works with.
 */
#include "config/configuration.h"
#include "config/settings.h"
#include "exam/examwindow.h"
#include "exam/imageviewer.h"
#include "exam/sendwindow.h"
#include "exam/timerwindow.h"
#include "fakehost.h"
#include "files/boxfolder.h"
#include "portal/portalcall.h"
#include "portal/portaltest.h"
#include "support/filesizelimit.h"
#include "support/modalanswer.h"
#include "support/namedchild.h"
#include "support/painted.h"
#include "support/testenv.h"
#include "webview/webview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScreen>
#include <QSizeGrip>
#include <QTcpServer>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include <memory>

using namespace kelva;
using exam::ExamWindow;
using test::FakeHost;

namespace {
// Answers the coming message boxes in turn, pressing `buttons` one after the other, and
// keeps the text each box showed.
void answerInTurn(const QStringList &buttons, const std::shared_ptr<QStringList> &texts)
{
    // Ends the recursion: with the answers used up no further handler is set, so a box beyond the
    // expected ones gets no press from here.
    if (buttons.isEmpty())
        return;
    // The handler runs later, from inside the box's own event loop, so it holds its own copy of
    // the list and a share of `texts` instead of references into this call.
    widgets::testing::onNextModal([buttons, texts](QWidget *box) {
        // A box of another kind still adds an empty text, so the length of the list is the number
        // of boxes met, whatever they were.
        auto *message = qobject_cast<QMessageBox *>(box);
        texts->append(message ? message->text() : QString());
        // Set before the click because the click ends this box, and the code that opened it may
        // show the next one straight away. With {"Evet", "Tamam"} the first box gets "Evet" and
        // mid(1) leaves {"Tamam"} for the second.
        answerInTurn(buttons.mid(1), texts); // waits for the box after this one
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
            if (button->text().remove('&') == buttons.first()) {
                // The comparison drops the '&' that marks a keyboard shortcut, so "&Evet" matches
                // "Evet". The return keeps a second button with the same text from being pressed
                // as well.
                button->click();
                return;
            }
    });
}

// Builds a one-coloured picture in the form in which the portal hands out media, a data URL. One
// flat colour lets a test recognise the drawn picture from single pixels.
QByteArray pngDataUrl(const QColor &color, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The image is encoded straight into `bytes` through the buffer, which must be open for
    // writing before save() can use it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + bytes.toBase64();
}

// The moment that open() gives the window as its clock. It comes back in file names: with its
// milliseconds in the exam log's name, and down to the second in the name of a saved answer.
const QDateTime startTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123));
const QString ExamsPath = QStringLiteral("/api/v1/user/student/exams");
// Starting and finishing an exam are requests to the same path, told apart by a form field. This
// key makes an override in the test portal bear on the submission and leave the start alone.
const QString FinishSwitch = ExamsPath + QStringLiteral("?finish_exam_id");
// The key under which the portal's state holds the user, the exams and the submissions; init()
// ties the window's token to it.
const QString Learner = QStringLiteral("ogr@okul.tr");

// Makes missing parent folders first. A file that cannot be opened or is written short ends the
// whole run, so that no test goes on with half of its set-up.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Runs a script in the question page and waits for its result.
QVariant pageValue(kelva::webview::WebView *view, const QString &script)
{
    // The page answers through a callback, so the event loop has to run until the value is there,
    // for at most 10 seconds. After a time-out a warning is printed and an invalid QVariant comes
    // back, which reads as 0, false or an empty string.
    QVariant result;
    bool done = false;
    view->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        qWarning("the page did not answer: %s", qPrintable(script));
    return result;
}
// The exam's name followed by startTime, 14:07:09.123 becoming 14_07_09.123. The name is the one
// in the record given to open(), even where the portal later answers with another.
const QString logName = QStringLiteral("Döngüler Sınavı-2024_03_05-14_07_09.123.json");

// The window's parts that the tests press and read, found by their object names.
QPushButton *button(const ExamWindow &w, const char *name)
{
    return test::namedChild<QPushButton>(w, name);
}
QLabel *label(const ExamWindow &w, const char *name)
{
    return test::namedChild<QLabel>(w, name);
}
webview::WebView *questionView(const ExamWindow &w)
{
    return test::namedChild<webview::WebView>(w, "textQuestionHtmlView");
}
} // namespace

// QtTest runs each private slot as a test, with init() before and cleanup() after it, once for
// every row of its table. A slot ending in _data fills the table for the slot named before that
// ending and is no test itself.
class TestExamWindow : public QObject
{
    Q_OBJECT

private:
    // Folder and portal are held by pointer so that init() can build new ones and cleanup() can
    // choose the order in which they go.
    std::unique_ptr<test::ProgramFolder> m_folder;
    // The portal keeps its state between calls of setup(): a test can add overrides to it and the
    // exam set up earlier is still served.
    std::unique_ptr<test::PortalService> m_portal;
    // Stands in for the main window. Tests set its tabs, text and file before an action and read
    // the counters `refreshed` and `cleared` and the list `closed` after it. The exam window is
    // given its address, so the object must outlive the window.
    FakeHost m_host;
    // Declared after the host, so that it would also be destroyed before it when the test object
    // goes. Closing an exam hides the window but leaves it owned here, which is why tests may
    // still question it afterwards.
    std::unique_ptr<ExamWindow> m_window;

    // Builds and shows the window under test; a second call would replace the first window.
    // `minutes` goes into the window's own record and not to the portal, which keeps saying 40:
    // the countdown follows the record, as the one-minute time-out test shows.
    ExamWindow &open(int minutes = 40)
    {
        const QJsonObject record{
            {"exam_id", 7}, {"exam_name", "Döngüler Sınavı"}, {"exam_time", minutes}};
        m_window = std::make_unique<ExamWindow>(&m_host, QStringLiteral("tok-SECRET"), record);
        // Fixes the time used in file names; without it logName and the expected name of the
        // answer could not be written down beforehand.
        m_window->setClock([] { return startTime; });
        // Bounds how long a silent portal can hold up a test; the time-out test lowers it further.
        m_window->setPortalTimeoutMs(3000);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("exam window not exposed");
        return *m_window;
    }

    // Presses "Evet" on the confirmation and lets the portal calls finish, so that the question is
    // there on return. `after` holds the answers for boxes that come later. The returned list is
    // shared with the waiting handlers and goes on filling as they run.
    std::shared_ptr<QStringList> start(ExamWindow &w, const QStringList &after = {})
    {
        auto texts = std::make_shared<QStringList>();
        answerInTurn(QStringList{QStringLiteral("Evet")} + after, texts);
        w.startExamClick();
        // startExamClick() comes back before the question has arrived, so the portal calls have to
        // be waited for. A failure here only warns; the checks of the calling test then decide.
        if (!test::portalSettled())
            qWarning("the question did not come");
        return texts;
    }

    // Must be called before the action that opens the first box, since that action does not return
    // until the box is answered. The texts are complete once the action and its portal calls are
    // over.
    std::shared_ptr<QStringList> answering(const QStringList &buttons)
    {
        auto texts = std::make_shared<QStringList>();
        answerInTurn(buttons, texts);
        return texts;
    }

    // The exam as the portal holds it for the learner.
    void serveExam(const QString &question = QStringLiteral("İki sayıyı topla"),
                   const QJsonArray &medias = {}, const QJsonObject &media = {},
                   const QString &name = QStringLiteral("Döngüler Sınavı"))
    {
        // The dates reach from 2024 to 2099, so the exam is open on whatever day the tests run.
        // The name is a parameter because the portal may call the exam something other than the
        // window's record does.
        const QJsonObject exam{
            {"exam_id", 7},
            {"exam_name", name},
            {"exam_time", 40},
            {"start_date", "2024-01-01 00:00:00"},
            {"due_date", "2099-01-01 00:00:00"},
            {"question", QJsonObject{{"id", 11}, {"question", question}, {"medias", medias}}}};
        // `medias` only names the pictures; `media` maps those names to their contents. A test can
        // therefore list a name for which the portal holds nothing.
        m_portal->setup({{"exams", QJsonObject{{Learner, QJsonArray{exam}}}}, {"media", media}});
    }

    // Counts attempts: a submission that the portal refused or failed is in here too, while
    // submissions() gives only what the portal kept.
    QJsonArray finishes()
    {
        QJsonArray found;
        // A start goes to the same path, so the request is picked by the names of its form parts.
        for (const auto &r : m_portal->requestsTo(ExamsPath))
            if (r.toObject().value("parts").toArray().contains(QJsonValue("finish_exam_id")))
                found.append(r);
        return found;
    }

    // The answers the portal took for the exam.
    QJsonArray submissions()
    {
        // Declared before the reply so that it is destroyed after it. The manager is the reply's
        // parent, and going first it would delete the reply that the pointer still owns.
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(
            network.get(QNetworkRequest(QUrl(m_portal->address() + "/_test/state"))));
        QEventLoop wait;
        QObject::connect(reply.get(), &QNetworkReply::finished, &wait, &QEventLoop::quit);
        // Keeps an unanswered request from hanging the test. Without an answer there is no JSON to
        // parse, each step below then yields an empty value, and the result is an empty array.
        QTimer::singleShot(5000, &wait, &QEventLoop::quit);
        wait.exec();
        return QJsonDocument::fromJson(reply->readAll())
            .object()["exams"]
            .toObject()[Learner]
            .toArray()
            .at(0)
            .toObject()["submissions"]
            .toArray();
    }

private slots:
    void init();
    void cleanup();
    void openingShowsWholeTimeAndPlacesWidgets();
    void dragOnlyFromTitleStrip();
    void startRefused_data();
    void startRefused();
    void noEditorOfferOpensOne();
    void malformedRecordCannotStart_data();
    void malformedRecordCannotStart();
    void startLoadsQuestionAndClickOpensViewer();
    void submitSavesAndUploads_data();
    void submitSavesAndUploads();
    void cancelResumesTheCountdown();
    void timeOutSubmitsWithoutAsking_data();
    void timeOutSubmitsWithoutAsking();
    void failedSubmitKeepsTheExamForARetry_data();
    void failedSubmitKeepsTheExamForARetry();
    void boxFolderCannotBeMade_data();
    void boxFolderCannotBeMade();
    void fullDiskSendsNothingAndKeepsTheExam_data();
    void fullDiskSendsNothingAndKeepsTheExam();
    void questionShownFormattedAndSafely();
    void picturesKeepTheirShape();
    void largePicturesStillShowTheQuestion();
    void closeBeforeStartMakesNoCall();
    void outsideCloseCancelledKeepsTheWindow();
    void timeOutDuringOpenConfirmationSubmitsOnce();
    void imageViewersOnePerKey();
    void countdownWindow();
};

// The order matters: the folder is there before the configuration is read from disk, and the
// portal is there before its address is written into that configuration.
void TestExamWindow::init()
{
    // A HOME with neither Documents nor Belgeler: the box folder is made with its parents.
    m_folder = std::make_unique<test::ProgramFolder>();
    m_portal = std::make_unique<test::PortalService>();
    m_portal->setup({{"tokens", QJsonObject{{"tok-SECRET", Learner}}},
                     {"users", QJsonObject{{Learner, QJsonObject{{"password", "x"}}}}}});
    serveExam();
    // Assigned in place: the counters start from zero again while the object keeps its address.
    m_host = FakeHost();
    config::Configuration settings = config::Configuration::fromDisk();
    settings.updateConfig("ServerAddress", "server_address", m_portal->address());
    // A relative name: the tests find the exam log under "Log" in the program folder.
    settings.updateConfig("ExamLogging", "ExamLog_folder", "Log");
}

// Runs after a failed test too, so a test that stops half-way leaves nothing open for the next
// one.
void TestExamWindow::cleanup()
{
    m_window.reset();
    // Picture viewers and countdown boxes are windows of their own and can be left over. Just
    // these two kinds are deleted; other top-level widgets stay.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<exam::Frame *>(w) || qobject_cast<exam::TimerWindow *>(w))
            delete w;
    m_portal.reset();
    m_folder.reset();
}

// Covers the window before the start: full time shown, sending barred, and neither a log, a timer
// nor a request yet. The last part starts the exam to check how the parts follow a resize.
void TestExamWindow::openingShowsWholeTimeAndPlacesWidgets()
{
    ExamWindow &w = open(40);
    QCOMPARE(label(w, "timerLabel")->text(), QStringLiteral("00:40:00"));
    QVERIFY(label(w, "timerLabel")->styleSheet().contains("#ff1f3d"));
    QCOMPARE(label(w, "title_label")->text(), QStringLiteral("Döngüler Sınavı"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Sınav Pencereniz"));
    QVERIFY(button(w, "startExamBtn")->isEnabled());
    QVERIFY(!button(w, "sendExamBtn")->isEnabled());
    // Both picture buttons say what they do when hovered, the disabled one included, also
    // while the window is not the active one.
    QVERIFY(w.testAttribute(Qt::WA_AlwaysShowToolTips));
    const QList<QPair<QPushButton *, QString>> buttons{{button(w, "startExamBtn"), "Sınavı Başlat"},
                                                       {button(w, "sendExamBtn"), "Sınavı Gönder"}};
    for (const auto &b : buttons) {
        QCOMPARE(b.first->accessibleName(), b.second);
        QToolTip::hideText();
        // Waits until the tip of the button before is gone; otherwise its text could be mistaken
        // for an answer of the next one.
        QTRY_VERIFY(!QToolTip::isVisible());
        const QPoint at = b.first->geometry().center();
        // The event Qt sends after a hover delay. Sent by hand, it needs no real mouse and no
        // active window.
        QHelpEvent hover(QEvent::ToolTip, at,
                         test::namedChild<QWidget>(w, "examPage")->mapToGlobal(at));
        // The hover of a disabled button reaches the page beneath it.
        QApplication::sendEvent(b.first->isEnabled() ? static_cast<QWidget *>(b.first)
                                                     : test::namedChild<QWidget>(w, "examPage"),
                                &hover);
        QTRY_COMPARE(QToolTip::text(), b.second);
    }
    QVERIFY(!w.logStarted());
    QVERIFY(w.examLogPath().isEmpty());
    QVERIFY(!w.countdown()->isActive());
    QCOMPARE(w.size(), QSize(850, 850));
    QCOMPARE(label(w, "timerLabel")->geometry(), QRect(550, 3, 260, 70));
    // The picture files are saved without looking at the result, and save() makes no folders, so
    // the folder is made first.
    QVERIFY(QDir(KELVA_SCREENSHOT_DIR).mkpath("."));
    w.grab().save(KELVA_SCREENSHOT_DIR "/exam-opened.png");
    // Merely opening the window must not tell the portal anything: the exam begins with the start
    // call.
    QVERIFY(m_portal->requests().isEmpty());

    start(w);
    QCOMPARE(questionView(w)->geometry(), QRect(27, 150, 770, 630));
    QVERIFY(questionView(w)->isVisible());
    // The window grows from 850 x 850 by 150 and 50. The time keeps its size and moves right, 550
    // + 150 = 700; the question view stays at its corner and grows, 770 + 150 = 920 and 630 + 50 =
    // 680.
    w.resize(1000, 900);
    QTRY_COMPARE(label(w, "timerLabel")->geometry(), QRect(700, 3, 260, 70));
    QCOMPARE(questionView(w)->geometry(), QRect(27, 150, 920, 680));
}

// Three attempts: the left button below the title strip, the right button on it, and the left
// button on it. Only the last may move the window.
void TestExamWindow::dragOnlyFromTitleStrip()
{
    ExamWindow &w = open();
    // A window system may carry out a move later, so the starting place is waited for before
    // anything is measured from it.
    w.move(100, 100);
    QTRY_COMPARE(w.pos(), QPoint(100, 100));
    // Sends mouse events straight to the window, with `button` as the one that changed and `held`
    // as those down at that moment. A move changes no button, hence Qt::NoButton there.
    auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButton button,
                    Qt::MouseButtons held) {
        QMouseEvent event(type, local, w.mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
    };
    send(QEvent::MouseButtonPress, {40, 50}, Qt::LeftButton, Qt::LeftButton); // below the strip
    send(QEvent::MouseMove, {90, 90}, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(w.pos(), QPoint(100, 100));
    // The release ends the first attempt, so that nothing remembered from it can take part in the
    // next.
    send(QEvent::MouseButtonRelease, {90, 90}, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, {40, 10}, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, {90, 60}, Qt::NoButton, Qt::RightButton);
    QCOMPARE(w.pos(), QPoint(100, 100));
    send(QEvent::MouseButtonRelease, {90, 60}, Qt::RightButton, Qt::NoButton);

    send(QEvent::MouseButtonPress, {40, 10}, Qt::LeftButton, Qt::LeftButton);
    // The goal is reckoned on the screen because the window moves under the pointer. The pointer
    // goes 30 right and 20 down from where it was pressed, so the window goes from (100, 100) to
    // (130, 120).
    const QPoint global = w.mapToGlobal(QPoint(40, 10)) + QPoint(30, 20);
    QMouseEvent move(QEvent::MouseMove, w.mapFromGlobal(global), global, Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    QTRY_COMPARE(w.pos(), QPoint(130, 120));
}

// Every refusal comes before the question that cannot be taken back: the learner is
// never asked to confirm a start that is then refused.
void TestExamWindow::startRefused_data()
{
    // `tabs` and `text` describe the editor that the fake host reports, `logFolder` goes into the
    // configuration, and `answers` are the buttons pressed.
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logFolder");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("message"); // in the last box shown
    QTest::newRow("no tab, the offer of an empty one declined")
        << 0 << ""
        << "Log" << QStringList{"Hayır"} << "Boş bir kod editörü sizin için açılsın mı?";
    QTest::newRow("two tabs") << 2 << ""
                              << "Log" << QStringList{"Tamam"} << "Sadece 1 adet boş kod editörü";
    QTest::newRow("a blank in the editor")
        << 1 << " "
        << "Log" << QStringList{"Tamam"} << "Kod editörünüz boş olmalıdır";
    // /proc takes no new folders, not even from root, so this row fails to make the folder whoever
    // runs the tests.
    QTest::newRow("log folder cannot be made")
        << 1 << ""
        << "/proc/kelva-none" << QStringList{"Tamam"} << "kayıt dosyası oluşturulamadığı";
    // An unset folder is refused with the same message as one that cannot be made; the start does
    // not pick some other place for the log.
    QTest::newRow("log folder unset")
        << 1 << ""
        << "" << QStringList{"Tamam"} << "kayıt dosyası oluşturulamadığı";
}

void TestExamWindow::startRefused()
{
    QFETCH(int, tabs);
    QFETCH(QString, text);
    QFETCH(QString, logFolder);
    QFETCH(QStringList, answers);
    QFETCH(QString, message);
    // Written before open(), so the row's folder is in force whenever the window comes to read it.
    config::Configuration::fromDisk().updateConfig("ExamLogging", "ExamLog_folder", logFolder);
    m_host.tabs = tabs;
    m_host.current = tabs > 0;
    m_host.text = text;
    ExamWindow &w = open();
    const auto texts = answering(answers);
    w.startExamClick();
    // Exactly one box: a second one would mean that the learner was asked to confirm before or
    // after being refused.
    QCOMPARE(texts->size(), 1);
    QVERIFY2(texts->last().contains(message), qPrintable(texts->last()));
    // A declined offer must not open an editor, and the other refusals must not close one.
    QCOMPARE(m_host.tabs, tabs);
    QVERIFY(!w.logStarted());
    QVERIFY(!w.countdownsRunning());
    // The start button stays usable so that the learner can put the cause right and try again.
    QVERIFY(button(w, "startExamBtn")->isEnabled());
    QVERIFY(!button(w, "sendExamBtn")->isEnabled());
    QVERIFY(!w.countdownWindow());
    QVERIFY(!w.countdown()->isActive());
    QVERIFY(m_portal->requests().isEmpty());
    // No exam log; the failure report is the only file the refusal may leave.
    QStringList logs = QDir(m_folder->file("Log")).entryList(QDir::Files);
    logs.removeAll(QStringLiteral("kelva.log"));
    QVERIFY2(logs.isEmpty(), qPrintable(logs.join(' ')));
}

// With no editor open, Kelva opens the empty one itself when the learner agrees, and
// only then asks to confirm the start.
void TestExamWindow::noEditorOfferOpensOne()
{
    m_host.tabs = 0;
    m_host.current = false;
    ExamWindow &w = open();
    // The first "Evet" accepts the empty editor, the second confirms the start; the order of the
    // texts below proves which box came first.
    const auto texts = answering({QStringLiteral("Evet"), QStringLiteral("Evet")});
    w.startExamClick();
    QVERIFY(test::portalSettled());
    QCOMPARE(texts->size(), 2);
    QVERIFY2(texts->at(0).contains("açılsın mı?"), qPrintable(texts->at(0)));
    QVERIFY2(texts->at(1).contains("geri alınamaz"), qPrintable(texts->at(1)));
    QCOMPARE(m_host.tabs, 1);
    QVERIFY(w.logStarted());
    QVERIFY(w.countdown()->isActive());
}

void TestExamWindow::malformedRecordCannotStart_data()
{
    // Each row lacks something that a start needs: the name, a whole number of minutes, a time
    // above zero, or the whole record.
    QTest::addColumn<QByteArray>("record"); // empty: the window that knows only a name
    QTest::newRow("no name") << QByteArray(R"({"exam_id": 7, "exam_time": 40})");
    QTest::newRow("time not whole")
        << QByteArray(R"({"exam_id": 7, "exam_name": "A", "exam_time": "kırk"})");
    QTest::newRow("no time at all")
        << QByteArray(R"({"exam_id": 7, "exam_name": "A", "exam_time": 0})");
    QTest::newRow("name only") << QByteArray();
}

void TestExamWindow::malformedRecordCannotStart()
{
    QFETCH(QByteArray, record);
    // Built here and not through open(), which writes a complete record. An empty row takes the
    // constructor that gets just a host and a name. No clock or portal limit is set, as the start
    // has to stop before either matters.
    std::unique_ptr<ExamWindow> w =
        record.isEmpty() ? std::make_unique<ExamWindow>(m_host, QStringLiteral("Fizik"))
                         : std::make_unique<ExamWindow>(&m_host, QStringLiteral("t"),
                                                        QJsonDocument::fromJson(record).object());
    w->show();
    // The first row does hold 40 minutes, yet shows zero: a record with one part missing is not
    // used in part.
    QCOMPARE(label(*w, "timerLabel")->text(), QStringLiteral("00:00:00"));
    const auto texts = answering({QStringLiteral("Tamam")});
    w->startExamClick();
    QCOMPARE(texts->size(), 1);
    QVERIFY2(texts->at(0).contains("bilgileri eksik"), qPrintable(texts->at(0)));
    QVERIFY(!w->logStarted());
    QVERIFY(!w->countdown()->isActive());
    QVERIFY(m_portal->requests().isEmpty());
}

void TestExamWindow::startLoadsQuestionAndClickOpensViewer()
{
    // One start followed through: the log, both countdowns, the portal calls, the page and at last
    // a click on a picture. The portal answers with another exam name on purpose, to show where
    // each of the two names is used.
    const QString png = QString::fromLatin1(pngDataUrl(Qt::red, QSize(100, 50)));
    // Four list entries: a plain name, a null, a name with a blank and one that climbs out of the
    // media path. Two are usable, so two pictures are fetched and shown.
    serveExam(QStringLiteral("<b>Topla</b> iki sayıyı"),
              QJsonArray{QJsonObject{{"file_name", "a.png"}},
                         QJsonObject{{"file_name", QJsonValue::Null}},
                         QJsonObject{{"file_name", "b c.png"}},
                         QJsonObject{{"file_name", "../../file/remove/x"}}},
              QJsonObject{{"a.png", png}, {"b c.png", png}}, QStringLiteral("Portal Adı"));
    ExamWindow &w = open();
    start(w);
    QSignalSpy loaded(questionView(w), &kelva::webview::WebView::loadFinished);

    QCOMPARE(w.examLogPath(), QDir(m_folder->file("Log")).filePath(logName));
    // At the start the log holds just the opening of a JSON array. The submission test finds these
    // same bytes in the log that the portal received.
    QCOMPARE(m_folder->read("Log/" + logName), QByteArray("[\n"));
    QVERIFY(w.logStarted());
    QVERIFY(w.countdownsRunning());
    QVERIFY(!button(w, "startExamBtn")->isEnabled());
    QVERIFY(button(w, "sendExamBtn")->isEnabled());
    QVERIFY(w.countdown()->isActive());
    // One tick stands for one second: the time left is counted down by ticks, so another interval
    // would make the exam longer or shorter.
    QCOMPARE(w.countdown()->interval(), 1000);
    QVERIFY(label(w, "timerLabel")->styleSheet().contains("color: #202020"));
    QVERIFY(w.countdownWindow() && w.countdownWindow()->isVisible());
    // A main window that names no free place: the box lies over this window's own count,
    // away from its title bar's buttons.
    QTRY_COMPARE(w.countdownWindow()->pos(), label(w, "timerLabel")->mapToGlobal(QPoint(0, 0)));
    QVERIFY(!w.countdownWindow()->frameGeometry().intersects(
        QRect(button(w, "closeBtn")->mapToGlobal(QPoint(0, 0)), button(w, "closeBtn")->size())));
    // The floating box counts with a timer of its own, apart from the window's, so it has to be
    // checked separately.
    QVERIFY(w.countdownWindow()->timerWidget->timer->isActive());
    QCOMPARE(w.countdownWindow()->timerWidget->timerLabel->text(), QStringLiteral("00:40:00"));

    // The start call, then one image call per named media, in order; a name that steps
    // out of the media address is never asked for.
    const QJsonArray calls = m_portal->requests();
    // One start call and two pictures. The null and the climbing name add nothing to the count.
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[0].toObject()["path"].toString(), ExamsPath);
    QCOMPARE(test::PortalService::field(calls[0].toObject(), "start_exam_id"), QStringLiteral("7"));
    QCOMPARE(calls[0].toObject()["authorization"].toString(), QStringLiteral("Bearer tok-SECRET"));
    QCOMPARE(calls[1].toObject()["path"].toString(),
             QStringLiteral("/api/v1/user/student/media/a.png"));
    // The blank must be encoded as %20, or the name would not form a valid path.
    QCOMPARE(calls[2].toObject()["path"].toString(),
             QStringLiteral("/api/v1/user/student/media/b%20c.png"));
    QCOMPARE(test::PortalService::field(calls[2].toObject(), "exam_id"), QStringLiteral("7"));
    QCOMPARE(test::PortalService::field(calls[2].toObject(), "question_id"), QStringLiteral("11"));
    // The pictures are kept as the data URLs the portal sent, in the order of the list.
    QCOMPARE(w.questionImages(), (QList<QByteArray>{png.toLatin1(), png.toLatin1()}));

    // The portal's name becomes the lesson name, which the viewer's title uses below, while the
    // title of the window keeps the name from the record.
    QCOMPARE(w.lessonName(), QStringLiteral("Portal Adı"));
    QCOMPARE(label(w, "title_label")->text(), QStringLiteral("Döngüler Sınavı"));
    // Numbers follow the pictures that were fetched and not the list: "b c.png" is third in the
    // list but becomes img1, and there is no img2.
    QVERIFY(w.questionHtml().contains("id=\"img0\"") && w.questionHtml().contains("id=\"img1\"")
            && !w.questionHtml().contains("id=\"img2\""));
    QVERIFY(
        w.questionHtml().contains("<b>Topla</b> iki sayıyı")); // the teacher's formatting is kept
    QVERIFY(
        test::namedChild<QWidget>(w, "examPage")->styleSheet().contains("background-image: none"));

    // Ticks are made by hand so that no second has to be waited for. Each call moves its own
    // display, 00:40:00 to 00:39:59, and both must agree.
    w.timerTimeout();
    QCOMPARE(label(w, "timerLabel")->text(), QStringLiteral("00:39:59"));
    w.countdownWindow()->timerWidget->timerTimeout();
    QCOMPARE(w.countdownWindow()->timerWidget->timerLabel->text(), QStringLiteral("00:39:59"));

    // The shipped page hands a clicked picture to the window through the web channel.
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && loaded.last().first().toBool(), 15000);
    // Loading and clicking can take several seconds; with the timer stopped the time in the saved
    // pictures stands still.
    w.countdown()->stop();
    QVERIFY(kelva::test::showsContent(questionView(w)));
    w.grab().save(KELVA_SCREENSHOT_DIR "/exam-question.png");
    // Calls the page's own function for picture 1. The key "1" comes back over the web channel at
    // some later moment, hence the wait.
    questionView(w)->runJavaScript(QStringLiteral("func_img1()"));
    QTRY_COMPARE_WITH_TIMEOUT(w.openImages(), QStringList{"1"}, 10000);
    QVERIFY(w.imageFrame() && w.imageFrame()->isVisible());
    QVERIFY(w.imageFrame()->findChild<QLabel *>("imageTitle")->text()
            == QStringLiteral("Portal Adı sınavına ait görüntü"));
    QVERIFY(QTest::qWaitForWindowExposed(w.imageFrame()));
    w.imageFrame()->grab().save(KELVA_SCREENSHOT_DIR "/exam-image-viewer.png");
    w.countdownWindow()->grab().save(KELVA_SCREENSHOT_DIR "/exam-countdown.png");
}

void TestExamWindow::submitSavesAndUploads_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<QByteArray>("userDirs"); // the desktop's user-dirs file; empty: none
    QTest::addColumn<QString>("box");         // below HOME; empty: wherever the rule puts it
    // An empty `box` means that the folder is asked from boxFolderPath() itself, and the test then
    // checks that it lies below HOME and is not there yet.
    QTest::newRow("no documents folder: the box folder is made with its parents")
        << false << QByteArray() << "";
    // The named folder is missing on disk, so the setting has to be followed by its name and the
    // folder made, rather than passed over because it does not exist.
    QTest::newRow("Turkish desktop naming a Belgeler that does not exist yet")
        << false << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Belgeler\"\n") << "Belgeler/KelvaKutu";
    QTest::newRow("saved program is written in place") << true << QByteArray() << "";
}

// Follows one answer from the editor to the disk and on to the portal. The two copies differ on
// purpose: the file keeps the editor's line ends, the upload has line feeds.
void TestExamWindow::submitSavesAndUploads()
{
    QFETCH(bool, named);
    QFETCH(QByteArray, userDirs);
    QFETCH(QString, box);
    qputenv("LC_ALL", "tr_TR.UTF-8"); // the locale no longer decides the folder
    // A failed check returns from the test at once; the guard puts the locale back on that way out
    // as well, so later tests do not run in Turkish.
    const auto restore = qScopeGuard([] { qputenv("LC_ALL", "C"); });
    // Written before the folder is asked for, since the answer depends on this file.
    if (!userDirs.isEmpty())
        writeFile(m_folder->home() + "/.config/user-dirs.dirs", userDirs);
    const QString folder = box.isEmpty() ? files::boxFolderPath() : m_folder->home() + "/" + box;
    QCOMPARE(files::boxFolderPath(), folder);
    QVERIFY(folder.startsWith(m_folder->home() + "/"));
    // The folder must be missing at this point, otherwise the test would not show that saving
    // makes it.
    QVERIFY(!QFileInfo::exists(folder));

    ExamWindow &w = open();
    start(w);
    QVERIFY(w.logStarted());
    // One line ends in "\r\n" and one in "\n", and the text holds a letter outside ASCII, so both
    // the line ends and the UTF-8 encoding are put to the test.
    m_host.text = QStringLiteral("print('merhaba')\r\nx = 'ş'\n");
    const QString own = m_folder->file("cevap.py");
    if (named) {
        // A program that already has a file is saved over it. The old content "eski" has to be
        // gone afterwards.
        m_host.file = own;
        m_folder->write("cevap.py", "eski");
    }
    // "Evet" confirms the sending, "Tamam" closes the box that reports the outcome.
    const auto texts = answering({QStringLiteral("Evet"), QStringLiteral("Tamam")});
    w.sendExamClick();
    QVERIFY(test::portalSettled());
    QCOMPARE(texts->size(), 2);
    QVERIFY2(texts->at(1).contains("Sınavınız başarıyla tamamlanmıştır."),
             qPrintable(texts->at(1)));

    // Without a file of its own the answer is named after the exam and the clock: 2024-03-05
    // 14:07:09 gives "2024-03-05 14-07-09", the colons turned into hyphens and the milliseconds
    // left out.
    const QString expected = named ? own : folder + "/Döngüler Sınavı_2024-03-05 14-07-09.py";
    // The host is told the new path, so the editor now belongs to that file.
    QCOMPARE(m_host.file.value_or(QString()), expected);
    QFile saved(expected);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Read without text translation: the file must hold the "\r\n" exactly as the editor did.
    QCOMPARE(saved.readAll(), m_host.text.toUtf8());

    // One submission, as the portal took it: the machine number, the exam, the answer
    // with its line ends as line feeds, and the exam log, in this order.
    QCOMPARE(finishes().size(), 1);
    const QJsonObject call = finishes().first().toObject();
    QCOMPARE(call["authorization"].toString(), QStringLiteral("Bearer tok-SECRET"));
    QCOMPARE(call["parts"].toArray(),
             (QJsonArray{"mac_address", "finish_exam_id", "file", "logs"}));
    QCOMPARE(test::PortalService::field(call, "mac_address"), portal::macAddress());
    QCOMPARE(test::PortalService::field(call, "finish_exam_id"), QStringLiteral("7"));
    const QJsonArray taken = submissions();
    QCOMPARE(taken.size(), 1);
    const QJsonObject file = taken[0].toObject()["file"].toObject();
    QCOMPARE(file["filename"].toString(), QFileInfo(expected).fileName());
    QCOMPARE(file["content"].toString(), QStringLiteral("print('merhaba')\nx = 'ş'\n"));
    QCOMPARE(taken[0].toObject()["logs"].toObject()["filename"].toString(), logName);
    QCOMPARE(taken[0].toObject()["logs"].toObject()["content"].toString(), QStringLiteral("[\n"));
    const QJsonArray files = call["files"].toArray();
    QCOMPARE(files[0].toObject()["content_type"].toString(), QStringLiteral("text/x-python"));
    QCOMPARE(files[1].toObject()["content_type"].toString(), QStringLiteral("application/json"));

    // After an accepted answer the host refreshes once and is told of exactly one closed window.
    // The exam window is hidden by then but still alive.
    QCOMPARE(m_host.refreshed, 1);
    QVERIFY(m_host.cleared >= 1);
    QCOMPARE(m_host.closed, QList<ExamWindow *>{&w});
    QVERIFY(!w.isVisible());
    QVERIFY(!w.countdownWindow()->isVisible());
    QVERIFY(!w.countdown()->isActive());
}

// A cancelled sending must leave the exam as it was: same time, same buttons, no upload under way.
void TestExamWindow::cancelResumesTheCountdown()
{
    ExamWindow &w = open();
    start(w);
    // 40 minutes are 2400 seconds; one tick makes 2399. A countdown wrongly started afresh after a
    // cancel would show 2400 and be noticed.
    w.timerTimeout();
    // Done twice because a resumed timer that was connected once more each time would build up
    // with every cancel.
    for (int i = 0; i < 2; ++i) {
        answering({QStringLiteral("Hayır")});
        w.sendExamClick();
        QVERIFY(test::portalSettled());
        QVERIFY(w.countdown()->isActive());
        QVERIFY(!w.submission());
        QVERIFY(!button(w, "startExamBtn")->isEnabled());
        QCOMPARE(w.secondsLeft(), 2399);
    }
    // One tick of the resumed timer takes exactly one second off, however often the
    // learner cancelled.
    QVERIFY(QMetaObject::invokeMethod(w.countdown(), "timeout"));
    QCOMPARE(w.secondsLeft(), 2398);
    QVERIFY(finishes().isEmpty());
    QVERIFY(w.isVisible());
}

void TestExamWindow::timeOutSubmitsWithoutAsking_data()
{
    // The switch is put on the submission request alone; an empty one leaves the portal to answer
    // as usual. `taken` is what the portal holds afterwards, which can be 0 even where the window
    // reports success.
    QTest::addColumn<QJsonObject>("finishSwitch"); // how the portal treats the submission
    QTest::addColumn<QStringList>("message");      // parts of the one box shown
    QTest::addColumn<int>("refreshed");
    QTest::addColumn<int>("taken");
    // The box for an unanswered submission says that time is up, that sending failed, and where
    // the answer lies on disk.
    const QStringList lost{"süreniz doldu", "gönderilemedi", "KelvaKutu/Döngüler Sınavı_",
                           "öğretmeninize bildiriniz"};
    QTest::newRow("accepted") << QJsonObject() << QStringList{"başarıyla"} << 1 << 1;
    QTest::newRow("slow but in time")
        << QJsonObject{{"slow", 0.2}} << QStringList{"başarıyla"} << 1 << 1;
    // A refusal names the saved answer too: the teacher may still take it by hand.
    const QStringList refused{"Bir Hata ile karşılaşıldı", "KelvaKutu/Döngüler Sınavı_"};
    QTest::newRow("refused") << QJsonObject{{"refusing", "Süre doldu."}} << refused << 0 << 0;
    // A canned body replaces the portal's own handling, so nothing is stored and `taken` is 0. The
    // row is about reading the reply: the number 1 counts as yes, and the text "true" in the row
    // after next counts as no.
    QTest::newRow("ok as 1, as sign-in takes it")
        << QJsonObject{{"body", R"({"ok": 1})"}} << QStringList{"başarıyla"} << 1 << 0;
    QTest::newRow("ok as text is not true")
        << QJsonObject{{"body", R"({"ok": "true"})"}} << refused << 0 << 0;
    QTest::newRow("failing: a page that is not JSON")
        << QJsonObject{{"failing", true}} << lost << 0 << 0;
    // The body alone would read as a refusal; the status 500 decides, so the message is the one
    // for a failed sending.
    QTest::newRow("server error with a JSON body")
        << QJsonObject{{"status", 500}, {"body", R"({"ok": false})"}} << lost << 0 << 0;
    QTest::newRow("no answer in time") << QJsonObject{{"silent", 3}} << lost << 0 << 0;
}

// When the time is up there is no second chance: whatever the portal answers, the window closes
// after one attempt.
void TestExamWindow::timeOutSubmitsWithoutAsking()
{
    QFETCH(QJsonObject, finishSwitch);
    QFETCH(QStringList, message);
    QFETCH(int, refreshed);
    QFETCH(int, taken);
    if (!finishSwitch.isEmpty())
        m_portal->setup({{"overrides", QJsonObject{{FinishSwitch, finishSwitch}}}});
    ExamWindow &w = open(1);
    start(w);
    // Set after the start and shorter than the 3000 ms of open(), so that it cuts short just the
    // wait for the submission.
    w.setPortalTimeoutMs(1500);
    m_host.text = QStringLiteral("print(1)\n");
    // One minute is 60 ticks. After 59 one second is left; the sixtieth, made below once an answer
    // is queued, ends the exam and sends.
    for (int i = 0; i < 59; ++i)
        w.timerTimeout();
    QCOMPARE(label(w, "timerLabel")->text(), QStringLiteral("00:00:01"));
    const auto texts = answering({QStringLiteral("Tamam")});
    w.timerTimeout();
    QVERIFY(test::portalSettled());
    QCOMPARE(texts->size(), 1); // no confirmation, only the outcome
    for (const QString &part : message)
        QVERIFY2(texts->first().contains(part, Qt::CaseInsensitive), qPrintable(texts->first()));
    QCOMPARE(label(w, "timerLabel")->text(), QStringLiteral("00:00:00"));
    // A failed attempt is not repeated on its own: one request in every row.
    QCOMPARE(finishes().size(), 1);
    QCOMPARE(submissions().size(), taken);
    QCOMPARE(m_host.refreshed, refreshed);
    // Closed even after a refusal or failure, unlike a sending by the button, where the exam stays
    // open for another try.
    QCOMPARE(m_host.closed.size(), 1);
    QVERIFY(!w.isVisible());
    QVERIFY(!w.countdownWindow()->isVisible());
    // The ended exam's countdown is stopped: nothing closes or submits it again.
    QVERIFY(!w.countdown()->isActive());
    // Whatever the portal did, the answer is kept in the box folder.
    QFile saved(m_host.file.value_or(QString()));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("print(1)\n"));
}

void TestExamWindow::failedSubmitKeepsTheExamForARetry_data()
{
    // `failing` is the override for the first submission; the row without a portal needs none,
    // since nothing answers there.
    QTest::addColumn<bool>("unreachable");    // no portal at the address, else a failing one
    QTest::addColumn<QJsonObject>("failing"); // how the portal fails the first submission
    QTest::newRow("the portal fails once") << false << QJsonObject{{"failing", 1}};
    QTest::newRow("no portal at the address") << true << QJsonObject();
    // An error status is a failure whatever its body: the answer was not taken in.
    QTest::newRow("server error with a JSON refusal")
        << false
        << QJsonObject{{"status", 500}, {"body", R"({"ok": false, "description": "Hata"})"}};
}

// Two attempts at the same exam: the first fails, and everything the learner needs for the second
// must still be there.
void TestExamWindow::failedSubmitKeepsTheExamForARetry()
{
    QFETCH(bool, unreachable);
    QFETCH(QJsonObject, failing);
    config::Configuration settings = config::Configuration::fromDisk();
    ExamWindow &w = open();
    start(w);
    if (unreachable) {
        // The portal goes away after the start: a port that had a listener a moment ago.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        // Changed while the exam is running. The next sending must go to the new address, so it is
        // read anew and not remembered from the start.
        settings.updateConfig("ServerAddress", "server_address",
                              QStringLiteral("http://127.0.0.1:%1").arg(port));
    } else {
        m_portal->setup({{"overrides", QJsonObject{{FinishSwitch, failing}}}});
    }
    m_host.text = QStringLiteral("print('cevap')\n");
    // Taken before the attempt to show below that the failed sending cost the learner no time.
    const int before = w.secondsLeft();

    auto texts = answering({QStringLiteral("Evet"), QStringLiteral("Tamam")});
    w.sendExamClick();
    QVERIFY(test::portalSettled());
    QCOMPARE(texts->size(), 2);
    QVERIFY2(texts->at(1).contains("gönderilemedi")
                 && texts->at(1).contains("yeniden gönderebilirsiniz")
                 && texts->at(1).contains("KelvaKutu/Döngüler Sınavı_"),
             qPrintable(texts->at(1)));
    // The exam stays open and counts on; the main window still holds it.
    QVERIFY(w.isVisible());
    QVERIFY(w.countdown()->isActive());
    QVERIFY(w.countdownWindow()->isVisible());
    QVERIFY(!w.submission());
    QVERIFY(button(w, "sendExamBtn")->isEnabled());
    // The host is not told to let go of the exam and hears of no closing, as it would after a
    // finished one.
    QCOMPARE(m_host.cleared, 0);
    QVERIFY(m_host.closed.isEmpty());
    QCOMPARE(w.secondsLeft(), before);
    // Remembered so that the retry can be shown to write the same file instead of adding a second.
    const QString answer = m_host.file.value_or(QString());
    QVERIFY(QFileInfo(answer).isFile()); // saved before anything was sent

    if (unreachable)
        settings.updateConfig("ServerAddress", "server_address", m_portal->address());
    else // the portal is well again
        m_portal->setup({{"overrides", QJsonObject{{FinishSwitch, QJsonObject{{"failing", 0}}}}}});
    // The text changes between the attempts, so the content the portal holds shows which of them
    // it took.
    m_host.text = QStringLiteral("print('son cevap')\n");
    texts = answering({QStringLiteral("Evet"), QStringLiteral("Tamam")});
    w.sendExamClick();
    QVERIFY(test::portalSettled());
    QCOMPARE(texts->size(), 2);
    QVERIFY2(texts->at(1).contains("Sınavınız başarıyla tamamlanmıştır."),
             qPrintable(texts->at(1)));
    // The retry reached the portal, and the portal holds the answer exactly once.
    QCOMPARE(finishes().size(), unreachable ? 1 : 2);
    const QJsonArray taken = submissions();
    QCOMPARE(taken.size(), 1);
    QCOMPARE(taken[0].toObject()["file"].toObject()["content"].toString(),
             QStringLiteral("print('son cevap')\n"));
    QCOMPARE(m_host.file.value_or(QString()), answer); // the same file, written again
    QCOMPARE(m_host.refreshed, 1);
    QVERIFY(!w.isVisible());
}

void TestExamWindow::boxFolderCannotBeMade_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("timeOut");
    QTest::newRow("send button: the exam stays open") << 40 << false;
    QTest::newRow("time-out: told the answer is only in the editor") << 1 << true;
}

void TestExamWindow::boxFolderCannotBeMade()
{
    QFETCH(int, minutes);
    QFETCH(bool, timeOut);
    // A file stands where the box folder's parent should be: nothing may be written
    // anywhere else instead.
    const QString box = files::boxFolderPath();
    // Picks what to put a file in place of. For HOME/Belgeler/KelvaKutu it is Belgeler, as no
    // folder can be made below a file. If the box lay right in HOME its parent could not be
    // blocked, HOME being there already, so the box itself is.
    const QString blocker =
        QFileInfo(box).absolutePath() == m_folder->home() ? box : QFileInfo(box).absolutePath();
    writeFile(blocker, "engel");
    // Taken after the blocking file is written, so that the comparison at the end finds only what
    // the sending added.
    const QStringList homeBefore =
        QDir(m_folder->home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    ExamWindow &w = open(minutes);
    start(w);
    m_host.text = QStringLiteral("print('cevap')\n");
    // A time-out shows the outcome alone; the button is confirmed first, which makes one box more.
    const auto texts = timeOut ? answering({QStringLiteral("Tamam")})
                               : answering({QStringLiteral("Evet"), QStringLiteral("Tamam")});
    if (timeOut) {
        // One second left, so a single tick ends the exam.
        w.setSecondsLeft(1);
        w.timerTimeout();
    } else {
        w.sendExamClick();
        QVERIFY(test::portalSettled());
    }
    // Nothing is sent here, so in the time-out case there is no portal call to wait for and the
    // box itself is waited for.
    QTRY_COMPARE(texts->size(), timeOut ? 1 : 2);
    const QString told = texts->last();
    QVERIFY2(told.contains("KelvaKutu klasörü oluşturulamadı"), qPrintable(told));
    // The advice differs with what is still possible: after a time-out the learner is pointed to
    // the text in the editor, otherwise to sending again.
    QVERIFY2(told.contains(timeOut ? "kod editörünüzde duruyor" : "yeniden gönderebilirsiniz"),
             qPrintable(told));
    // A save that failed must not give the editor a file name, or the program would seem to be
    // stored there.
    QVERIFY(!m_host.file);
    QVERIFY(finishes().isEmpty());
    QCOMPARE(QDir(m_folder->home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), homeBefore);
    QCOMPARE(w.isVisible(), !timeOut);
    QCOMPARE(m_host.cleared, timeOut ? 1 : 0);
}

// Pictures of different heights side by side: each is shown at its own shape, none is
// stretched to the tallest of its row.
void TestExamWindow::picturesKeepTheirShape()
{
    // The two pictures differ in both width and height, so any stretching in a shared row changes
    // at least one of the sizes read below.
    serveExam(QStringLiteral("Resimlere bakınız"),
              QJsonArray{QJsonObject{{"file_name", "a.png"}}, QJsonObject{{"file_name", "b.png"}}},
              QJsonObject{{"a.png", QString::fromLatin1(pngDataUrl(Qt::red, QSize(120, 80)))},
                          {"b.png", QString::fromLatin1(pngDataUrl(Qt::blue, QSize(100, 200)))}});
    ExamWindow &w = open();
    start(w);
    kelva::webview::WebView *view = questionView(w);
    // The size of a picture is known only once it is loaded. The test for null comes first because
    // the element may not exist yet while the page is being built.
    QTRY_VERIFY_WITH_TIMEOUT(pageValue(view, "document.readyState").toString() == "complete"
                                 && pageValue(view, "document.getElementById('img1') !== null "
                                                    "&& document.getElementById('img1').complete")
                                        .toBool(),
                             15000);
    // The measured rectangle includes the borders, so they are taken off again to leave the
    // picture itself. arg() fills in the id at both places marked %1.
    const QString size = QStringLiteral(
        "(function(){var r=document.getElementById('%1').getBoundingClientRect();"
        "var s=getComputedStyle(document.getElementById('%1'));"
        "return (r.width-parseFloat(s.borderLeftWidth)-parseFloat(s.borderRightWidth))+'x'+"
        "(r.height-parseFloat(s.borderTopWidth)-parseFloat(s.borderBottomWidth));})()");
    // Stretched to the height of its neighbour this one would come out as 120x200.
    QCOMPARE(pageValue(view, size.arg("img0")).toString(), QStringLiteral("120x80"));
    QCOMPARE(pageValue(view, size.arg("img1")).toString(), QStringLiteral("100x200"));
}

void TestExamWindow::fullDiskSendsNothingAndKeepsTheExam_data()
{
    QTest::addColumn<bool>("named");
    QTest::newRow("saved program: the earlier answer stays whole") << true;
    QTest::newRow("unsaved program: no cut file in the box folder") << false;
}

// A disk that takes only a few bytes while the answer is saved (a file-size limit, which
// binds root as well): a save that comes up short must never send an empty or cut answer
// as a success.
void TestExamWindow::fullDiskSendsNothingAndKeepsTheExam()
{
    QFETCH(bool, named);
    ExamWindow &w = open();
    start(w);
    const QString own = m_folder->file("cevap.py");
    if (named) {
        m_host.file = own;
        m_folder->write("cevap.py", "print('eski')\n");
    }
    // Far longer than the 8 bytes allowed below, so the save is sure to come up short.
    m_host.text = QStringLiteral("print('merhaba dünya')\nprint('ikinci satır')\n");
    // The disk is full only while the answer is saved: the limit binds the whole process,
    // and the web engine beside it must keep making its shared memory.
    std::unique_ptr<test::FileSizeLimit> full;
    // Runs when the window takes the text from the editor, just before it is saved. The timer of 0
    // ms cannot fire until an event loop runs again, which is after the save is over. `full` is
    // captured by reference and has to outlive both.
    m_host.onTextTaken = [&full] {
        full = std::make_unique<test::FileSizeLimit>(8);
        QTimer::singleShot(0, [&full] { full.reset(); }); // after the save, from the outcome's box
    };
    auto texts = answering({QStringLiteral("Evet"), QStringLiteral("Tamam")});
    w.sendExamClick();
    QVERIFY(test::portalSettled());
    // Removed before the second sending, which must find room.
    m_host.onTextTaken = nullptr;
    // Shows that the limit was lifted; still in force, it would spoil the rest of the test.
    QVERIFY(!full);
    QCOMPARE(texts->size(), 2);
    const QString told = texts->at(1);
    QVERIFY2(told.contains("diskte yer kalmadı") && told.contains("kod editörünüzde duruyor")
                 && told.contains("yeniden gönderebilirsiniz"),
             qPrintable(told));
    QVERIFY(finishes().isEmpty());
    QVERIFY(w.isVisible());
    QVERIFY(w.countdown()->isActive());
    QCOMPARE(m_host.cleared, 0);
    if (named) {
        // The earlier file must come through unharmed, so a save may not empty it before the new
        // content is completely written.
        QCOMPARE(m_host.file.value_or(QString()), own);
        QFile earlier(own);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("print('eski')\n"));
    } else {
        QVERIFY(!m_host.file);
        // Hidden files are listed too, so that a half-written temporary file would be found as
        // well.
        QCOMPARE(QDir(files::boxFolderPath()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // With room on the disk again, the same exam is sent with the whole answer.
    texts = answering({QStringLiteral("Evet"), QStringLiteral("Tamam")});
    w.sendExamClick();
    QVERIFY(test::portalSettled());
    QVERIFY2(texts->at(1).contains("Sınavınız başarıyla tamamlanmıştır."),
             qPrintable(texts->at(1)));
    const QJsonArray taken = submissions();
    QCOMPARE(taken.size(), 1);
    // This text has no "\r\n", so the upload must equal it without any change of line ends.
    QCOMPARE(taken[0].toObject()["file"].toObject()["content"].toString(), m_host.text);
}

// Each trick in the question tries to set the document's title, which makes the title the witness:
// as long as it is empty none of them has run. A valid picture is there as well, to show that the
// page's own click handling survives the cleaning.
void TestExamWindow::questionShownFormattedAndSafely()
{
    // What a careless or hostile question could hold: each of these must do nothing.
    serveExam(QStringLiteral(
                  "<p><b>Topla</b> iki sayıyı</p><script>document.title='betik'</script>"
                  "<img src=\"x\" onerror=\"document.title='onerror'\">"
                  "<img src=\"data:image/png;base64,bozuk\" onerror=\"document.title='onerror'\">"
                  "<a href=\"javascript:document.title='link'\">tıkla</a>"),
              QJsonArray{QJsonObject{{"file_name", "a.png"}}},
              QJsonObject{{"a.png", QString::fromLatin1(pngDataUrl(Qt::blue, QSize(40, 40)))}});
    ExamWindow &w = open();
    start(w);
    kelva::webview::WebView *view = questionView(w);
    // The question holds one bold element but two are expected: the first belongs to the page
    // around it, which is why index 1 is looked at below.
    QTRY_VERIFY_WITH_TIMEOUT(
        pageValue(view, "document.readyState").toString() == "complete"
            && pageValue(view, "document.querySelectorAll('.soru b').length").toInt() == 2,
        15000);
    // Bold is drawn bold.
    QVERIFY(
        pageValue(view,
                  "parseInt(getComputedStyle(document.querySelectorAll('.soru b')[1]).fontWeight)")
            .toInt()
        >= 700);
    pageValue(view, "document.querySelector('.soru a').click(); true");
    QTest::qWait(500); // a pause: the cleaned link leads nowhere
    // An event that must not happen cannot be waited for, hence the fixed pause before the title
    // is read.
    QCOMPARE(pageValue(view, "document.title").toString(), QString());
    // Looks at what is left in the page and not just at what ran: no error handler, no script
    // inside the question, no link with a target.
    QCOMPARE(pageValue(view, "document.querySelectorAll('[onerror], .soru script, a[href]').length")
                 .toInt(),
             0);
    // Beyond the cleaning, the page's policy runs no script it did not bring itself.
    pageValue(
        view,
        "var s = document.createElement('script'); s.textContent = \"document.title='eklenen'\";"
        "document.body.appendChild(s); true");
    QTest::qWait(300); // a pause: the added script does not run
    QCOMPARE(pageValue(view, "document.title").toString(), QString());
    // ...while the page's own image handlers still work.
    pageValue(view, "document.getElementById('img0').click(); true");
    QTRY_COMPARE_WITH_TIMEOUT(w.openImages(), QStringList{"0"}, 10000);
    w.grab().save(KELVA_SCREENSHOT_DIR "/exam-question-formatted.png");
}

// Before the start there is nothing to hand in, so the window closes without asking: no answer is
// queued here, and no request is made.
void TestExamWindow::closeBeforeStartMakesNoCall()
{
    ExamWindow &w = open();
    button(w, "closeBtn")->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(m_host.cleared, 1);
    QCOMPARE(m_host.closed, QList<ExamWindow *>{&w});
    QVERIFY(m_portal->requests().isEmpty());
}

// Closing from outside, as by the window manager, has to ask in the same way as the window's own
// button does.
void TestExamWindow::outsideCloseCancelledKeepsTheWindow()
{
    ExamWindow &w = open();
    start(w);
    answering({QStringLiteral("Hayır")});
    // close() gives false when the window turned the request down.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QVERIFY(m_host.closed.isEmpty());
    QVERIFY(w.countdown()->isActive());

    answering({QStringLiteral("Evet"), QStringLiteral("Tamam")});
    w.close();
    // The window goes away after the portal has answered and not within close(), so its visibility
    // is checked once the calls are done.
    QVERIFY(test::portalSettled());
    QVERIFY(!w.isVisible());
    QCOMPARE(finishes().size(), 1);
    QCOMPARE(m_host.closed.size(), 1);
}

// Two ways to finish meet here: the time-out and the confirmation that was already open. Only one
// submission may come of it.
void TestExamWindow::timeOutDuringOpenConfirmationSubmitsOnce()
{
    ExamWindow &w = open();
    start(w);
    w.setSecondsLeft(1);
    auto texts = std::make_shared<QStringList>();
    // A handler of its own in place of answerInTurn(), because the time has to run out while the
    // box is open and before its button is pressed.
    widgets::testing::onNextModal([&w, texts](QWidget *confirmation) {
        // The last second runs out while the close button's question is still open.
        answerInTurn({QStringLiteral("Tamam")}, texts);
        w.timerTimeout();
        for (QAbstractButton *button : confirmation->findChildren<QAbstractButton *>())
            if (button->text().remove('&') == QStringLiteral("Evet"))
                button->click();
    });
    button(w, "closeBtn")->click();
    QVERIFY(test::portalSettled());
    // The confirmation does not add its text, so the one entry is the outcome: there was no second
    // outcome box.
    QCOMPARE(texts->size(), 1);
    QCOMPARE(finishes().size(), 1);
    QCOMPARE(m_host.refreshed, 1);
    QCOMPARE(m_host.closed.size(), 1);
    QVERIFY(!w.isVisible());
}

// A value written by the page is the picture's key followed by its data URL; the key decides
// whether a viewer is opened or one is already there.
void TestExamWindow::imageViewersOnePerKey()
{
    ExamWindow &w = open();
    // The page's script object, as a click on a picture of the question writes to it.
    exam::Backend *backend = test::namedChild<exam::Backend>(w, "backend");
    QSignalSpy changed(backend, &exam::Backend::valueChanged);
    const QString picture = QString::fromLatin1(pngDataUrl(Qt::red, QSize(100, 50)));
    backend->setValue("0" + picture);
    QCOMPARE(w.openImages(), QStringList{"0"});
    // Turns null by itself when the viewer is deleted, which the check after the closing relies
    // on.
    QPointer<exam::Frame> first = w.imageFrame();
    QVERIFY(first && first->isVisible());
    // The same value again. The signal still has to come, count 2, or a second click on a picture
    // would go unheard; but the viewer already open for key "0" is kept.
    backend->setValue("0" + picture);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(w.openImages(), QStringList{"0"});
    QCOMPARE(w.imageFrame(), first);
    backend->setValue("2" + picture);
    QCOMPARE(w.openImages(), (QStringList{"0", "2"}));

    first->resize(500, 500);
    // The grips are numbered clockwise from the top left and sit 17 pixels in from the far edges:
    // 500 - 17 = 483, and after the next resize 800 - 17 = 783 and 600 - 17 = 583.
    QTRY_COMPARE(first->grips[2]->pos(), QPoint(483, 483));
    QCOMPARE(first->grips[0]->pos(), QPoint(0, 0));
    QCOMPARE(first->grips[1]->pos(), QPoint(483, 0));
    QCOMPARE(first->grips[3]->pos(), QPoint(0, 483));
    first->resize(800, 600);
    QTRY_COMPARE(first->grips[2]->pos(), QPoint(783, 583));
    QVERIFY(first->minimumSize() == QSize(500, 500));

    // The picture fills the label as far as its shape allows, centred: 100 x 50 in
    // 400 x 400 is 400 x 200, with the black ground above and below.
    auto *label = first->findChild<exam::Label *>();
    QVERIFY(label);
    label->setFixedSize(400, 400);
    const QImage shot = label->grab().toImage();
    // The drawn picture reaches from y = 100 to y = 300 over the full width, so both points at y =
    // 200 are red, while the corner and the bottom middle lie outside it.
    QCOMPARE(shot.pixelColor(1, 200), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(shot.width() - 2, 200), QColor(Qt::red));
    QVERIFY(shot.pixelColor(1, 1) != QColor(Qt::red));
    QVERIFY(shot.pixelColor(200, shot.height() - 2) != QColor(Qt::red));

    // Closing takes away key "0" alone. Opened again below, it is put at the end, which gives
    // {"2", "0"}.
    first->m_titleBar->btnClose->click();
    QCOMPARE(w.openImages(), QStringList{"2"});
    QTRY_VERIFY(!first); // a closed viewer is destroyed
    // The key is read even though no picture can be made from the rest.
    backend->setValue("0not base64 at all");
    QCOMPARE(w.openImages(), (QStringList{"2", "0"}));
    QVERIFY(w.imageFrame()
            && w.imageFrame()->isVisible()); // shown all the same, with nothing drawn
}

// Tests the floating box by itself, built directly with 2400 seconds instead of by a start: its
// place, its dragging, its click and its end.
void TestExamWindow::countdownWindow()
{
    ExamWindow &w = open();
    // On the stack with the exam window as parent: it is destroyed when the test returns, before
    // cleanup() deletes that parent.
    exam::TimerWindow countdown(2400, &w);
    QVERIFY(QTest::qWaitForWindowExposed(&countdown));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(countdown.size(), QSize(260, 90));
    // The right upper corner: the screen's width less the box's own 260 pixels.
    QCOMPARE(countdown.pos(), QPoint(screen.width() - 260, 0));
    QVERIFY(countdown.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(countdown.windowFlags() & Qt::FramelessWindowHint);
    exam::TimerWidget *content = countdown.timerWidget;
    QCOMPARE(content->timerLabel->text(), QStringLiteral("00:40:00"));
    // The box does not begin to count by being built; in the start test the same timer is found
    // running.
    QVERIFY(!content->timer->isActive());
    content->timerTimeout();
    QCOMPARE(content->timerLabel->text(), QStringLiteral("00:39:59"));

    auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButton button,
                    Qt::MouseButtons held) {
        QMouseEvent event(type, local, countdown.mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(&countdown, &event);
    };
    countdown.move(300, 300);
    QTRY_COMPARE(countdown.pos(), QPoint(300, 300));
    // Without a press there is no point to drag from, so the move must be ignored, even with the
    // left button held.
    send(QEvent::MouseMove, {50, 50}, Qt::NoButton, Qt::LeftButton); // no press yet
    send(QEvent::MouseButtonPress, {10, 10}, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseMove, {60, 60}, Qt::NoButton, Qt::RightButton);
    QCOMPARE(countdown.pos(), QPoint(300, 300));
    send(QEvent::MouseButtonRelease, {60, 60}, Qt::RightButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {40, 25}, Qt::NoButton, Qt::LeftButton | Qt::RightButton); // both held
    QCOMPARE(countdown.pos(), QPoint(300, 300));
    // With the left button alone the drag goes on from the first press: 40 - 10 = 30 and 25 - 10 =
    // 15, so (300, 300) becomes (330, 315). The move made with both buttons held has left no
    // trace.
    send(QEvent::MouseMove, {40, 25}, Qt::NoButton, Qt::LeftButton);
    QTRY_COMPARE(countdown.pos(), QPoint(330, 315));
    send(QEvent::MouseButtonRelease, {40, 25}, Qt::LeftButton, Qt::NoButton);

    // A left click on the time is a click; another button is not.
    QSignalSpy clicked(content->timerLabel, &exam::TimerLabel::clicked);
    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(content->timerLabel, &right);
    QCOMPARE(clicked.count(), 0);
    QMouseEvent left(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(content->timerLabel, &left);
    QCOMPARE(clicked.count(), 1);

    // The last second, so that one tick reaches zero. The content hides and its timer stops, while
    // the box around it stays.
    content->time_left_int = 1;
    content->timerTimeout();
    QVERIFY(!content->isVisible()); // the time disappears at zero
    QVERIFY(!content->timer->isActive());
    QVERIFY(countdown.isVisible());
}

void TestExamWindow::largePicturesStillShowTheQuestion()
{
    // A photograph-sized picture makes the page larger than the view takes as text.
    QImage noise(1400, 1000, QImage::Format_RGB32);
    // Noise hardly compresses: 1400 x 1000 pixels of 3 bytes are 4.2 million bytes, and the file
    // stays close to that. The fixed seed makes the same picture in every run.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "PNG");
    // Checks the premise: a smaller file would leave the page small enough for the ordinary way,
    // and the test would prove nothing.
    QVERIFY(png.size() > 3 * 1024 * 1024);
    serveExam(
        QStringLiteral("<b>Büyük</b> resme bakınız"),
        QJsonArray{QJsonObject{{"file_name", "foto.png"}}},
        QJsonObject{{"foto.png", QString::fromLatin1("data:image/png;base64," + png.toBase64())}});
    ExamWindow &w = open();
    start(w);
    kelva::webview::WebView *view = questionView(w);
    // naturalWidth is the real width after decoding. While the element is missing or not loaded it
    // reads as 0, so 1400 means that the whole picture has arrived.
    QTRY_VERIFY_WITH_TIMEOUT(pageValue(view, "document.readyState").toString() == "complete"
                                 && pageValue(view,
                                              "document.getElementById('img0') ? "
                                              "document.getElementById('img0').naturalWidth : 0")
                                            .toInt()
                                        == 1400,
                             20000);
    QCOMPARE(pageValue(view, "document.querySelectorAll('.soru b')[1].textContent").toString(),
             QStringLiteral("Büyük"));
    // The script check is made again because a page of this size reaches the view in another way
    // and must have the same policy there.
    pageValue(
        view,
        "var s = document.createElement('script'); s.textContent = \"document.title='eklenen'\";"
        "document.body.appendChild(s); true");
    QTest::qWait(300); // a pause: the added script does not run
    QCOMPARE(pageValue(view, "document.title").toString(), QString());
    pageValue(view, "document.getElementById('img0').click(); true");
    QTRY_COMPARE_WITH_TIMEOUT(w.openImages(), QStringList{"0"}, 10000);
}

int main(int argc, char **argv)
{
    // Has to be set before the application object exists; Qt WebEngine relies on shared OpenGL
    // contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A fixed locale for all tests, whatever the machine uses. The submission test changes it for
    // a while and returns to this value.
    qputenv("LC_ALL", "C");
    // Read when the web engine starts, so it is set beforehand. Chromium does not start its
    // sandbox for root, as which tests in a container often run.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    // The program's own style sheet, so that the pictures show the window as learners see it.
    QFile sheet(QStringLiteral(KELVA_SOURCE_DIR "/data/qssfiles/style.qss"));
    // Without the sheet the tests still run, merely in Qt's plain look.
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    TestExamWindow test;
    // The number of failed tests becomes the exit code, so 0 means that all of them passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_examwindow_display.moc"
