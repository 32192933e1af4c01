// One simulated printer: its 33-byte settings record and its answers to requests,
// written from the protocol's byte tables without the program's own encoder.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vornel::sim {

using datagram = std::vector<std::uint8_t>;

struct printer {
    // Offset 0 password, 8 ID, 12 MAC field, 20 address, 24 mask, 28 gateway (each a
    // little-endian number, so last dotted number first), 32 DHCP flag.
    std::array<std::uint8_t, 33> record{};
    // A status code to answer every write with instead of applying it; 0 for none.
    std::uint8_t refuse = 0;

    std::uint32_t ip() const;    // network byte order
    std::uint32_t mask() const;  // network byte order

    // Whether a datagram sent to `destination` (network byte order) reaches this printer.
    bool hears(std::uint32_t destination) const;
    // The answer to one request, or nothing when the printer stays silent.
    std::optional<datagram> answer(const datagram& request);
};

// Reads "id ip mask gateway mac dhcp password [refuse=CODE]"; empty text on success,
// else what is wrong.
std::string parse_printer(const std::string& line, printer& out);
// The printer as a line that parse_printer reads back (its password up to a zero byte).
std::string printer_line(const printer& p);
// Printer `n` (from 0) of a generated set: ID n+1, consecutive addresses from `first`.
printer generated_printer(std::uint32_t n, std::uint32_t first, std::uint32_t mask, std::uint32_t gateway,
                          const std::string& password);

}  // namespace vornel::sim
