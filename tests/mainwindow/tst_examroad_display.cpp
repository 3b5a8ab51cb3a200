// The whole road of an online exam against the local portal: the list and its badge,
// opening the exam from the list, starting it, answering in the editor, submitting.

#include "editor/codeeditor.h"
#include "exam/examwindow.h"
#include "mainwindow/examlist.h"
#include "portal/portalsession.h"
#include "files/boxfolder.h"
#include "mainwindow/usagelog.h"
#include "portal/portaltest.h"
#include "windowfixture.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QtTest>

using namespace kelva;

namespace {
const QString Learner = QStringLiteral("ogr@okul.tr");

QString moment(qint64 offsetSeconds)
{
    return QDateTime::currentDateTime().addSecs(offsetSeconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QJsonObject portalState(const test::PortalService &portal)
{
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(portal.address() + "/_test/state"))));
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
    const QJsonObject later{{"exam_id", 8},        {"exam_name", "Fonksiyonlar"},
                            {"exam_time", 30},     {"start_date", moment(86400)},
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

    // Open it from the list and start it with one empty editor.
    w.newFile();
    w.examList().onClickExamItem(list.item(0));
    QPointer<exam::ExamWindow> window = w.examList().examWindow();
    QVERIFY(window);
    QCOMPARE(w.examList().openExam().value_or(QString()), QStringLiteral("Döngüler"));
    window->startExamClick();
    QVERIFY(window->isStarted);
    QTRY_VERIFY_WITH_TIMEOUT(window->html.contains("<b>Topla</b> iki sayıyı"), 10000);

    // Answer in the editor; the errors met on the way reach the exam log too.
    w.currentEditor()->setText(QStringLiteral("print(1 + 2)\n"));
    w.usageLog().logfunc(QStringLiteral("Hata"), QString(),
                        nlohmann::ordered_json{{"hata_1", {{"mesaj", "x"}, {"dosya", "a.py"}, {"satir", 1}}}}, true);

    // Submit.
    const int boxesBefore = hand.texts.size();
    window->sendExamClick();
    QTRY_VERIFY(hand.texts.size() >= boxesBefore + 2);
    QVERIFY2(hand.texts.last().contains("Sınavınız başarıyla tamamlanmıştır."), qPrintable(hand.texts.last()));
    QTRY_VERIFY(!window);
    QVERIFY(!w.examList().examWindow());
    QVERIFY(!w.examList().openExam());

    // The portal holds the answer once, with the exam log that carries the error list.
    const QJsonArray taken = portalState(portal)["exams"].toObject()[Learner].toArray()[0].toObject()["submissions"].toArray();
    QCOMPARE(taken.size(), 1);
    QCOMPARE(taken[0].toObject()["file"].toObject()["content"].toString(), QStringLiteral("print(1 + 2)\n"));
    const QJsonArray log = QJsonDocument::fromJson(taken[0].toObject()["logs"].toObject()["content"].toString().toUtf8()).array();
    QVERIFY(!log.isEmpty());
    QCOMPARE(log.last().toObject()["hata listesi"].toObject()["hata_1"].toObject()["dosya"].toString(), QStringLiteral("a.py"));

    // The answer lies in the box folder, made with its parents.
    const QString answer = w.currentEditor()->filename().value_or(QString());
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
