// Printer records as text for people and files: the fields in column order, one-line
// summaries and what differs between two records, in the forms the list shows.
#pragma once

#include <string>
#include <vector>

#include "registry/device_info.h"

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
