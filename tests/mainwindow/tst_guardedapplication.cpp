#include "mainwindow/guardedapplication.h"
#include "support/capturedstdout.h"
#include "support/fixturesettings.h"
#include "support/modalanswer.h"
#include "support/testenv.h"

#include <QLabel>
#include <QMessageBox>
#include <QtTest>

#include <stdexcept>

using kelva::mainwindow::GuardedApplication;

namespace {
// An object whose every event handler fails.
class Failing : public QObject
{
public:
    bool event(QEvent *) override { throw std::runtime_error("kırık tutucu"); }
};
} // namespace

// A failure no handler caught is reported each time and told to the learner once.
class TestGuardedApplication : public QObject
{
    Q_OBJECT

private slots:
    void failureIsReportedAndToldOnce()
    {
        Failing failing;
        QStringList shown;
        kelva::widgets::testing::onNextModal([&](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                shown << box->text();
                box->accept();
            }
        });
        {
            kelva::test::CapturedStdout out;
            QEvent event(QEvent::User);
            QVERIFY(!QCoreApplication::sendEvent(&failing, &event));
            QCOMPARE(out.text(), QStringLiteral("error in event handler: kırık tutucu\n"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 10000);
        QVERIFY(shown.first().contains(GuardedApplication::failureNotice().toHtmlEscaped())
                || shown.first().contains(GuardedApplication::failureNotice()));

        // The second failure of the session is only reported.
        kelva::test::CapturedStdout out;
        QEvent again(QEvent::User);
        QVERIFY(!QCoreApplication::sendEvent(&failing, &again));
        QCOMPARE(out.text(), QStringLiteral("error in event handler: kırık tutucu\n"));
        QTest::qWait(300);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(shown.size(), 1);
    }
};

int main(int argc, char **argv)
{
    // The notice box reads its font and style from the program folder of the whole run.
    const kelva::test::ProgramFolder folder;
    const kelva::test::FixtureSettings settings;
    GuardedApplication app(argc, argv, settings);
    TestGuardedApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guardedapplication.moc"
