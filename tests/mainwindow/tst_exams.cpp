#include "config/settings.h"
#include "exam/examwindow.h"
#include "mainwindow/examlist.h"
#include "portal/portalcall.h"
#include "portal/portalsession.h"
#include "portal/portaltest.h"
#include "portal/userlabel.h"
#include "settings/settingsdialog.h"
#include "support/modalanswer.h"
#include "widgets/cardrow.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace kelva;

namespace {
const QString ExamsPath = QStringLiteral("/api/v1/user/student/exams");

// One refresh of the exam list, waited for.
void refresh(kelva::mainwindow::MainWindow &w)
{
    bool over = false;
    w.examList().setExamImage([&] { over = true; });
    QTRY_VERIFY_WITH_TIMEOUT(over, 10000);
}

QString moment(qint64 offsetSeconds, const QString &separator = QStringLiteral(" "))
{
    return QDateTime::currentDateTime()
        .addSecs(offsetSeconds)
        .toString(QStringLiteral("yyyy-MM-dd'%1'HH:mm:ss").arg(separator));
}

QByteArray examJson(const QString &name, int startOffsetDays, int dueOffsetDays, bool started)
{
    return QStringLiteral(
               R"({"exam_name": "%1", "exam_time": 40, "start_date": "%2", "due_date": "%3", "started_at": %4})")
        .arg(name, moment(startOffsetDays * 86400), moment(dueOffsetDays * 86400),
             started ? QStringLiteral("\"2024-01-01 10:00:00\"") : QStringLiteral("null"))
        .toUtf8();
}

QJsonObject examRecord(const QString &name, const QString &start, const QString &due,
                       const QJsonValue &startedAt = QJsonValue::Null)
{
    return QJsonObject{{"exam_name", name},
                       {"exam_time", 40},
                       {"start_date", start},
                       {"due_date", due},
                       {"started_at", startedAt}};
}

// The rows of an open exam pop-up, then closes it.
QStringList popupRows(kelva::mainwindow::MainWindow &w, QStringList *descriptions = nullptr)
{
    QStringList rows;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!w.examList().popup() || !w.examList().popup()->isVisible())
            return;
        poll.stop();
        for (int i = 0; i < w.examList().popupList()->count(); ++i) {
            auto *row = qobject_cast<kelva::widgets::CardRow *>(
                w.examList().popupList()->itemWidget(w.examList().popupList()->item(i)));
            // The name as the learner can read it: in the row, or in its tooltip where
            // the row is too narrow for it.
            const QString &toolTip = row->lbl_title->toolTip();
            rows << (toolTip.isEmpty() ? row->lbl_title->text() : toolTip) + QLatin1Char('|')
                        + w.examList().popupList()->item(i)->data(Qt::UserRole).toString();
            // The popup's type: [Size] historymenusize + 5 for the name, + 3 below it.
            const int base = w.settings().number(kelva::config::keys::historyMenuFontSize);
            if (row->kind() != kelva::widgets::CardKind::Exam
                || row->lbl_title->font().pointSize() != base + 5
                || row->lbl_description->font().pointSize() != base + 3)
                rows << QStringLiteral("a row of another look");
            if (descriptions)
                *descriptions << row->lbl_description->text();
        }
        w.examList().popup()->close();
    });
    poll.start();
    w.examList().exams();
    // The list is asked for first; a pop-up that opens is read and closed by the poll.
    (void)QTest::qWaitFor([] { return kelva::portal::callsUnderWay() == 0; }, 10000);
    (void)QTest::qWaitFor(
        [&] {
            return !poll.isActive() || !w.examList().popup() || !w.examList().popup()->isVisible();
        },
        2000);
    return rows;
}
} // namespace

class TestExams : public QObject
{
    Q_OBJECT

private slots:
    void refreshCountsOpenExams();
    void openNowTable_data();
    void openNowTable();
    void popupListsOpenExams();
    void choosingAnExam();
    void rowsTakeTheFontsTheFileHoldsNow_data();
    void rowsTakeTheFontsTheFileHoldsNow();
    void examLogSwitchOfTheDialogCountsAtTheNextClick();
};

