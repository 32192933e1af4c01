// Fuzzes what the program does with a datagram from the network: recognising it and
// handing it to the registry. Half the inputs get a correct checksum, so that the fuzzer
// reaches the answers' bodies and not only the checksum test.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/device_manager.h"
#include "core/wire.h"
#include "net/net_service.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > net_service::receive_size + 1) return 0;
    const std::uint8_t control = data[0];
    std::vector<std::uint8_t> datagram(data + 1, data + size);
    const auto length = static_cast<std::int32_t>(datagram.size());
    if ((control & 1) && length >= 2) {
        const std::uint16_t sum = checksum(datagram.data(), length);
        datagram[0] = static_cast<std::uint8_t>(sum);
        datagram[1] = static_cast<std::uint8_t>(sum >> 8);
    }
    recognize_answer(datagram.data(), length);
    // A few senders, so that write answers find the printers that discovery answers listed.
    const std::uint8_t sender[4] = {10, 0, 0, static_cast<std::uint8_t>(control >> 1 & 3)};
    device_manager& registry = device_manager::instance();
    registry.on_receive(datagram.data(), length, sender, printer_port);
    if (registry.records().size() > 256) registry.clear();
    return 0;
}
