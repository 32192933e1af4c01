// How vornel-cli prints printer records: an aligned table with a header, CSV, TSV, or JSON
// objects of one record shape everywhere ({"id", "ip", "mask", "gateway", "mac", "dhcp"}).
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "cli_options.h"
#include "registry/device_info.h"

std::string ip_text(const ipv4_bytes& address);
std::string mac_text(const mac_bytes& mac);

nlohmann::ordered_json record_json(const device_info& device);

// The fields in the order of the table's columns: id, ip, mac, mask, gateway, dhcp (on/off).
std::vector<std::string> record_fields(const device_info& device);
extern const std::vector<std::string> record_columns;

// Rows under a header row, in the table, CSV or TSV form (not JSON).
void print_rows(output_format format, const std::vector<std::string>& header,
                const std::vector<std::vector<std::string>>& rows);

// One record as a single line: "id 1001, ip 10.77.0.101, ...", for messages.
std::string record_summary(const device_info& device);
