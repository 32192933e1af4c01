// A provisioning plan for `vornel-cli apply`: a CSV file whose header row names the column
// mac and any of id, ip, mask, gateway, dhcp; one printer a row, named by its MAC address;
// an empty cell keeps the printer's value.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "protocol/wire.h"
#include "typed_settings.h"

struct plan_row {
    int line;  // in the file, from 1
    mac_bytes mac;
    typed_settings settings;
};

// Reads the plan and checks what can be checked without the printers: the columns, each
// cell's form (with the entry checks; `password` takes part like in the dialog), two rows for
// one MAC address, two rows giving one IP address. The first problem, as "FILE line L,
// column C: what", or nothing.
std::optional<std::string> read_plan(const std::string& file, const std::wstring& password, std::vector<plan_row>& rows);