void TestExams::refreshCountsOpenExams()
{
    test::PortalService portal;
    test::WindowFixture fx;
    fx.set("ServerAddress", "server_address", portal.address());
    auto &w = fx.window();
    QCOMPARE(portal.requests().size(), 0); // signed out: no call at start
    const auto picture = [&w] { return w.examList().icon()->pixmap()->toImage(); };
    const QImage plain = picture();

    // Signed in, but the first refresh fails: the picture and the text stay as they were,
    // no red badge with a "0".
    w.portalSession().setToken(QStringLiteral("abc"));
    portal.setup({{"overrides", QJsonObject{{ExamsPath, QJsonObject{{"failing", true}}}}}});
    refresh(w);
    QCOMPARE(portal.requestsTo(ExamsPath).size(), 1);
    QCOMPARE(portal.requestsTo(ExamsPath)[0].toObject()["authorization"].toString(),
             QStringLiteral("Bearer abc"));
    QCOMPARE(w.examList().badgeText()->text(), QString());
    QCOMPARE(picture(), plain);

    portal.answerWith(ExamsPath, "{\"ok\": true, \"result\": {\"data\": ["
                                     + examJson("açık", -1, 1, false) + ", "
                                     + examJson("başlanmış", -1, 1, true) + ", "
                                     + examJson("gelecek", 1, 2, false) + ", "
                                     + examJson("bitmiş", -3, -1, false) + "]}}");
    refresh(w);
    QCOMPARE(portal.requestsTo(ExamsPath).size(), 2);
    QCOMPARE(w.portalSession().examList().size(), 4);
    QCOMPARE(w.examList().badgeText()->text(), QStringLiteral("1"));
    const QImage badge = picture();
    QVERIFY(badge != plain);
    // The number sits on the picture's own disc, bottom right, and reads: white on the
    // disc's blue, which hides the "#" beneath it.
    QLabel *number = w.examList().badgeText();
    QVERIFY(number->isVisibleTo(w.examList().icon()));
    const QRect disc(29, 29, 23, 23); // where the 55 px picture has its disc
    QVERIFY2(disc.contains(number->geometry().center()),
             qPrintable(QString("%1,%2").arg(number->x()).arg(number->y())));
    const QImage shown = w.examList().icon()->grab().toImage();
    int white = 0, blue = 0;
    for (int y = number->y(); y <= number->geometry().bottom(); ++y)
        for (int x = number->x(); x <= number->geometry().right(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            white += c.lightness() > 230;
            blue +=
                qAbs(c.red() - 42) < 30 && qAbs(c.green() - 139) < 30 && qAbs(c.blue() - 216) < 30;
        }
    QVERIFY2(white > 10 && blue > number->width() * number->height() / 3,
             qPrintable(QString("%1 %2").arg(white).arg(blue)));

    // A failed refresh keeps the last good list, count, picture and text, even when the
    // old list would count differently by now.
    portal.answerWith(ExamsPath, "{\"ok\": true, \"result\": {}}");
    w.portalSession().setExamList(QJsonArray());
    refresh(w);
    QCOMPARE(w.examList().badgeText()->text(), QStringLiteral("1"));
    QCOMPARE(picture(), badge);
}

void TestExams::openNowTable_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<int>("open"); // 1 open, 0 closed, -1 unreadable
    QTest::newRow("open") << examRecord("a", moment(-60), moment(60)) << 1;
    QTest::newRow("T between date and time")
        << examRecord("a", moment(-60, "T"), moment(60, "T")) << 1;
    QTest::newRow("not begun") << examRecord("a", moment(60), moment(120)) << 0;
    QTest::newRow("over") << examRecord("a", moment(-120), moment(-60)) << 0;
    QTest::newRow("started, even as an empty text")
        << examRecord("a", moment(-60), moment(60), "") << 0;
    QTest::newRow("fractional seconds") << examRecord("a", moment(-60) + ".5", moment(60)) << -1;
    QTest::newRow("time zone") << examRecord("a", moment(-60) + "+03:00", moment(60)) << -1;
    QTest::newRow("no such day") << examRecord("a", "2024-02-30 10:00:00", moment(60)) << -1;
    QJsonObject noStart = examRecord("a", moment(-60), moment(60));
    noStart.remove("started_at");
    QTest::newRow("no started_at") << noStart << -1;
    QJsonObject numberDue = examRecord("a", moment(-60), moment(60));
    numberDue.insert("due_date", 5);
    QTest::newRow("date not a text") << numberDue << -1;
}

