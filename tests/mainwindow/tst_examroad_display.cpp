// The whole road of an online exam against the local portal: the list and its badge,
// opening the exam from the list, starting it, answering in the editor, submitting.

#include "editor/codeeditor.h"
#include "exam/examwindow.h"
#include "exam/timerwindow.h"
#include "files/boxfolder.h"
#include "mainwindow/examlist.h"
#include "mainwindow/tabwidget.h"
#include "mainwindow/usagelog.h"
#include "portal/portalsession.h"
#include "portal/portaltest.h"
#include "portal/userlabel.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScreen>
#include <QtTest>

using namespace kelva;

namespace {
const QString Learner = QStringLiteral("ogr@okul.tr");

QString moment(qint64 offsetSeconds)
{
    return QDateTime::currentDateTime()
        .addSecs(offsetSeconds)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The buttons of a window that the learner can see, and its clickable labels.
QStringList coveredBy(QWidget *window, const QRect &box)
{
    QStringList covered;
    const auto consider = [&](QWidget *w, const QString &name) {
        if (!w->isVisible() || w->window() != window)
            return;
        const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
        // Only what lies on the screen counts; a window's part beyond it is none of the box's.
        if (global.intersects(box) && global.intersects(window->screen()->geometry()))
            covered << name;
    };
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        consider(b, b->objectName() + ":" + b->toolTip() + b->text());
    for (portal::UserLabel *l : window->findChildren<portal::UserLabel *>())
        consider(l, l->toolTip());
    return covered;
}

QJsonObject portalState(const test::PortalService &portal)
{
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(
        network.get(QNetworkRequest(QUrl(portal.address() + "/_test/state"))));
    QEventLoop wait;
    QObject::connect(reply.get(), &QNetworkReply::finished, &wait, &QEventLoop::quit);
    QTimer::singleShot(5000, &wait, &QEventLoop::quit);
    wait.exec();
    return QJsonDocument::fromJson(reply->readAll()).object();
}
} // namespace

class TestExamRoad : public QObject
{
    Q_OBJECT

private slots:
    void listOpenAnswerSubmit();
};

void TestExamRoad::listOpenAnswerSubmit()
{
    test::PortalService portal;
    const QJsonObject exam{{"exam_id", 7},
                           {"exam_name", "Döngüler"},
                           {"exam_time", 40},
                           {"start_date", moment(-3600)},
                           {"due_date", moment(3600)},
                           {"question", QJsonObject{{"id", 11},
                                                    {"question", "<p><b>Topla</b> iki sayıyı</p>"},
                                                    {"medias", QJsonArray{}}}}};
    const QJsonObject later{{"exam_id", 8},
                            {"exam_name", "Fonksiyonlar"},
                            {"exam_time", 30},
                            {"start_date", moment(86400)},
                            {"due_date", moment(2 * 86400)}};
    portal.setup({{"tokens", QJsonObject{{"tok", Learner}}},
                  {"users", QJsonObject{{Learner, QJsonObject{{"password", "x"}}}}},
                  {"exams", QJsonObject{{Learner, QJsonArray{exam, later}}}}});

    // A HOME with neither Documents nor Belgeler.
    test::WindowFixture fx;
    QVERIFY(!QFileInfo::exists(fx.folder.home() + "/Documents"));
    QVERIFY(!QFileInfo::exists(fx.folder.home() + "/Belgeler"));
    fx.set("ServerAddress", "server_address", portal.address());
    fx.set("ExamLogging", "examLogging", "True");
    fx.set("ExamLogging", "ExamLog_folder", "Log");
    fx.set("Logging", "logging", "True");
    auto &w = fx.window();
    test::ModalHand hand;

    // The list: one exam open now, shown on the badge and in the list.
    w.portalSession().setToken(QStringLiteral("tok"));
    w.examList().setExamImage();
    QTRY_COMPARE(w.portalSession().examList().size(), 2);
    QCOMPARE(w.examList().badgeText()->text(), QStringLiteral("1"));
    QListWidget list;
    w.examList().loadExams(list);
    QCOMPARE(list.count(), 1);

    // Open it from the list and start it with one empty editor, both windows as large as
    // a school laptop's screen.
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1366, 768));
    // (No window manager maximises them on the test's X screen: each is given the
    // screen's area as a maximised one would be.)
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    w.showMaximized();
    w.setGeometry(screen);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.command("newAction")->trigger();
    w.examList().onClickExamItem(list.item(0));
    QPointer<exam::ExamWindow> window = w.examList().examWindow();
    QVERIFY(window);
    window->showMaximized();
    window->setGeometry(screen);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(w.examList().openExam().value_or(QString()), QStringLiteral("Döngüler"));
    window->startExamClick();
    QVERIFY(window->logStarted());

    // The countdown box covers no button of either window. Pictures are kept for a look.
    QTRY_VERIFY(window->countdownWindow() && window->countdownWindow()->isVisible());
    QTest::qWait(200);
    const QRect box = window->countdownWindow()->frameGeometry();
    QVERIFY(QGuiApplication::primaryScreen()->geometry().contains(box));
    QVERIFY2(coveredBy(&w, box).isEmpty(), qPrintable(coveredBy(&w, box).join(", ")));
    QVERIFY2(coveredBy(window, box).isEmpty(), qPrintable(coveredBy(window, box).join(", ")));
    QVERIFY(QDir(KELVA_SCREENSHOT_DIR).mkpath("."));
    window->raise();
    window->countdownWindow()->raise();
    QTest::qWait(300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(KELVA_SCREENSHOT_DIR
                                                         "/exam-1366-exam-window.png");
    w.raise();
    w.activateWindow();
    window->countdownWindow()->raise();
    QTest::qWait(300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(KELVA_SCREENSHOT_DIR
                                                         "/exam-1366-main-window.png");
    QTRY_VERIFY_WITH_TIMEOUT(window->questionHtml().contains("<b>Topla</b> iki sayıyı"), 10000);

    // Answer in the editor; the errors met on the way reach the exam log too.
    test::currentEditor(w)->setText(QStringLiteral("print(1 + 2)\n"));
    w.usageLog().logfunc(
        QStringLiteral("Hata"), QString(),
        nlohmann::ordered_json{{"hata_1", {{"mesaj", "x"}, {"dosya", "a.py"}, {"satir", 1}}}},
        true);

    // The answer's one tab cannot be closed while the exam runs, neither by itself nor
    // with the window: the learner is told, and the answer stays where the send finds it.
    test::notebook(w)->closeTab(test::notebook(w)->currentIndex());
    QTRY_VERIFY(hand.texts.size() >= 1);
    QVERIFY2(hand.texts.last().contains("kod editörü kapatılamaz"), qPrintable(hand.texts.last()));
    QCOMPARE(test::notebook(w)->count(), 1);
    QVERIFY(!w.close());
    QCOMPARE(test::notebook(w)->count(), 1);
    QCOMPARE(test::currentEditor(w)->text(), QStringLiteral("print(1 + 2)\n"));

    // Submit.
    const int boxesBefore = hand.texts.size();
    window->sendExamClick();
    QTRY_VERIFY(hand.texts.size() >= boxesBefore + 2);
    QVERIFY2(hand.texts.last().contains("Sınavınız başarıyla tamamlanmıştır."),
             qPrintable(hand.texts.last()));
    QTRY_VERIFY(!window);
    QVERIFY(!w.examList().examWindow());
    QVERIFY(!w.examList().openExam());

    // The portal holds the answer once, with the exam log that carries the error list.
    const QJsonArray taken = portalState(portal)["exams"]
                                 .toObject()[Learner]
                                 .toArray()[0]
                                 .toObject()["submissions"]
                                 .toArray();
    QCOMPARE(taken.size(), 1);
    QCOMPARE(taken[0].toObject()["file"].toObject()["content"].toString(),
             QStringLiteral("print(1 + 2)\n"));
    const QJsonArray log =
        QJsonDocument::fromJson(
            taken[0].toObject()["logs"].toObject()["content"].toString().toUtf8())
            .array();
    QVERIFY(!log.isEmpty());
    QCOMPARE(
        log.last().toObject()["hata listesi"].toObject()["hata_1"].toObject()["dosya"].toString(),
        QStringLiteral("a.py"));

    // The answer lies in the box folder, made with its parents.
    const QString answer = test::currentEditor(w)->filename().value_or(QString());
    QCOMPARE(QFileInfo(answer).absolutePath(), files::boxFolderPath());
    QVERIFY(answer.startsWith(fx.folder.home() + "/"));
    QVERIFY(QFileInfo(answer).isFile());

    // The refreshed badge: the exam has been started, so none is open any more.
    QCOMPARE(w.examList().badgeText()->text(), QStringLiteral("0"));
}

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    TestExamRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_examroad_display.moc"
