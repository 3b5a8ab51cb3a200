/*
 * Derives a stable number for this computer from the hardware address of a network interface, read
 * from the kernel over a throwaway socket. When no interface yields one, a random node takes its
 * place. Either way the choice is made once per process and then reused.
 */
#include "run/machineid.h"

#include <QRandomGenerator>

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

namespace kelva::run {

namespace {

std::optional<quint64> hardwareNode()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return std::nullopt;
    // Room for 64 interface entries; the kernel writes back into ifc_len how many bytes it filled.
    std::vector<char> buffer(64 * sizeof(ifreq));
    ifconf conf{};
    conf.ifc_len = static_cast<int>(buffer.size());
    conf.ifc_buf = buffer.data();
    std::optional<quint64> node;
    if (::ioctl(fd, SIOCGIFCONF, &conf) == 0) {
        const int count = conf.ifc_len / static_cast<int>(sizeof(ifreq));
        for (int i = 0; i < count && !node; ++i) {
            ifreq req{};
            // The hardware address query finds its interface by name and writes the answer into
            // the same structure, so each round starts from a zeroed one.
            std::memcpy(req.ifr_name, conf.ifc_req[i].ifr_name, IFNAMSIZ);
            if (::ioctl(fd, SIOCGIFHWADDR, &req) != 0)
                continue;
            quint64 value = 0;
            for (int b = 0; b < 6; ++b)
                value = (value << 8) | static_cast<unsigned char>(req.ifr_hwaddr.sa_data[b]);
            // An all-zero address, as the loopback interface reports, doesn't count, and the
            // search goes on.
            if (value != 0)
                node = value;
        }
    }
    ::close(fd);
    return node;
}

} // namespace

qint64 machineId()
{
    static std::once_flag once;
    static quint64 node = 0;
    std::call_once(once, [] {
        if (const auto hw = hardwareNode())
            node = *hw;
        else
            node = (QRandomGenerator::system()->generate64() & 0xFFFFFFFFFFFFULL) | (1ULL << 40);
    });
    // The mask drops the first of the six address bytes: 02:42:ac:11:00:02 gives 0x42ac110002. The
    // result is therefore never negative.
    return static_cast<qint64>(node & 0xFFFFFFFFFFULL);
}

} // namespace kelva::run
