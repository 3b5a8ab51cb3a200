/*
 * Tests when a portal session asks for a refresh, and that a session without a token makes no
 * call. The session gets its address and refresh period through functions, so a test can change
 * the period while the countdown runs. countdown() steps the ticks by hand and notes those at
 * which refreshDue() was emitted.
 */
#include "portal/portalcall.h"
#include "portal/portalsession.h"

#include <QSignalSpy>
#include <QtTest>

using kelva::portal::PortalSession;

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void countdown_data();
    void countdown();
    void signedOutAsksNothing();
};

void TestSession::countdown_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QList<int>>("dueAt"); // the ticks after which a refresh is asked for

    QTest::newRow("every third second") << "3"
                                        << "3" << 9 << QList<int>{3, 6, 9};
    // Blanks around the number and single underscores are accepted: " 1_0 " is 10. The next period
    // is 2, so refreshes fall at 10, 12 and 14.
    QTest::newRow("blanks and underscores") << " 1_0 "
                                            << "2" << 14 << QList<int>{10, 12, 14};
    // Read again by the rule of the start; what that rule refuses keeps the last period.
    QTest::newRow("next period unreadable: kept") << "2"
                                                  << "60s" << 6 << QList<int>{2, 4, 6};
    QTest::newRow("next period doubled _: kept") << "2"
                                                 << "1__0" << 6 << QList<int>{2, 4, 6};
    QTest::newRow("next period empty: kept") << "3"
                                             << "" << 9 << QList<int>{3, 6, 9};
    // The first second still counts down; after that a period of 0 ends the countdown, and 500
    // ticks bring nothing more.
    QTest::newRow("next period 0: never again") << "1"
                                                << "0" << 500 << QList<int>{1};
    QTest::newRow("0 at start: never") << "0"
                                       << "0" << 500 << QList<int>{};
    // A start value below 0 isn't replaced by the next one, because the period is read again only
    // when a refresh falls due.
    QTest::newRow("below 0: never") << "-5"
                                    << "1" << 500 << QList<int>{};
}

void TestSession::countdown()
{
    QFETCH(QString, first);
    QFETCH(QString, next);
    QFETCH(int, ticks);
    QFETCH(QList<int>, dueAt);

    QString period = first;
    // The second function captures `period` by reference, so the session sees the change made
    // after startCountdown().
    PortalSession session(
        {[] { return QStringLiteral("http://127.0.0.1:9"); }, [&] { return period; }});
    session.startCountdown();
    period = next;
    QList<int> due;
    // Declared outside the loop because the lambda reads it to note the current tick.
    int tick = 0;
    connect(&session, &PortalSession::refreshDue, this, [&] { due << tick; });
    for (tick = 1; tick <= ticks; ++tick)
        session.timerTimeout();
    QCOMPARE(due, dueAt);
}

void TestSession::signedOutAsksNothing()
{
    PortalSession session(
        {[] { return QStringLiteral("http://127.0.0.1:9"); }, [] { return QStringLiteral("60"); }});
    std::optional<bool> fetched;
    session.fetchExams([&](bool ok) { fetched = ok; });
    // Compared without waiting, so the callback must have run before fetchExams() returned. Having
    // nothing to ask counts as success.
    QCOMPARE(fetched, std::optional<bool>(true));
    QCOMPARE(kelva::portal::callsUnderWay(), 0);
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