void TestExams::openNowTable()
{
    QFETCH(QJsonObject, record);
    QFETCH(int, open);
    bool result = false;
    bool threw = false;
    try {
        result = kelva::portal::examOpenNow(record, QDateTime::currentDateTime());
    } catch (const std::exception &) {
        threw = true;
    }
    QCOMPARE(threw, open < 0);
    if (open >= 0)
        QCOMPARE(result, open == 1);
}

void TestExams::popupListsOpenExams()
{
    test::PortalService portal;
    test::WindowFixture fx;
    fx.set("ServerAddress", "server_address", portal.address());
    auto &w = fx.window();
    w.portalSession().setToken(QStringLiteral("abc"));
    const QString name28 = QString(27, QLatin1Char('s')) + QStringLiteral("ı");
    const QString name29 = QString(28, QLatin1Char('s')) + QStringLiteral("ı");
    const QJsonArray exams{examRecord(name28, moment(-60), moment(600)),
                           examRecord("bozuk", moment(-60) + ".5", moment(600)),
                           examRecord(name29, moment(-60), moment(600)),
                           examRecord("bitmiş", moment(-600), moment(-60))};
    portal.answerWith(
        ExamsPath,
        QJsonDocument(QJsonObject{{"ok", true}, {"result", QJsonObject{{"data", exams}}}})
            .toJson(QJsonDocument::Compact));
    // A bad record is left out of the count and the list, and the records after it
    // still count.
    QStringList descriptions;
    const QStringList rows = popupRows(w, &descriptions);
    // Names are shown whole (they were cut after 25 letters once).
    QCOMPARE(rows, (QStringList{name28 + '|' + name28, name29 + '|' + name29}));
    // The three lines of a row, the end date's caption spelt out.
    const QStringList lines = descriptions.value(0).split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.at(0).startsWith(QStringLiteral("Sınav Süresi     :")));
    QVERIFY(lines.at(1).startsWith(QStringLiteral("Başlangıç Tarihi:")));
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("Bitiş Tarihi        :")),
             qPrintable(lines.at(2)));
}

void TestExams::choosingAnExam()
{
    test::WindowFixture fx;
    auto &w = fx.window();
    w.portalSession().setToken(QStringLiteral("abc"));
    w.portalSession().setExamList(QJsonArray{examRecord("Fizik", moment(-60), moment(600)),
                                             examRecord("Kimya", moment(-60), moment(600))});
    QListWidget list;
    w.examList().loadExams(list);
    QCOMPARE(list.count(), 2);

    // Exam logging off: the learner is told where to switch it on, and nothing opens.
    fx.set("ExamLogging", "examLogging", "true");
    QString said;
    kelva::widgets::testing::onNextModal([&](QWidget *box) {
        said = qobject_cast<QMessageBox *>(box)->text();
        box->close();
    });
    w.examList().onClickExamItem(list.item(0));
    QVERIFY(said.contains(QStringLiteral("Sınav verilerini kaydet")));
    QVERIFY(!w.examList().examWindow());

    fx.set("ExamLogging", "examLogging", "True");
    w.examList().onClickExamItem(list.item(0));
    QVERIFY(w.examList().examWindow());
    QCOMPARE(w.examList().examWindow()->lessonName(), QStringLiteral("Fizik"));
    QCOMPARE(w.examList().openExam(), std::optional<QString>(QStringLiteral("Fizik")));
    QPointer<kelva::exam::ExamWindow> first = w.examList().examWindow();

    // The same exam only comes to the front; another one is refused with a message.
    w.examList().onClickExamItem(list.item(0));
    QCOMPARE(w.examList().examWindow(), first);
    said.clear();
    kelva::widgets::testing::onNextModal([&](QWidget *box) {
        said = qobject_cast<QMessageBox *>(box)->text();
        box->close();
    });
    w.examList().onClickExamItem(list.item(1));
    QVERIFY(said.contains(QStringLiteral("farklı bir sınav açamazsınız")));
    QCOMPARE(w.examList().examWindow(), first);

    // Once the window is gone a new one opens.
    first->close();
    QTRY_VERIFY(!w.examList().examWindow());
    QVERIFY(!w.examList().openExam());
    w.examList().onClickExamItem(list.item(1));
    QVERIFY(w.examList().examWindow());
    QCOMPARE(w.examList().examWindow()->lessonName(), QStringLiteral("Kimya"));
    w.examList().examWindow()->close();

    // Signed out while the list was open: no exam window opens without a session.
    QTRY_VERIFY(!w.examList().examWindow());
    w.portalSession().clearToken();
    w.examList().onClickExamItem(list.item(0));
    QVERIFY(!w.examList().examWindow());
    QVERIFY(!w.examList().openExam());
}

