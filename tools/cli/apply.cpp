// The plan's checks against the printers found, the requests, the answers, the verification
// and the report.
#include "apply.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "answer_watch.h"
#include "provisioning/entry_checks.h"
#include "protocol/secrets.h"
#include "protocol/text_forms.h"
#include "password_input.h"
#include "printer_output.h"
#include "report.h"
#include "search.h"

namespace {

// One printer of the plan, from its row to its outcome.
struct plan_item {
    // Points into the rows of the checked_plan, so that vector must not grow, shrink or go away
    // while the items are in use.
    const plan_row* row;
    std::optional<device_info> before;  // as it answered the search
    param_entry entry;
    std::optional<device_info> planned;
    // Meaningful only once a request was sent. The default 0 is also the number of the first real
    // request, so the item's state must be checked before this is used to look up an outcome.
    std::size_t request = 0;
    std::string status;  // changed, unchanged, refused, not answered, not found, not verified, would change
    std::string message;
};

std::string line_of(const plan_row& row) { return "line " + std::to_string(row.line); }

// "ip 10.77.0.100 -> 10.77.0.110, dhcp off -> on"
std::string differences(const device_info& before, const device_info& after) {
    const auto from = record_fields(before), to = record_fields(after);
    std::string text;
    // One index walks both field lists and record_columns, so all three must keep the same columns
    // in the same order.
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i] == to[i]) continue;
        if (!text.empty()) text.append(", ");
        text.append(record_columns[i]).append(" ").append(from[i]).append(" -> ").append(to[i]);
    }
    return text;
}

int report(const cli_options& options, const std::vector<plan_item>& items, const search_result& search) {
    std::map<std::string, int> counts;
    bool as_planned = true;
    for (const plan_item& item : items) {
        // The map sorts by status text, which fixes the order of the summary. Outcomes changed,
        // refused, changed give "2 changed, 1 refused", and the one refusal is enough to make the
        // exit status 1.
        ++counts[item.status];
        as_planned = as_planned && (item.status == "changed" || item.status == "unchanged" ||
                                    item.status == "would change");
    }
    if (options.format == output_format::json) {
        nlohmann::ordered_json printers = nlohmann::ordered_json::array();
        for (const plan_item& item : items) {
            // A row whose printer was not found has neither record, so "printer" and "result"
            // become JSON null and the keys are still there.
            printers.push_back({{"mac", mac_text(item.row->mac)},
                                {"line", item.row->line},
                                {"status", item.status},
                                {"message", item.message},
                                {"printer", item.before ? record_json(*item.before) : nlohmann::ordered_json()},
                                {"result", item.planned ? record_json(*item.planned) : nlohmann::ordered_json()}});
        }
        const nlohmann::ordered_json out{{"printers", printers},
                                 {"summary", counts},
                                 {"conflicts", conflicts_json(find_conflicts(search.printers), search.printers)},
                                 {"dropped", search.dropped}};
        std::printf("%s\n", out.dump().c_str());
    } else {
        std::vector<std::vector<std::string>> rows;
        for (const plan_item& item : items) rows.push_back({mac_text(item.row->mac), item.status, item.message});
        print_rows(options.format, {"mac", "status", "details"}, rows);
        std::string summary;
        for (const auto& [status, count] : counts) {
            if (!summary.empty()) summary.append(", ");
            summary.append(std::to_string(count)).append(" ").append(status);
        }
        note(summary);
    }
    return as_planned ? 0 : 1;
}

// The IP address a listed printer will have once the plan is carried out.
ipv4_bytes final_ip(const device_info& printer, const std::vector<plan_item>& items) {
    // Matches by the MAC address the printer answered with, not the planned one, because the list
    // being checked comes from the search made before any change.
    for (const plan_item& item : items)
        if (item.planned && item.before && item.before->mac == printer.mac) return item.planned->ip;
    return printer.ip;
}

}  // namespace

bool shows_planned(const device_info& shown, const device_info& planned) {
    // With DHCP on, any nonzero value shown is accepted. Past this line planned.dhcp is 0, so the
    // printer must show DHCP off as well as equal settings.
    if (planned.dhcp) return shown.id == planned.id && shown.mac == planned.mac && shown.dhcp != 0;
    return shown.equals(planned) && shown.dhcp == planned.dhcp;
}

std::optional<checked_plan> read_checked_plan(const cli_options& options) {
    checked_plan plan;
    std::optional<std::string> password = read_password("VORNEL_PASSWORD", "Current password: ");
    // No password at all is treated as an empty one. The narrow text is wiped as soon as the wide
    // form exists, and the wide form stays in the plan because run_apply() puts it into each
    // entry.
    plan.password = ansi_to_wide(password.value_or(""));
    if (password) wipe(*password);
    if (const auto problem = read_plan(options.plan_file, plan.password, plan.rows)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return std::nullopt;
    }
    return plan;
}

