/*
 * Checks how a node number is chosen from a list of network interfaces, and that the portal and
 * the logs derive their numbers from the same node. The choice is tested on made-up lists, so
 * those rows do not depend on the machine's hardware. The second test uses the real machine: it
 * parses the portal's text back into a number and compares that with the core functions.
 */
#include "core/machineid.h"
#include "portal/portalcall.h"

#include <QtTest>

using namespace kelva;

Q_DECLARE_METATYPE(QList<core::NetworkInterface>)

namespace {
core::NetworkInterface nic(const char *name, bool up, bool loopback, const QByteArray &hardware)
{
    return core::NetworkInterface{QString::fromLatin1(name), up, loopback, hardware};
}

const QByteArray A = QByteArray::fromHex("52bb752a60ca");
const QByteArray B = QByteArray::fromHex("02fc00000001");
} // namespace

class TestMachineId : public QObject
{
    Q_OBJECT

private slots:
    void chooseNode_data();
    void chooseNode();
    void portalAndLogsShareTheNumber();
};

void TestMachineId::chooseNode_data()
{
    QTest::addColumn<QList<core::NetworkInterface>>("interfaces");
    QTest::addColumn<qint64>("node"); // -1: none qualifies

    QTest::newRow("a down interface before the one that is up")
        << QList<core::NetworkInterface>{nic("lo", true, true, QByteArray(6, '\0')),
                                         nic("ifb0", false, false, A), nic("eth0", true, false, B)}
        << qint64(0x02fc00000001);
    QTest::newRow("loopback with an address is passed over")
        << QList<core::NetworkInterface>{nic("lo", true, true, A), nic("eth0", true, false, B)}
        << qint64(0x02fc00000001);
    // The first three are up but have an empty, a 16-byte and an all-zero address, so the choice
    // falls through to the fourth.
    QTest::newRow("all-zero or odd-sized addresses do not count") << QList<core::NetworkInterface>{
        nic("tun0", true, false, QByteArray()), nic("ip6tnl0", true, false, QByteArray(16, 'x')),
        nic("dummy", true, false, QByteArray(6, '\0')),
        nic("wlan0", true, false, A)} << qint64(0x52bb752a60ca);
    // Both qualify and the first wins, although the second address is the smaller number.
    QTest::newRow("first byte most significant, kernel order kept")
        << QList<core::NetworkInterface>{nic("eth0", true, false, A), nic("eth1", true, false, B)}
        << qint64(0x52bb752a60ca);
    QTest::newRow("nothing up") << QList<core::NetworkInterface>{nic("ifb0", false, false, A)}
                                << qint64(-1);
    QTest::newRow("no interfaces") << QList<core::NetworkInterface>{} << qint64(-1);
}

void TestMachineId::chooseNode()
{
    QFETCH(QList<core::NetworkInterface>, interfaces);
    QFETCH(qint64, node);
    const std::optional<quint64> chosen = core::chooseNode(interfaces);
    // An address of six bytes stays below 2^48, so a real node is never negative and -1 is free to
    // mean none.
    QCOMPARE(chosen.has_value(), node >= 0);
    if (chosen)
        QCOMPARE(*chosen, quint64(node));
}

void TestMachineId::portalAndLogsShareTheNumber()
{
    // The portal gets the whole node number, the logs its low 40 bits: one number.
    const QString mac = portal::macAddress();
    QVERIFY(mac.startsWith("0x"));
    // The digits are lower case and not padded: 02fc00000001 has to appear as 0x2fc00000001.
    QVERIFY2(!mac.mid(2).startsWith('0') && mac.mid(2) == mac.mid(2).toLower(), qPrintable(mac));
    bool ok = false;
    const quint64 node = mac.mid(2).toULongLong(&ok, 16);
    QVERIFY(ok);
    QCOMPARE(node, core::machineNode());
    // The mask drops the first address byte: 0x52bb752a60ca would become 0xbb752a60ca.
    QCOMPARE(core::machineId(), qint64(node & 0xFFFFFFFFFFULL));
    QCOMPARE(portal::macAddress(), mac); // fixed for the run
}

QTEST_GUILESS_MAIN(TestMachineId)
#include "tst_machineid.moc"
