// Provisioning plans: a CSV text naming printers by MAC address, with the settings each is to have.
//
// The header row names the column mac and any of id, ip, mask, gateway, dhcp (any case, each
// once); then one printer a row. An empty cell keeps the printer's value; dhcp takes on/off,
// true/false, yes/no or 1/0. Cells are separated by commas; a cell in double quotes may hold
// commas and doubled quotes; spaces around a cell are dropped. Blank lines are skipped, and so
// is a comment: a line whose first character other than spaces and tabs is '#'. A UTF-8 byte
// order mark at the start is skipped (spreadsheets write one). Text is in the locale's codeset.
// A plan is refused whole at its first problem, before anything is sent; limits keep a wrong
// input (a binary file, /dev/zero) from being read far.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <variant>
#include <vector>

#include "protocol/wire.h"
#include "provisioning/typed_settings.h"
#include "provisioning/namespace.h"

namespace vornel::provisioning {

inline constexpr std::size_t plan_max_line_bytes = 4096;
inline constexpr std::size_t plan_max_rows = 10000;
inline constexpr std::size_t plan_max_bytes = std::size_t{4} * 1024 * 1024;

struct plan_row {
    int line;  // in the file, from 1
    mac_bytes mac;
    typed_settings settings;
};

// Why a plan was refused. Every text is UTF-8, quoted values already cut short and printable
// (excerpt()); the initializers let a problem name only what it has.
struct plan_problem {
    int line = 0;           // 0: the plan as a whole
    std::string column{};   // empty: the row as a whole; "password" (line 0): the password given for the plan
    std::string value{};    // the offending cell, or an excerpt of it; empty when none is quoted
    std::string message{};  // what is wrong
    std::string allowed{};  // for a setting's value, what it takes (in English); else empty
};

// Reads a plan and checks what can be checked without the printers: the limits, the columns,
// each row's cell count, each cell's form (with the entry checks, and `password` with them as
// in the parameter dialog), two rows for one MAC address, two rows giving one IP address.
std::variant<std::vector<plan_row>, plan_problem> read_plan(std::istream& in, const std::wstring& password);

// The problem as one line for a person: `plan.csv line 3, column ip: "10.0.0.256": MESSAGE
// (allowed: ALLOWED)`, `plan.csv: no header row`. A file named "-" is "standard input".
std::string describe(const plan_problem& p, const std::string& file_name);

}  // namespace vornel::provisioning