void TestExams::rowsTakeTheFontsTheFileHoldsNow_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<int>("titleSize"); // 0: the row is left out
    QTest::addColumn<QString>("family");
    QTest::newRow("size changed") << QByteArray("historymenusize = 10")
                                  << QByteArray("historymenusize = 14") << 19 << "Segoe UI";
    QTest::newRow("size no whole number") << QByteArray("historymenusize = 10")
                                          << QByteArray("historymenusize = on") << 0 << QString();
    QTest::newRow("no interface font")
        << QByteArray("editor_font = ") << QByteArray("unused_font = ") << 15 << "Segoe UI";
}

// A change made in the file while the window is open shows in the next list. A size
// that cannot be read leaves the row out (the key has no default); a missing font
// family takes the key's default.
void TestExams::rowsTakeTheFontsTheFileHoldsNow()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(int, titleSize);
    QFETCH(QString, family);
    test::WindowFixture fx;
    auto &w = fx.window();
    w.portalSession().setExamList(QJsonArray{examRecord("Fizik", moment(-60), moment(600))});
    QListWidget list;
    const auto titleFont = [&] {
        auto *row = qobject_cast<kelva::widgets::CardRow *>(list.itemWidget(list.item(0)));
        return row ? row->lbl_title->font() : QFont();
    };
    w.examList().loadExams(list);
    QCOMPARE(list.count(), 1);
    QCOMPARE(titleFont().pointSize(), 15);

    QByteArray text = fx.folder.read("Config/kelva.ini");
    QVERIFY(text.contains(from));
    fx.folder.write("Config/kelva.ini", text.replace(from, to));
    w.examList().loadExams(list);
    QCOMPARE(list.count(), titleSize ? 1 : 0);
    if (titleSize) {
        QCOMPARE(titleFont().pointSize(), titleSize);
        QCOMPARE(titleFont().family(), QFont(family).family());
    }
}

void TestExams::examLogSwitchOfTheDialogCountsAtTheNextClick()
{
    test::WindowFixture fx;
    auto &w = fx.window();
    w.portalSession().setToken(QStringLiteral("abc"));
    w.portalSession().setExamList(QJsonArray{examRecord("Fizik", moment(-60), moment(600))});
    QListWidget list;
    w.examList().loadExams(list);
    const auto flipExamLog = [&w] {
        kelva::settings::SettingsDialog dialog(&w, nullptr, w.settings());
        dialog.checkExam->click();
    };

    // Whatever box a click brings is read and closed, so that a refusal cannot hang.
    QString said;
    const auto click = [&] {
        said.clear();
        kelva::widgets::testing::onNextModal(
            [&](QWidget *box) {
                said = qobject_cast<QMessageBox *>(box)->text();
                box->close();
            },
            2000);
        w.examList().onClickExamItem(list.item(0));
    };

    flipExamLog(); // off
    click();
    QVERIFY(said.contains(QStringLiteral("Sınav verilerini kaydet")));
    QVERIFY(!w.examList().examWindow());

    flipExamLog(); // on again
    click();
    QCOMPARE(said, QString());
    QVERIFY(w.examList().examWindow());
    w.examList().examWindow()->close();
}

QTEST_MAIN(TestExams)
#include "tst_exams.moc"
