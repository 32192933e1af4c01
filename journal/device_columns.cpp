// Printer settings into journal columns and back.
#include "journal/device_columns.h"

#include <cstdint>
#include <limits>
#include <string>

#include "journal/database.h"
#include "protocol/text_forms.h"
#include "provisioning/record_text.h"
#include "journal/namespace.h"

namespace vornel::journal {

namespace {

// Each byte becomes one wide character with no decoding, so only ASCII text keeps its meaning; the
// typed-text parsers below take wide strings.
std::wstring widened(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::optional<ipv4_bytes> stored_ip(const std::string& text) {
    // The typed parser leaves the all-ones address unread (inet_addr's failure value), but a
    // printer's mask or gateway may be just that.
    if (text == "255.255.255.255") return ipv4_bytes{255, 255, 255, 255};
    return typed_text_to_ip(widened(text));
}

// SQLite converts on reading: text that is no number would come back as 0, and a 32-bit read would
// cut 4294967297 down to 1. So the column's type is checked first, then the full 64-bit value
// against the range of an id.
std::optional<std::int32_t> stored_id(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) return std::nullopt;
    const std::int64_t id = sqlite3_column_int64(statement, column);
    if (id < std::numeric_limits<std::int32_t>::min() || id > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(id);
}

}  // namespace

// Fills `first` to `first + 5`, in the order read_settings reads them: with `first` 6, the id goes
// to 6 and the DHCP value to 11.
void bind_settings(sqlite3_stmt* query, int first, const device_info& device, bool reported_dhcp) {
    sqlite3_bind_int64(query, first, device.id);
    bind_text(query, first + 1, ip_text(device.ip));
    bind_text(query, first + 2, mac_text(device.mac));
    bind_text(query, first + 3, ip_text(device.mask));
    bind_text(query, first + 4, ip_text(device.gateway));
    // A reported byte of 255 is bound as 255 when `reported_dhcp` is set and as 1 otherwise, since
    // the entry table's CHECK takes only 0 and 1.
    sqlite3_bind_int(query, first + 5, reported_dhcp ? device.dhcp : device.dhcp ? 1 : 0);
}

std::optional<device_info> read_settings(sqlite3_stmt* query, int first, bool reported_dhcp) {
    const auto id = stored_id(query, first);
    const auto ip = stored_ip(column_text(query, first + 1));
    const auto mac = typed_text_to_mac(widened(column_text(query, first + 2)));
    const auto mask = stored_ip(column_text(query, first + 3));
    const auto gateway = stored_ip(column_text(query, first + 4));
    const int dhcp = sqlite3_column_int(query, first + 5);
    // The range follows the form bind_settings wrote, and also makes the later cast to one byte
    // lossless.
    const bool dhcp_fits = reported_dhcp ? dhcp >= 0 && dhcp <= 255 : dhcp == 0 || dhcp == 1;
    // One unreadable value drops the whole printer; the dereferences below rely on this test.
    if (!id || !ip || !mac || !mask || !gateway || !dhcp_fits) return std::nullopt;
    device_info device;
    device.id = *id;
    device.ip = *ip;
    device.mac = *mac;
    device.mask = *mask;
    device.gateway = *gateway;
    device.dhcp = static_cast<std::uint8_t>(dhcp);
    return device;
}

}  // namespace vornel::journal
