/*
 * Checks the tone file that ships with the program and the player that sounds it. MediaTonePlayer
 * reports the end of each play() through a callback with the path and whether it played, and the
 * tests judge it by those reports. A tone that exists ends later on another thread, while a
 * refused one is reported before play() returns.
 */
#include "core/report.h"
#include "run/toneplayer.h"
#include "support/capturedstdout.h"
#include "support/testenv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <atomic>

using namespace kelva::run;

namespace {
const QString kTone = QStringLiteral(KELVA_DATA_SOURCE "/Data/Sounds/error.mp3");
}

class TestTonePlayer : public QObject
{
    Q_OBJECT
private slots:
    void shippedToneIsAnMp3()
    {
        QFile f(QStringLiteral(KELVA_DATA_SOURCE "/Data/Sounds/error.mp3"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(3);
        const bool id3 = head == "ID3";
        // An MPEG frame opens with eleven set bits: 0xFF, then a byte such as 0xFB, where 0xFB &
        // 0xE0 is 0xE0. The casts matter because a signed char of 0xFF would compare as -1.
        const bool frame =
            head.size() >= 2 && uchar(head[0]) == 0xFF && (uchar(head[1]) & 0xE0) == 0xE0;
        QVERIFY(id3 || frame);
        QVERIFY(f.size() > 1000 && f.size() < 100000);
    }

    // play() hands the tone to its thread and is back before the tone is over; tones of
    // two calls overlap and both end.
    void playsWithoutWaiting()
    {
        QElapsedTimer clock;
        clock.start();
        std::atomic<qint64> lastEnd{-1};
        std::atomic<int> ends{0};
        std::atomic<int> played{0};
        MediaTonePlayer player([&](const QString &, bool ok) {
            played += ok ? 1 : 0;
            lastEnd = clock.nsecsElapsed();
            // Counted last, so that once the wait below sees 2, both the time and the result of
            // the last tone are stored.
            ++ends;
        });
        player.play(kTone);
        player.play(kTone);
        const qint64 returned = clock.nsecsElapsed();
        QTRY_COMPARE_WITH_TIMEOUT(ends.load(), 2, 10000);
        if (played != 2)
            QSKIP("this machine has no sound output the tone can play on");
        QVERIFY2(returned < lastEnd, "play() waited for the tone");
    }

    // A missing file, or a call after the player has stopped, plays nothing and says so.
    void missingFileIsReported()
    {
        QStringList ended;
        MediaTonePlayer player([&](const QString &path, bool ok) {
            ended << path + (ok ? " played" : " not played");
        });
        const kelva::test::ProgramFolder folder(false);
        kelva::test::CapturedStdout out;
        player.play(QStringLiteral("/nonexistent/error.mp3"));
        QCOMPARE(out.text(), QString("error tone /nonexistent/error.mp3: no such file\n"));
        QFile log(kelva::core::failureLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(
            log.readAll().contains("[kelva.run] error tone /nonexistent/error.mp3: no such file"));
        // Read without waiting, so the callback must have run inside play().
        QCOMPARE(ended, QStringList{"/nonexistent/error.mp3 not played"});
        player.stop();
        player.play(kTone);
        QCOMPARE(ended.size(), 2);
        QCOMPARE(ended.last(), kTone + " not played");
    }
};

QTEST_GUILESS_MAIN(TestTonePlayer)
#include "tst_toneplayer.moc"
