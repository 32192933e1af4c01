// Benchmark: the history dialog over a journal of N changes and a watch's N events. How long the
// dialog takes from opening to showing what the journal's thread read, a switch to the events'
// tab, and a key typed into the printer filter on each tab (every row of both tabs looked at, the
// tables filled again and their columns sized): "1" on the changes' tab, then "1A" on the
// events', which every row keeps (each MAC address has it). Offscreen; no network: the journal is
// a temporary file.
//   history_fill [N]   (20000 by default)
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "journal/sqlite_journal.h"
#include "numbered_printers.h"
#include "process_figures.h"
#include "provisioning/watch_list.h"
#include "ui/change_runner.h"
#include "ui/history_dialog.h"

using namespace vornel::journal;
using namespace vornel::provisioning;
using namespace vornel::ui;

namespace {

// N changes, each a new ID for printer n, and a watch's first search finding the N printers.
bool write_journal(const std::string& path, int count) {
    auto opened = sqlite_journal::open(path, false);
    if (const auto* why = std::get_if<std::string>(&opened)) {
        std::fprintf(stderr, "history_fill: %s\n", why->c_str());
        return false;
    }
    auto& journal = *std::get<std::unique_ptr<sqlite_journal>>(opened);
    std::vector<journal_change> changes;
    std::vector<device_info> site;
    for (int n = 0; n < count; ++n) {
        device_info renumbered = numbered_printer(n);
        renumbered.id += count;
        changes.push_back({journal_kind::parameters, "vornel-cli", numbered_printer(n), renumbered, 0});
        site.push_back(renumbered);
    }
    watch_list watch;
    const wall_time now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return std::holds_alternative<std::vector<std::int64_t>>(journal.record(changes)) &&
           !journal.keep_watch(now, watch.printers(), watch.conflicts(), watch.round(site, now));
}

// A key typed into the filter, and the time until the tables show what it keeps.
double type_into_filter(history_dialog& history, char key) {
    const auto start = std::chrono::steady_clock::now();
    QTest::keyClick(&history.filter(), key);
    QCoreApplication::processEvents();
    return milliseconds_since(start);
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
    QApplication application(argc, argv);
    const QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("journal.sqlite")).toStdString();
    if (!write_journal(path, count)) return 1;
    qputenv("VORNEL_JOURNAL", QByteArray::fromStdString(path));
    change_runner::instance().open();

    const auto start = std::chrono::steady_clock::now();
    history_dialog history(nullptr, nullptr);
    history.show();
    if (!QTest::qWaitFor([&] { return history.undo_button().isEnabled(); }, 60000)) {
        std::fprintf(stderr, "history_fill: the journal's thread did not answer\n");
        return 1;
    }
    QCoreApplication::processEvents();
    const double opened = milliseconds_since(start);
    const double key_on_changes = type_into_filter(history, '1');
    const int changes_kept = history.table().rowCount();
    const auto switched = std::chrono::steady_clock::now();
    history.tabs().setCurrentWidget(&history.events());
    QCoreApplication::processEvents();
    const double to_events = milliseconds_since(switched);
    const double key_on_events = type_into_filter(history, 'A');
    const int events_kept = history.events().rowCount();
    std::printf(
        "%d changes and %d events: opened and shown %.1f ms; a key in the filter %.1f ms on the changes' tab "
        "(%d rows kept), %.1f ms on the events' (%d kept); to the events' tab %.1f ms; resident %ld KiB\n",
        count, count, opened, key_on_changes, changes_kept, key_on_events, events_kept, to_events,
        resident_bytes() / 1024);
    change_runner::instance().close();
    return 0;
}
