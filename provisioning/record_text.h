// Printer records as text for people and files: the fields in column order, one-line
// summaries and what differs between two records, in the forms the list shows.
#pragma once

#include <string>
#include <vector>

#include "registry/device_info.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

std::string ip_text(const ipv4_bytes& address);
std::string mac_text(const mac_bytes& mac);

// The columns of every listing: id, ip, mac, mask, gateway, dhcp.
extern const std::vector<std::string> record_columns;
// The fields in that order; dhcp as on/off.
std::vector<std::string> record_fields(const device_info& device);
// "id 1001, ip 10.77.0.101, ..." for messages.
std::string record_summary(const device_info& device);
// "ip 10.77.0.100 -> 10.77.0.110, dhcp off -> on"; empty when nothing differs.
std::string differences(const device_info& before, const device_info& after);

// One CSV line without its line break; a cell is quoted when it holds a separator, a quote or
// a line break.
std::string csv_line(const std::vector<std::string>& cells);
// The printers as CSV under a header of record_columns, one line each: a plan that names each
// printer by its MAC address with the values it has, so it changes nothing.
std::string records_csv(const std::vector<device_info>& printers);

// A message naming a printer: `format` has %d for its ID, then %ls for "IP, MAC".
std::wstring printer_message(const wchar_t* format, const device_info& printer);

}  // namespace vornel::provisioning
