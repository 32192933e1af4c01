// How vornel-cli prints printer records: aligned lines or JSON.
#pragma once

#include <string>
#include <vector>

#include "core/device_info.h"

// ID, IP, MAC, mask, gateway, DHCP.
std::string record_line(const device_info& device);
// {"id":..,"ip":"..","mask":"..","gateway":"..","mac":"..","dhcp":0|1}
std::string record_json(const device_info& device);
std::string records_json(const std::vector<const device_info*>& devices);
