// `vornel-cli search`: every printer that answers, listed once each.
#include <memory>

#include "commands.h"
#include "engine_driver.h"
#include "interruption.h"
#include "provisioning/record_text.h"
#include "report.h"
#include "namespace.h"

namespace vornel::cli {

namespace {

// Runs one search to its end and reports it twice over: the printers go to standard output as one
// JSON object or as rows, while conflicts and drops go to report_search. The network session must
// be usable before signals are caught and the engine driver starts. A signal during the search
// ends the process through end_by_signal, before any list is printed.
int run_search(const search_options& options) {
    const network_session network(options.interface_name);
    if (const auto status = network_unusable(network, options)) return *status;
    catch_interruptions();
    engine_driver driver(options.format() != output_format::json);
    search_session search(options.plan(), std::chrono::steady_clock::now());
    if (!driver.run(search)) end_by_signal(caught_signal());
    const auto& printers = search.printers();
    // Printers on a network that went away could not answer: the list is not the whole of it.
    std::optional<std::string> lost;
    // A lost network discards nothing: the printers found so far are still printed, but the JSON
    // status becomes "failed" and the exit status exit_failed.
    if (const auto interface = network.interface_lost()) {
        lost = "the network went away during the search: " + *interface;
        note(*lost);
    }
    if (options.format() == output_format::json) {
        // Made an array explicitly, since a default JSON value is null: a search that finds
        // nothing prints [] here.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const device_info& d : printers) list.push_back(record_json(d));
        nlohmann::ordered_json out{{"status", lost ? "failed" : "done"}};
        if (lost) out["message"] = *lost;
        out["printers"] = list;
        out["conflicts"] = conflicts_json(find_conflicts(printers), printers);
        out["dropped"] = driver.drops();
        // Where frames are seen: printers whose answer came from another device (clones, impostors).
        if (auto others = other_devices_json(printers); !others.empty()) out["answered_from_other_devices"] = others;
        print_json(out);
    } else {
        std::vector<std::vector<std::string>> rows;
        rows.reserve(printers.size());
        for (const device_info& d : printers) rows.push_back(record_fields(d));
        print_rows(options.format(), record_columns, rows);
    }
    report_search(printers, driver.drops());
    return finish_output(lost ? exit_failed : exit_done,
                         "the search found " + std::to_string(printers.size()) + " printers; nothing was changed");
}

}  // namespace

command add_search_command(CLI::App& app) {
    auto options = std::make_shared<search_options>();
    CLI::App* search = app.add_subcommand("search", "list every printer that answers");
    add_search_options(*search, *options);
    // The options are shared because CLI11 fills them while parsing, after this function has
    // returned; the copy in the lambda keeps them alive until the command runs.
    return {search, [options] { return run_search(*options); }};
}

}  // namespace vornel::cli
