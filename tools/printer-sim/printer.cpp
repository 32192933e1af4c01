// The printer's side of the protocol: checksum and password checks, writes into the
// settings record, and the answers.
#include "printer.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace vornel::sim {
namespace {

// Plays one printer in memory: answer() checks a request's size and sum, reads or overwrites the
// record, and builds its reply from that same record. Replies grow in a fixed order, header,
// payload, then finish(), because the sum covers all that follows it. parse_printer and
// generated_printer fill a record, and printer_line turns one back into text. Addresses are
// handled in network byte order and reversed by store_address and load_address where they enter or
// leave the record.
constexpr std::uint8_t cmd_read = 0x03;
constexpr std::uint8_t cmd_write = 0x10;
constexpr std::uint8_t cmd_status = 0x90;
constexpr std::uint8_t status_bad_checksum = 0x80;
constexpr std::uint8_t status_bad_password = 0x81;

// Starts at 2 because bytes 0 and 1 hold the sum itself; only the low 16 bits are kept.
std::uint16_t sum_from_two(const datagram& d) {
    unsigned sum = 0;
    for (std::size_t i = 2; i < d.size(); ++i) sum += d[i];
    return static_cast<std::uint16_t>(sum);
}

// Must come after the last byte is appended. The low byte goes first: a sum of 0x0123 is stored as
// 23 01.
void finish(datagram& d) {
    const std::uint16_t sum = sum_from_two(d);
    d[0] = static_cast<std::uint8_t>(sum & 0xFF);
    d[1] = static_cast<std::uint8_t>(sum >> 8);
}

// An address in network byte order as it lies in the record: last number first.
void store_address(std::uint32_t address, std::uint8_t* at) {
    const auto* a = reinterpret_cast<const std::uint8_t*>(&address);
    for (int i = 0; i < 4; ++i) at[i] = a[3 - i];
}

std::uint32_t load_address(const std::uint8_t* at) {
    std::uint32_t address;
    auto* a = reinterpret_cast<std::uint8_t*>(&address);
    for (int i = 0; i < 4; ++i) a[i] = at[3 - i];
    return address;
}

// Bytes 0 and 1 stay zero until finish() fills them in.
datagram reply_header(const printer& p, std::uint8_t command, std::uint8_t item, std::uint8_t length) {
    datagram d(9, 0);
    std::memcpy(&d[2], &p.record[8], 4);  // the printer's ID as it stands now
    d[6] = command;
    d[7] = item;
    d[8] = length;
    return d;
}

datagram status(const printer& p, std::uint8_t item, std::uint8_t length, std::uint8_t code) {
    datagram d = reply_header(p, cmd_status, item, length);
    d.push_back(code);
    finish(d);
    return d;
}

bool parse_address(const std::string& text, std::uint32_t& out) {
    in_addr a;
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
    out = a.s_addr;
    return true;
}

// Needs all eleven conversions, six hex pairs and five separators. The separators are read but not
// compared, so 02-56 and 02:56 forms both pass. `out` is untouched on failure.
bool parse_mac(const std::string& text, std::uint8_t* out) {
    unsigned b[6];
    char s[5];
    if (text.size() != 17 || std::sscanf(text.c_str(), "%2x%c%2x%c%2x%c%2x%c%2x%c%2x", &b[0], &s[0], &b[1], &s[1],
                                         &b[2], &s[2], &b[3], &s[3], &b[4], &s[4], &b[5]) != 11)
        return false;
    for (int i = 0; i < 6; ++i) out[i] = static_cast<std::uint8_t>(b[i]);
    return true;
}

}  // namespace

std::uint32_t printer::ip() const { return load_address(&record[20]); }
std::uint32_t printer::mask() const { return load_address(&record[24]); }

bool printer::hears(std::uint32_t destination) const {
    return destination == ip() || destination == 0xFFFFFFFFu || destination == (ip() | ~mask());
}

std::optional<datagram> printer::answer(const datagram& request) {
    if (request.size() < 9) return std::nullopt;
    const std::uint8_t command = request[6], item = request[7], length = request[8];
    const bool sum_ok = (request[0] | request[1] << 8) == sum_from_two(request);
    if (command == cmd_read) {
        // The one read that gets an answer is everything after the password, 8 + 25 = 33 bytes. A
        // bad sum here means silence, while a write with a bad sum gets a status reply.
        if (!sum_ok || item != 8 || length != 25) return std::nullopt;
        datagram d = reply_header(*this, cmd_read, 8, 25);
        d.insert(d.end(), record.begin() + 8, record.end());
        finish(d);
        return d;
    }
    if (command != cmd_write) return std::nullopt;
    if (!sum_ok) return status(*this, item, length, status_bad_checksum);
    // Guards the compare and the copy below. The sum is an int and cannot wrap: item 20 with
    // length 13 ends at 33 and fits, length 14 does not. A request is 9 header bytes, 8 password
    // bytes, then the data.
    if (item + length > record.size() || request.size() < 17u + length) return std::nullopt;
    // All 8 bytes count, so a shorter password must be padded with zeros as in the record. A write
    // that changes the password still has to carry the old one.
    if (std::memcmp(&request[9], &record[0], 8) != 0) return status(*this, item, length, status_bad_password);
    if (refuse) return status(*this, item, length, refuse);
    std::memcpy(&record[item], &request[17], length);
    // Built after the copy, so a write that covers the ID is answered under the new ID.
    datagram d = reply_header(*this, cmd_write, item, length);
    if (item == 20) {  // this answer carries its addresses first number first
        for (int at = 20; at < 32; at += 4) {
            const std::uint32_t a = load_address(&record[at]);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&a);
            d.insert(d.end(), bytes, bytes + 4);
        }
        d.push_back(record[32]);
    } else {
        d.insert(d.end(), record.begin() + item, record.begin() + item + length);
    }
    finish(d);
    return d;
}

