// What vornel-cli writes: records as a table, CSV, TSV or JSON on standard output, messages on
// standard error, and whether the output reached its reader.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "provisioning/conflicts.h"
#include "provisioning/outcome.h"
#include "registry/device_info.h"
#include "namespace.h"

namespace vornel::cli {

enum class output_format { table, json, csv, tsv };

constexpr int exit_done = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

// "vornel-cli: " and the message, on standard error.
void note(const std::string& message);
// A message in the program's own words (Chinese), as UTF-8 without carriage returns.
std::string utf8_message(const std::wstring& message);
// A text of provisioning/messages.h in the user's language (English under an English locale),
// as UTF-8 without carriage returns.
std::string translated_message(const wchar_t* message);
// What became of a printer in the user's language: a refusal in the window's words.
std::string outcome_message(const row_outcome& outcome);

// {"id", "ip", "mask", "gateway", "mac", "dhcp"}: the one record shape of every JSON output.
nlohmann::ordered_json record_json(const device_info& device);
nlohmann::ordered_json record_json(const std::optional<device_info>& device);
// Printers whose answer came from another device than the MAC address they give, with that device.
nlohmann::ordered_json other_devices_json(const std::vector<device_info>& printers);
nlohmann::ordered_json conflicts_json(const std::vector<conflict>& conflicts, const std::vector<device_info>& printers);

// Rows under a header row, in the table, CSV or TSV form (not JSON).
void print_rows(output_format format, const std::vector<std::string>& header,
                const std::vector<std::vector<std::string>>& rows);
void print_json(const nlohmann::ordered_json& object);

// Input that cannot be acted on, said once: in JSON as {"status": "invalid", ...} on standard
// output, else on standard error as "WHERE: "VALUE": MESSAGE (allowed: ...)".
struct invalid_input {
    std::string where;  // "--ip", "plan.csv line 3, column ip", or empty
    std::string field;  // id, ip, mask, gateway, mac, dhcp, password, new_password, plan; may be empty
    std::string value;  // what was typed, as an excerpt; never a password
    std::string message;
    std::string allowed;  // what the field takes, when the message does not say
    int line = 0;
};
int report_invalid(output_format format, const invalid_input& problem);
// Something outside the input that stops the command before it sends anything (no network,
// no journal): {"status": "failed", "message"} in JSON, else on standard error; exit_failed.
int report_failure(output_format format, const std::string& message);

// Flushes standard output: exit_failed with a message when the output could not be written
// (a full disk, a closed pipe), else `status`. `done` says in that message what the command
// did, since its output cannot say it ("the change was sent to 1 printer: changed").
int finish_output(int status, const std::string& done = {});
// Refuses to start when standard output was closed: nothing could report what was done.
bool output_closed_at_start(bool stdout_was_closed);

}  // namespace vornel::cli
