// Messages, conflicts and the search's drops.
#include "report.h"

#include <algorithm>
#include <cstdio>

#include "provisioning/entry_checks.h"
#include "protocol/text_forms.h"
#include "printer_output.h"

namespace {

std::string without_carriage_returns(const std::wstring& message) {
    std::string text = wide_to_utf8(message);
    std::erase(text, '\r');
    return text;
}

}  // namespace

void say(const std::wstring& message) { std::fprintf(stderr, "%s\n", without_carriage_returns(message).c_str()); }

std::string refusal_text(std::uint8_t status, std::int32_t id) {
    return without_carriage_returns(status_message(status, id));
}

void note(const std::string& message) { std::fprintf(stderr, "vornel-cli: %s\n", message.c_str()); }

void report_search(const search_result& result, const std::vector<conflict>& conflicts) {
    for (const conflict& c : conflicts) {
        std::string line = "conflict: ";
        line.append(std::to_string(c.printers.size())).append(" printers share ").append(c.field).append(" ");
        line.append(c.value).append(":");
        for (const std::size_t i : c.printers) line.append("\n    ").append(record_summary(result.printers[i]));
        note(line);
    }
    if (result.dropped) {
        std::string line = std::to_string(result.dropped);
        line.append(" answers were dropped by the receive queue; search again, or let the kernel grant more "
                    "(sudo sysctl -w net.core.rmem_max=16777216)");
        note(line);
    }
}

nlohmann::ordered_json conflicts_json(const std::vector<conflict>& conflicts, const std::vector<device_info>& printers) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const conflict& c : conflicts) {
        nlohmann::ordered_json holders = nlohmann::ordered_json::array();
        for (const std::size_t i : c.printers) holders.push_back(record_json(printers[i]));
        list.push_back({{"field", c.field}, {"value", c.value}, {"printers", holders}});
    }
    return list;
}

std::optional<std::size_t> find_one(const search_result& result, const printer_name& name, const std::string& text,
                                    int& status) {
    std::vector<std::size_t> matches;
    for (std::size_t i = 0; i < result.printers.size(); ++i)
        if (name.names(result.printers[i])) matches.push_back(i);
    if (matches.size() == 1) return matches[0];
    std::string line;
    if (matches.empty()) {
        status = exit_failed;
        line.append("no printer ").append(text).append(" answered");
        if (!result.printers.empty() && result.printers.size() <= 10) {
            line.append("; the printers that answered:");
            for (const device_info& d : result.printers) line.append("\n    ").append(record_summary(d));
        }
        note(line);
        return std::nullopt;
    }
    status = exit_usage;
    line.append(std::to_string(matches.size())).append(" printers answer to ").append(text);
    line.append("; name one by its MAC address:");
    for (const std::size_t i : matches) line.append("\n    ").append(record_summary(result.printers[i]));
    note(line);
    return std::nullopt;
}
