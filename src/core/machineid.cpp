/*
 * Derives one number from the network hardware and gives it out in two forms. systemInterfaces
 * lists the link-layer entries, chooseNode picks from them, and machineNode keeps the result that
 * machineId and macAddressText both read.
 */
#include "core/machineid.h"

#include <QRandomGenerator>

#ifdef Q_OS_LINUX
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

#include <mutex>

namespace kelva::core {

namespace {

// The interfaces with their link-layer addresses, in the kernel's order.
QList<NetworkInterface> systemInterfaces()
{
    QList<NetworkInterface> found;
#ifdef Q_OS_LINUX
    ifaddrs *list = nullptr;
    // An empty list is no error to the caller: machineNode then takes a random number.
    if (::getifaddrs(&list) != 0)
        return found;
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        // getifaddrs gives an entry per address, and ifa_addr may be null; only AF_PACKET entries
        // hold the hardware address.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET)
            continue;
        const auto *link = reinterpret_cast<const sockaddr_ll *>(entry->ifa_addr);
        NetworkInterface nic;
        nic.name = QString::fromLocal8Bit(entry->ifa_name);
        nic.up = (entry->ifa_flags & IFF_UP) != 0;
        nic.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // sll_halen can exceed the eight bytes of sll_addr, so the length is capped.
        nic.hardwareAddress = QByteArray(reinterpret_cast<const char *>(link->sll_addr),
                                         qMin<int>(link->sll_halen, sizeof link->sll_addr));
        found.append(nic);
    }
    ::freeifaddrs(list);
#endif
    return found;
}

} // namespace

std::optional<quint64> chooseNode(const QList<NetworkInterface> &interfaces)
{
    for (const NetworkInterface &nic : interfaces) {
        if (!nic.up || nic.loopback || nic.hardwareAddress.size() != 6)
            continue;
        quint64 value = 0;
        // Without the unsigned cast, a byte from 0x80 up could sign-extend over the bytes already
        // gathered.
        for (const char byte : nic.hardwareAddress)
            value = (value << 8) | static_cast<unsigned char>(byte);
        if (value != 0)
            return value;
    }
    return std::nullopt;
}

quint64 machineNode()
{
    static std::once_flag once;
    static quint64 node = 0;
    // Threads arriving during the first call wait here, so none reads node before it is set.
    std::call_once(once, [] {
        if (const auto chosen = chooseNode(systemInterfaces()))
            node = *chosen;
        else
            node = (QRandomGenerator::system()->generate64() & 0xFFFFFFFFFFFFULL) | (1ULL << 40);
    });
    return node;
}

qint64 machineId()
{
    // Drops the first address byte: 0x0A1B2C3D4E5F becomes 0x1B2C3D4E5F.
    return static_cast<qint64>(machineNode() & 0xFFFFFFFFFFULL);
}

QString macAddressText()
{
    return QStringLiteral("0x") + QString::number(machineNode(), 16);
}

} // namespace kelva::core
