#pragma once

#include <QtGlobal>

namespace kelva::run {

// The machine id of the logs: the network node number (the first interface with an
// address and a hardware address, in the kernel's order) masked to its low 40 bits.
// Without such an interface a random node number with the multicast bit set stands in,
// fixed for the life of the process.
qint64 machineId();

} // namespace kelva::run
