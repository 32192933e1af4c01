// vornel-cli: search, set, passwd and apply over the same registry and UDP service as the
// desktop program, without windows. Everything that can be checked without the printers is
// checked before anything is sent.
#include <net/if.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "answer_watch.h"
#include "apply.h"
#include "cli_options.h"
#include "registry/device_manager.h"
#include "provisioning/entry_checks.h"
#include "protocol/secrets.h"
#include "protocol/text_forms.h"
#include "net/network_session.h"
#include "password_input.h"
#include "platform/console_app.h"
#include "platform/process.h"
#include "printer_name.h"
#include "printer_output.h"
#include "report.h"
#include "search.h"

namespace {

long cpu_us() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

// For bench/search-vs-bare, on standard error when VORNEL_BENCH_REPORT is set: how many were
// listed, when the last one was, the CPU time from the search on, the peak RSS, and the drops.
class benchmark_report : public device_manager_event {
public:
    benchmark_report() : enabled(std::getenv("VORNEL_BENCH_REPORT") != nullptr) {
        if (enabled) device_manager::instance().add_listener(this);
    }
    ~benchmark_report() {
        if (enabled) device_manager::instance().remove_listener(this);
    }
    void print(const search_result& result) const {
        if (!enabled) return;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::fprintf(stderr, "listed=%zu last_ms=%.1f cpu_us=%ld rss_kb=%ld drops=%llu\n", result.printers.size(),
                     std::chrono::duration<double, std::milli>(last - start).count(), cpu_us() - cpu_at_start,
                     usage.ru_maxrss, static_cast<unsigned long long>(result.dropped));
    }
    void on_device_found(device_info*) override { last = std::chrono::steady_clock::now(); }
    void on_device_update(device_info*, update_kind, std::uint8_t) override {}

private:
    bool enabled;
    long cpu_at_start = cpu_us();
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now(), last = start;
};

int run_search(const cli_options& options) {
    const benchmark_report benchmark;
    const search_result result = search_printers(options, options.format != output_format::json);
    benchmark.print(result);
    const auto conflicts = find_conflicts(result.printers);
    if (options.format == output_format::json) {
        nlohmann::ordered_json printers = nlohmann::ordered_json::array();
        for (const device_info& d : result.printers) printers.push_back(record_json(d));
        const nlohmann::ordered_json out{{"printers", printers},
                                 {"conflicts", conflicts_json(conflicts, result.printers)},
                                 {"dropped", result.dropped}};
        std::printf("%s\n", out.dump().c_str());
    } else {
        std::vector<std::vector<std::string>> rows;
        for (const device_info& d : result.printers) rows.push_back(record_fields(d));
        print_rows(options.format, record_columns, rows);
    }
    report_search(result, conflicts);
    return exit_done;
}

// The printer named on the command line, or an exit status.
std::optional<printer_name> named_printer(const cli_options& options) {
    auto name = parse_printer_name(options.printer);
    if (!name) note("PRINTER must be an IP address, a MAC address or id:N (id:1001 for the printer with ID 1001), not " + options.printer);
    return name;
}

std::wstring take_password(std::optional<std::string> password) {
    if (!password) return {};
    std::wstring text = ansi_to_wide(*password);
    wipe(*password);
    return text;
}

// Prints the outcome of set or passwd: a JSON object, or the record as a table.
void print_outcome(const cli_options& options, const std::string& status, const std::string& message,
                   const device_info& before, const std::optional<device_info>& after, const search_result& search) {
    if (options.format == output_format::json) {
        nlohmann::ordered_json out{{"status", status},
                           {"message", message},
                           {"printer", record_json(before)},
                           {"conflicts", conflicts_json(find_conflicts(search.printers), search.printers)},
                           {"dropped", search.dropped}};
        out["result"] = after ? record_json(*after) : nlohmann::ordered_json();
        std::printf("%s\n", out.dump().c_str());
        return;
    }
    if (!message.empty()) note(message);
    print_rows(options.format, record_columns, {record_fields(after ? *after : before)});
}

// Says what became of a request that the printer did not confirm, and how to end; nothing
// when it confirmed.
std::optional<int> unconfirmed(const cli_options& options, const answer_watch::outcome& answer,
                               const device_info& device, const search_result& search) {
    if (!answer.answered) {
        print_outcome(options, "not answered", "the printer did not answer in time", device, std::nullopt, search);
        return exit_failed;
    }
    if (answer.status == 0) return std::nullopt;
    print_outcome(options, "refused", refusal_text(answer.status, device.id), device, std::nullopt, search);
    return exit_failed;
}

// After a confirmed change: the printer must answer a new search with the values it took.
// Empty when it does; else what it shows instead.
std::optional<std::string> verification_failure(const cli_options& options, const device_info& planned) {
    const search_result again = search_printers(options, true);
    report_search(again, {});
    for (const device_info& d : again.printers)
        if (d.mac == planned.mac && shows_planned(d, planned)) return std::nullopt;
    for (const device_info& d : again.printers)
        if (d.mac == planned.mac) return "the printer confirmed, but now shows " + record_summary(d);
    return std::string("the printer confirmed, but did not answer the verification search");
}

int run_set(const cli_options& options) {
    const auto name = named_printer(options);
    if (!name) return exit_usage;
    param_entry entry;
    entry.password_text = take_password(read_password("VORNEL_PASSWORD", "Current password: "));
    if (const auto problem = check_settings(options.settings, nullptr, entry)) {
        say(problem->message);
        return exit_usage;  // nothing sent yet
    }
    const search_result search = search_printers(options, options.format != output_format::json);
    report_search(search, find_conflicts(search.printers));
    int status = exit_done;
    const auto index = find_one(search, *name, options.printer, status);
    if (!index) return status;
    device_info device = search.printers[*index];
    if (const auto problem = check_settings(options.settings, &device, entry)) {
        say(problem->message);
        return exit_usage;
    }
    if (gateway_outside_subnet(entry))
        note("warning: the gateway " + wide_to_utf8(entry.gateway_text) + " is outside the printer's subnet");
    const device_info planned = planned_record(entry, device);
    if (!params_changed(entry, device)) {
        print_outcome(options, "unchanged", "nothing to change", device, device, search);
        return exit_done;
    }
    for (std::size_t i = 0; i < search.printers.size() && !options.force; ++i) {
        if (i == *index || search.printers[i].ip != planned.ip || planned.ip == device.ip) continue;
        note(ip_text(planned.ip) + " is the IP address of another printer (" + record_summary(search.printers[i]) +
             "); --force gives it all the same");
        return exit_usage;
    }
    if (options.format != output_format::json) note("writing to " + ip_text(device.ip) + ": " + record_summary(planned));
    answer_watch watch;
    const std::size_t request = watch.expect(answer_watch::request_kind::parameters, device.ip, planned.ip);
    send_param_entry(entry, device);
    wipe(device.password);
    watch.wait(std::chrono::milliseconds(static_cast<long long>(options.timeout_seconds * 1000)));
    if (const auto status = unconfirmed(options, watch.result(request), device, search)) return *status;
    if (options.no_verify) {
        print_outcome(options, "changed", "", device, planned, search);
        return exit_done;
    }
    if (!on_local_network(planned.ip) && !planned.dhcp) {
        print_outcome(options, "changed",
                      "warning: " + ip_text(planned.ip) + " is outside this computer's networks: the printer left "
                      "them and cannot be verified",
                      device, planned, search);
        return exit_done;
    }
    if (const auto failure = verification_failure(options, planned)) {
        print_outcome(options, "not verified", *failure, device, planned, search);
        return exit_failed;
    }
    print_outcome(options, "changed", "", device, planned, search);
    return exit_done;
}

int run_passwd(const cli_options& options) {
    const auto name = named_printer(options);
    if (!name) return exit_usage;
    std::wstring old_text = take_password(read_password("VORNEL_PASSWORD", "Current password: "));
    std::wstring new_text = take_password(read_password("VORNEL_NEW_PASSWORD", "New password: "));
    // The environment and a pipe give the new password once; a person types it twice.
    const bool typed = !std::getenv("VORNEL_NEW_PASSWORD") && isatty(STDIN_FILENO);
    std::wstring confirm_text =
        typed ? take_password(read_password("VORNEL_NEW_PASSWORD", "New password again: ")) : new_text;
    const auto problem = password_entry_error(old_text, new_text, confirm_text);
    wipe(confirm_text);
    const auto finish = [&](int status) {
        wipe(old_text);
        wipe(new_text);
        return status;
    };
    if (problem) {
        say(problem->message);
        return finish(exit_usage);
    }
    const search_result search = search_printers(options, options.format != output_format::json);
    report_search(search, find_conflicts(search.printers));
    int status = exit_done;
    const auto index = find_one(search, *name, options.printer, status);
    if (!index) return finish(status);
    device_info device = search.printers[*index];
    answer_watch watch;
    const std::size_t request = watch.expect(answer_watch::request_kind::password, device.ip, std::nullopt);
    send_password_change(old_text, new_text, device);
    watch.wait(std::chrono::milliseconds(static_cast<long long>(options.timeout_seconds * 1000)));
    if (const auto status = unconfirmed(options, watch.result(request), device, search)) return finish(*status);
    print_outcome(options, "changed", "password changed", device, device, search);
    return finish(exit_done);
}

}  // namespace

int main(int argc, char** argv) {
    open_standard_descriptors();
    std::setlocale(LC_ALL, "");
    cli_options options;
    if (const auto status = parse_cli_options(argc, argv, options)) return *status;
    if (!options.interface_name.empty() && if_nametoindex(options.interface_name.c_str()) == 0) {
        note("no network interface named " + options.interface_name);
        return exit_usage;
    }
    // A plan is read and checked whole before the network is even opened.
    std::optional<checked_plan> plan;
    if (options.command == "apply") {
        plan = read_checked_plan(options);
        if (!plan) return exit_usage;
    }
    CConsoleApp application(argc, argv);
    const network_session network(options.interface_name);
    if (!network.opened()) {
        note("cannot open the UDP socket or read the local interfaces");
        return exit_failed;
    }
    if (options.command == "search") return run_search(options);
    if (options.command == "set") return run_set(options);
    if (options.command == "passwd") return run_passwd(options);
    return run_apply(options, *plan);
}
