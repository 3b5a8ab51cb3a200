#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace kelva::core {

// One network interface as the machine number is chosen from it.
struct NetworkInterface
{
    QString name;
    bool up = false;
    bool loopback = false;
    QByteArray hardwareAddress; // the raw bytes; a node number needs exactly six
};

// The node number of the first interface, in the kernel's order, that is up, is not the
// loopback and has a hardware address (six bytes, not all zero), first byte most
// significant. Nothing when no interface qualifies.
std::optional<quint64> chooseNode(const QList<NetworkInterface> &interfaces);

// The machine's 48-bit network node number, the one number behind both the portal's
// `mac_address` and the logs' machine id. Chosen once per process from the interfaces
// as chooseNode() says; without such an interface a random number with the multicast
// bit set stands in, fixed for the life of the process. Thread-safe.
quint64 machineNode();

// The machine id of the logs: the node number masked to its low 40 bits.
qint64 machineId();

// The portal's `mac_address`: "0x" and the node number in lower-case hexadecimal, no
// leading zeros.
QString macAddressText();

} // namespace kelva::core
