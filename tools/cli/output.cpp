// Tables, CSV, TSV and JSON from the record text forms; messages; output errors.
#include "output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "l10n/translations.h"
#include "protocol/text_forms.h"
#include "provisioning/entry_checks.h"
#include "provisioning/record_text.h"
#include "namespace.h"

namespace vornel::cli {

// Turns records, conflicts and problems into text on standard output or standard error.
// conflicts_json nests the objects that record_json builds and print_json writes an object as one
// line, while print_rows serves the formats made of rows. report_invalid and report_failure pick
// the stream by format and end in finish_output. Printed text can wait in the buffer of stdout
// until that flush, so a write error may show only there.
void note(const std::string& message) { std::fprintf(stderr, "vornel-cli: %s\n", message.c_str()); }

std::string utf8_message(const std::wstring& message) {
    std::string text = wide_to_utf8(message);
    std::erase(text, '\r');
    return text;
}

std::string translated_message(const wchar_t* message) { return utf8_message(wide_message_text(message)); }

// Only a refusal whose earlier record is known is worded anew, from its reason and that printer's
// ID; any other outcome keeps the message it carries.
std::string outcome_message(const row_outcome& o) {
    if (o.status != outcome_status::refused || !o.before) return o.message;
    return utf8_message(status_message(o.refusal, o.before->id, wide_message_text));
}

nlohmann::ordered_json record_json(const device_info& d) {
    return {{"id", d.id},
            {"ip", ip_text(d.ip)},
            {"mask", ip_text(d.mask)},
            {"gateway", ip_text(d.gateway)},
            {"mac", mac_text(d.mac)},
            {"dhcp", d.dhcp != 0}};
}

nlohmann::ordered_json other_devices_json(const std::vector<device_info>& printers) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // frame_mac is dereferenced only after claims_other_mac() holds. With no such printer the
    // result is an empty array, not null.
    for (const device_info& d : printers)
        if (d.claims_other_mac()) list.push_back({{"mac", mac_text(d.mac)}, {"answered_from", mac_text(*d.frame_mac)}});
    return list;
}

// A missing record becomes JSON null, not an empty object.
nlohmann::ordered_json record_json(const std::optional<device_info>& d) {
    return d ? record_json(*d) : nlohmann::ordered_json();
}

nlohmann::ordered_json conflicts_json(const std::vector<conflict>& conflicts,
                                      const std::vector<device_info>& printers) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const conflict& c : conflicts) {
        nlohmann::ordered_json holders = nlohmann::ordered_json::array();
        // A conflict holds indices, not records, so `printers` must be the same list, in the same
        // order, as the one the conflicts were found in.
        for (const std::size_t i : c.printers) holders.push_back(record_json(printers[i]));
        list.push_back({{"field", c.field}, {"value", c.value}, {"printers", holders}});
    }
    return list;
}

void print_rows(output_format format, const std::vector<std::string>& header,
                const std::vector<std::vector<std::string>>& rows) {
    std::vector<const std::vector<std::string>*> all{&header};
    for (const auto& row : rows) all.push_back(&row);
    if (format == output_format::csv) {
        for (const auto* row : all) std::printf("%s\n", csv_line(*row).c_str());
        return;
    }
    if (format == output_format::tsv) {
        for (const auto* row : all) {
            std::string line;
            for (std::size_t i = 0; i < row->size(); ++i) {
                if (i) line += '\t';
                line += (*row)[i];
            }
            std::printf("%s\n", line.c_str());
        }
        return;
    }
    std::vector<std::size_t> widths(header.size(), 0);
    for (const auto* row : all)
        for (std::size_t i = 0; i < row->size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], (*row)[i].size());
    for (const auto* row : all) {
        std::string line;
        for (std::size_t i = 0; i < row->size(); ++i) {
            line += (*row)[i];
            // Pads to the widest cell plus two spaces: in a column 9 bytes wide, "ip" is followed
            // by 9 - 2 + 2 = 9 spaces. The last cell gets none, so padding never ends a line.
            if (i + 1 < row->size()) line.append(widths[i] - (*row)[i].size() + 2, ' ');
        }
        std::printf("%s\n", line.c_str());
    }
}

void print_json(const nlohmann::ordered_json& object) {
    // -1 keeps the object on one line; `replace` puts U+FFFD where bytes are not UTF-8, for which
    // the default handler would throw.
    std::printf("%s\n", object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
}

int report_invalid(output_format format, const invalid_input& p) {
    if (format == output_format::json) {
        const auto or_null = [](const std::string& text) {
            return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(text);
        };
        print_json({{"status", "invalid"},
                    {"message", p.message},
                    {"field", or_null(p.field)},
                    {"value", or_null(p.value)},
                    {"allowed", or_null(p.allowed)},
                    {"line", p.line ? nlohmann::ordered_json(p.line) : nlohmann::ordered_json()}});
    } else {
        std::string text = p.where;
        // Place "--ip" and value "10.0.0" give `--ip: "10.0.0": ` before the message; with
        // neither, the message stands alone. An empty value is still quoted for the four address
        // fields if there is a place, to show that nothing was typed.
        if (!p.value.empty() || !p.where.empty()) {
            if (!p.where.empty()) text.append(": ");
            if (!p.value.empty() || p.field == "gateway" || p.field == "ip" || p.field == "mask" || p.field == "mac")
                text.append("\"").append(p.value).append("\": ");
        }
        text.append(p.message);
        if (!p.allowed.empty()) text.append(" (allowed: ").append(p.allowed).append(")");
        note(text);
    }
    return finish_output(exit_usage);
}

int report_failure(output_format format, const std::string& message) {
    if (format == output_format::json)
        print_json({{"status", "failed"}, {"message", message}});
    else
        note(message);
    return finish_output(exit_failed);
}

int finish_output(int status, const std::string& done) {
    // ferror also catches a write that failed in an earlier printf, which this flush alone need
    // not report.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        note(std::string("cannot write the output: ") + std::strerror(errno) + (done.empty() ? "" : "; " + done));
        // Only success is turned into failure: 0 becomes 1, while a status of 2 stays 2.
        return status == exit_done ? exit_failed : status;
    }
    return status;
}

bool output_closed_at_start(bool stdout_was_closed) {
    if (stdout_was_closed) note("standard output is closed: nothing could report what was done, so nothing is done");
    return stdout_was_closed;
}

}  // namespace vornel::cli
