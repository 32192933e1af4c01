// What vornel-cli says besides its output: messages on standard error, the search's conflicts
// and drops, and finding the one printer a name means.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "printer_name.h"
#include "search.h"

constexpr int exit_done = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

// A message in the program's own words (Chinese), as UTF-8, on a line of its own.
void say(const std::wstring& message);
// A printer's refusal in the program's own words, as UTF-8 without carriage returns.
std::string refusal_text(std::uint8_t status, std::int32_t id);
// "vornel-cli: " and the message, on standard error.
void note(const std::string& message);

// The conflicts on standard error (one line each) and the drops with the hint that helps.
void report_search(const search_result& result, const std::vector<conflict>& conflicts);
nlohmann::ordered_json conflicts_json(const std::vector<conflict>& conflicts, const std::vector<device_info>& printers);

// The index of the one printer that answers to `name`. None with a message when no printer
// or several distinct printers answer to it; `status` then says how to end.
std::optional<std::size_t> find_one(const search_result& result, const printer_name& name, const std::string& text,
                                    int& status);