// Fills `out` as it goes, so an error can leave it partly changed. It expects a fresh printer: a
// short password is copied without padding and relies on the zeros already there.
std::string parse_printer(const std::string& line, printer& out) {
    std::istringstream in(line);
    long long id;
    std::string ip, mask, gateway, mac, password, extra;
    int dhcp;
    if (!(in >> id >> ip >> mask >> gateway >> mac >> dhcp >> password))
        return "expected: id ip mask gateway mac dhcp password";
    std::uint32_t a[3];
    if (!parse_address(ip, a[0]) || !parse_address(mask, a[1]) || !parse_address(gateway, a[2])) return "bad address";
    if (!parse_mac(mac, &out.record[12])) return "bad MAC address";
    if (password.size() > 8) return "password longer than 8 bytes";
    std::memcpy(&out.record[0], password.data(), password.size());
    // Keeps the low 32 bits, so -1 and 4294967295 give the same ID; printer_line writes it as -1.
    const auto id32 = static_cast<std::uint32_t>(id);
    std::memcpy(&out.record[8], &id32, 4);  // the simulator runs little-endian, as the wire is
    for (int i = 0; i < 3; ++i) store_address(a[i], &out.record[20 + 4 * i]);
    out.record[32] = static_cast<std::uint8_t>(dhcp);
    if (in >> extra) {
        char* end = nullptr;
        // Base 0 takes both 0x81 and 129. Without the prefix `end` stays null, which the next line
        // reports as an unknown field.
        const unsigned long code = extra.rfind("refuse=", 0) == 0 ? std::strtoul(extra.c_str() + 7, &end, 0) : 0;
        if (!end || *end || code == 0 || code > 0xFF) return "unknown field " + extra;
        out.refuse = static_cast<std::uint8_t>(code);
    }
    return {};
}

std::string printer_line(const printer& p) {
    std::int32_t id;
    std::memcpy(&id, &p.record[8], 4);
    std::string line = std::to_string(id);
    for (int at = 20; at < 32; at += 4) {
        const std::uint32_t address = load_address(&p.record[at]);
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &address, text, sizeof text);
        line.append(" ").append(text);
    }
    char mac[18];
    std::snprintf(mac, sizeof mac, "%02X-%02X-%02X-%02X-%02X-%02X", p.record[12], p.record[13], p.record[14],
                  p.record[15], p.record[16], p.record[17]);
    line.append(" ").append(mac).append(" ").append(std::to_string(p.record[32])).append(" ");
    // A password of 8 bytes has no terminator in the record, hence the bounded length.
    line.append(reinterpret_cast<const char*>(&p.record[0]), strnlen(reinterpret_cast<const char*>(&p.record[0]), 8));
    if (p.refuse) {
        char code[16];
        std::snprintf(code, sizeof code, " refuse=0x%02X", p.refuse);
        line.append(code);
    }
    return line;
}

printer generated_printer(std::uint32_t n, std::uint32_t first, std::uint32_t mask, std::uint32_t gateway,
                          const std::string& password) {
    printer p;
    // A longer password is cut to 8 bytes here, where parse_printer rejects it.
    std::memcpy(&p.record[0], password.data(), std::min<std::size_t>(password.size(), 8));
    const std::uint32_t id = n + 1;
    std::memcpy(&p.record[8], &id, 4);
    // The low 24 bits of n make the address distinct: n = 258 gives 02-56-4E-00-01-02.
    const std::uint8_t mac[6] = {0x02,
                                 0x56,
                                 0x4E,
                                 static_cast<std::uint8_t>(n >> 16),
                                 static_cast<std::uint8_t>(n >> 8),
                                 static_cast<std::uint8_t>(n)};
    std::memcpy(&p.record[12], mac, 6);
    store_address(htonl(ntohl(first) + n), &p.record[20]);
    store_address(mask, &p.record[24]);
    store_address(gateway, &p.record[28]);
    return p;
}

}  // namespace vornel::sim