int run_apply(const cli_options& options, checked_plan& plan) {
    const search_result search = search_printers(options, options.format != output_format::json);
    report_search(search, find_conflicts(search.printers));
    // This loop and the next finish all the checks before the first request goes out. A bad last
    // row therefore returns exit_usage with no printer touched, even those whose rows had already
    // passed.
    std::vector<plan_item> items;
    for (const plan_row& row : plan.rows) {
        // These texts are the outcome for a row that matches no printer; the later loops skip such
        // an item because its planned record stays empty.
        plan_item item{&row, {}, {}, {}, 0, "not found", "no printer with this MAC address answered"};
        std::size_t holders = 0;
        for (const device_info& d : search.printers)
            if (d.mac == row.mac) {
                item.before = d;
                ++holders;
            }
        if (holders > 1) {  // two distinct printers answer with this MAC address: act on none
            int status = 0;
            find_one(search, printer_name{row.mac}, mac_text(row.mac), status);
            return exit_usage;
        }
        if (item.before) {
            item.entry.password_text = plan.password;
            if (const auto problem = check_settings(row.settings, &*item.before, item.entry)) {
                std::fprintf(stderr, "%s %s, column %s: %s\n", options.plan_file.c_str(), line_of(row).c_str(),
                             field_name(problem->field), wide_to_utf8(problem->message).c_str());
                return exit_usage;
            }
            // The entry filled in by check_settings() is the single source for both the planned
            // record and the request sent later, so what is compared, reported and verified is
            // what is sent.
            item.planned = planned_record(item.entry, *item.before);
            if (gateway_outside_subnet(item.entry))
                note(line_of(row) + ": warning: the gateway " + ip_text(item.planned->gateway) +
                     " is outside the printer's subnet");
        }
        items.push_back(std::move(item));
    }
    // No two printers may end with one IP address (a printer outside the plan included).
    for (const plan_item& item : items) {
        // A printer that keeps its IP address is skipped, so an address shared before the run does
        // not stop a plan that leaves it alone.
        if (!item.planned || item.planned->ip == item.before->ip || options.force) continue;
        for (const device_info& other : search.printers) {
            // Compares final addresses, not present ones. If A moves from .10 to .11 while B moves
            // from .11 to .12, B's final address is .12 and A may go ahead; if B has no row in the
            // plan, it stays at .11 and the plan is refused.
            if (other.mac == item.before->mac || final_ip(other, items) != item.planned->ip) continue;
            note(options.plan_file + " " + line_of(*item.row) + ", column ip: " + ip_text(item.planned->ip) +
                 " is the IP address of another printer (" + record_summary(other) + "); --force gives it anyway");
            return exit_usage;
        }
    }

    answer_watch watch;
    bool sent = false;
    for (plan_item& item : items) {
        if (!item.planned) continue;
        // Applying a plan a second time sends nothing to printers that already match. The message
        // is cleared because it still holds the "not found" text from the start.
        if (!params_changed(item.entry, *item.before)) {
            item.status = "unchanged";
            item.message.clear();
            continue;
        }
        // Set before the outcome is known: a confirmed change keeps this text as its details,
        // while the other outcomes replace it.
        item.message = differences(*item.before, *item.planned);
        if (options.dry_run) {
            item.status = "would change";
            continue;
        }
        // Registered before the request is sent, so that an answer finds its entry. Both addresses
        // are given because the printer may answer from its old address or its new one.
        item.request = watch.expect(answer_watch::request_kind::parameters, item.before->ip, item.planned->ip);
        // Works on a copy, so that item.before keeps the record as found for the refusal text and
        // the report.
        device_info target = *item.before;
        send_param_entry(item.entry, target);
        wipe(target.password);
        sent = true;
    }
    wipe(plan.password);
    // A dry run, or a plan with nothing to change, ends here without waiting. It still returns 1
    // when a row was not found.
    if (!sent) return report(options, items, search);

    // The cast drops any fraction of a millisecond: 2.5 seconds become 2500 ms.
    watch.wait(std::chrono::milliseconds(static_cast<long long>(options.timeout_seconds * 1000)));
    bool verify = false;
    for (plan_item& item : items) {
        // Items without a request are left out here, since their request number of 0 would read
        // another printer's outcome.
        if (!item.planned || item.status == "unchanged") continue;
        const answer_watch::outcome& answer = watch.result(item.request);
        if (!answer.answered) {
            item.status = "not answered";
            item.message = "the printer did not answer in time";
        } else if (answer.status != 0) {
            item.status = "refused";
            item.message = refusal_text(answer.status, item.before->id);
            std::replace(item.message.begin(), item.message.end(), '\n', ' ');  // one row of the report
        } else {
            item.status = "changed";
            // One confirmed change is enough to search again; if every request was refused or went
            // unanswered, there is nothing to verify.
            verify = verify || !options.no_verify;
        }
    }
    if (verify) {
        const search_result again = search_printers(options, options.format != output_format::json);
        report_search(again, {});
        for (plan_item& item : items) {
            if (item.status != "changed") continue;
            // A fixed address outside the local networks is not looked for, and the item stays
            // "changed", which counts as success. With DHCP on, the planned address says nothing
            // about where the printer will be, so the search result decides.
            if (!item.planned->dhcp && !on_local_network(item.planned->ip)) {
                item.message.append("; left this computer's networks, so not verified");
                continue;
            }
            bool shown = false;
            // Looks for the planned MAC address, the one the printer should now answer with. One
            // matching answer is enough, whatever else the search returned.
            for (const device_info& d : again.printers) shown = shown || (d.mac == item.planned->mac && shows_planned(d, *item.planned));
            if (shown) continue;
            // This status is not among those report() accepts, so a confirmed change that does not
            // show up makes the command return 1.
            item.status = "not verified";
            item.message = "confirmed, but the verification search did not show " + record_summary(*item.planned);
        }
    }
    return report(options, items, search);
}
