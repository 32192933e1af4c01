// `vornel-cli watch`: searches every interval and says what changed among the printers, which
// appeared, changed, went and came back, and which conflicts began and ended. The list and every
// event are kept in the journal, so a watch started again (or --once from a timer) goes on from
// where the last one stopped.
#include <QSaveFile>

#include <chrono>
#include <cstdio>
#include <memory>

#include "commands.h"
#include "engine_driver.h"
#include "interruption.h"
#include "journal_access.h"
#include "net/event_loop.h"
#include "provisioning/watch_list.h"
#include "provisioning/watch_metrics.h"
#include "report.h"
#include "watch_output.h"
#include "namespace.h"

namespace vornel::cli {

namespace {

struct watch_options {
    search_options search;
    double interval_seconds = 60.0;
    unsigned gone_after = 3;
    bool once = false;
    std::string metrics_file;  // empty: none
};

// Replaces the file whole (written beside it, then renamed), so a collector never reads half of
// it; false, after saying why, when it cannot. Readable by all whatever the umask: the collector
// reads it as a user of its own, and the service's umask keeps the journal to its group.
bool write_metrics(const std::string& path, const std::string& text) {
    QSaveFile file(QString::fromLocal8Bit(path.c_str()));
    if (file.open(QIODevice::WriteOnly) &&
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                            QFileDevice::ReadOther) &&
        file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) && file.commit())
        return true;
    note("cannot write the metrics to " + path + ": " + file.errorString().toStdString());
    return false;
}

// Waits out the interval on the event loop, answers still arriving being dropped; false once a
// signal came.
bool wait_between_searches(std::chrono::milliseconds interval) {
    const auto until = std::chrono::steady_clock::now() + interval;
    while (!caught_signal()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return true;
        run_event_loop(std::min(left, std::chrono::milliseconds(200)));
    }
    return false;
}

int run_watch(const watch_options& options) {
    const output_format format = options.search.format();
    const network_session network(options.search.interface_name);
    if (const auto status = network_unusable(network, options.search)) return *status;
    std::optional<int> status;
    const std::unique_ptr<sqlite_journal> journal = open_journal_for_changes(format, status);
    if (status) return *status;
    catch_interruptions();
    const stored_watch kept = journal ? journal->watch() : stored_watch{};
    watch_list watch(options.gone_after, kept.printers, kept.conflicts);
    engine_driver driver(false);
    const auto interval = std::chrono::milliseconds(static_cast<long long>(options.interval_seconds * 1000));
    bool metrics_written = true;
    do {
        const auto began = std::chrono::steady_clock::now();
        search_plan plan = options.search.plan();
        plan.expected = watch.printers().size();
        search_session search(plan, began);
        // A search cut short by a signal is no round: nothing of it is kept.
        if (!driver.run(search)) break;
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        const wall_time ended = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        const std::vector<watch_event> events = watch.round(search.printers(), ended);
        if (journal) {
            if (const auto why = journal->keep_watch(ended, watch.printers(), watch.conflicts(), events))
                return report_failure(format, *why);
        }
        for (const watch_event& e : events) print_event(format, e);
        std::fflush(stdout);
        if (!options.metrics_file.empty())
            metrics_written = write_metrics(
                options.metrics_file,
                watch_metrics(watch, search.printers().size(), took, journal ? journal->outcomes() : outcome_counts{}));
    } while (!options.once && wait_between_searches(interval));
    if (const int signal = caught_signal()) end_by_signal(signal);
    return finish_output(metrics_written ? exit_done : exit_failed);
}

}  // namespace

command add_watch_command(CLI::App& app) {
    auto options = std::make_shared<watch_options>();
    CLI::App* watch = app.add_subcommand("watch",
                                         "search every interval and say which printers appeared, changed, went "
                                         "and came back, and which conflicts began and ended");
    add_search_options(*watch, options->search);
    watch->add_option("--interval", options->interval_seconds, "seconds from the end of one search to the next")
        ->check(CLI::Range(1.0, 86400.0))
        ->capture_default_str();
    watch->add_option("--gone-after", options->gone_after, "searches in a row a printer may miss before it is gone")
        ->check(CLI::Range(1u, 1000u))
        ->capture_default_str();
    watch->add_flag("--once", options->once, "one search against the list kept in the journal, then exit");
    watch->add_option("--metrics", options->metrics_file,
                      "after each search, replace FILE with the watch's metrics in Prometheus's text format (for "
                      "node exporter's textfile collector)");
    return {watch, [options] { return run_watch(*options); }};
}

}  // namespace vornel::cli
