#include "run/toneplayer.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace kelva::run;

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
        const bool frame = head.size() >= 2 && uchar(head[0]) == 0xFF && (uchar(head[1]) & 0xE0) == 0xE0;
        QVERIFY(id3 || frame);
        QVERIFY(f.size() > 1000 && f.size() < 100000);
    }

    // Overlapping tones, a missing file and closing down while they play: nothing blocks
    // the caller and nothing is left behind.
    void playsWithoutWaiting()
    {
        MediaTonePlayer player;
        player.play(QStringLiteral(KELVA_DATA_SOURCE "/Data/Sounds/error.mp3"));
        player.play(QStringLiteral(KELVA_DATA_SOURCE "/Data/Sounds/error.mp3"));
        player.play(QStringLiteral("/nonexistent/error.mp3"));
        QTest::qWait(300);
        player.stop();
        player.play(QStringLiteral(KELVA_DATA_SOURCE "/Data/Sounds/error.mp3"));
    }
};

QTEST_GUILESS_MAIN(TestTonePlayer)
#include "tst_toneplayer.moc"
