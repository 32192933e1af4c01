// Benchmark: the printer list with N records. How long the rows take to show when N records
// are appended at once (insertions and the view's layout), what they add to the resident
// memory, one paint of the visible rows, a changed record's repaint, sorting the rows by IP
// address and filtering them (each with the view's layout), emptying the list, and listing N
// records again that answer in shuffled order, a burst at a time, into a list sorted by IP.
// Offscreen; no network, no registry: the records are made beforehand.
//   list_fill [N]   (20000 by default)
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <random>

#include <unistd.h>

#include <chrono>
#include <clocale>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "controls/printer_list_view.h"
#include "numbered_printers.h"
#include "process_figures.h"
#include "provisioning/conflicts.h"
#include "registry/device_info.h"

using namespace vornel::controls;
using namespace vornel::provisioning;
using namespace vornel::registry;

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
    QApplication application(argc, argv);
    std::vector<device_info> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) records.push_back(numbered_printer(n));

    // As the main dialog sets it up, at the size it has there.
    printer_list_view list;
    list.insert_centered_column(0, L"打印机ID", 100);
    list.insert_centered_column(1, L"IP地址", 150);
    list.insert_centered_column(2, L"MAC地址", 200);
    list.set_row_height(20);
    list.resize(625, 335);
    list.show();
    QApplication::processEvents();
    int insertions = 0;
    QObject::connect(&list.model(), &QAbstractItemModel::rowsInserted, [&] { ++insertions; });

    const long resident_before = resident_bytes();
    auto start = std::chrono::steady_clock::now();
    for (const device_info& record : records) list.model().append(&record);
    while (list.model().rowCount() < count) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();  // the view's layout of the new rows
    const double listed = milliseconds_since(start);
    const long resident_added = resident_bytes() - resident_before;
    const int listing_insertions = insertions;

    start = std::chrono::steady_clock::now();
    const QPixmap painted = list.viewport()->grab();
    const double paint = milliseconds_since(start);

    records.back().ip = {10, 200, 0, 1};
    start = std::chrono::steady_clock::now();
    list.model().updated(&records.back());
    QApplication::processEvents();
    const double update = milliseconds_since(start);

    // Each step with the view's layout of its outcome, as a click or a key press has it.
    const auto timed = [](const auto& step) {
        const auto begin = std::chrono::steady_clock::now();
        step();
        QApplication::processEvents();
        return milliseconds_since(begin);
    };
    const double sorted = timed([&] { list.sort_by(1); });
    const double reversed = timed([&] { list.sort_by(1); });
    // What an installer types to find a subnet; every cell of every row is looked at.
    const double filtered = timed([&] { list.model().set_filter(QStringLiteral("10.0.1")); });
    const int kept = list.model().rowCount();
    const double unfiltered = timed([&] { list.model().set_filter(QString()); });
    // The list marks printers that share a value once rows stop arriving, in one pass over all.
    std::ptrdiff_t sharing = 0;
    const double marked = timed([&] {
        std::vector<conflict_keys> keys;
        keys.reserve(records.size());
        for (const device_info& record : records) keys.push_back(conflict_keys_of(record));
        const std::vector<std::uint8_t> shared = shared_fields(keys);
        sharing = std::count_if(shared.begin(), shared.end(), [](std::uint8_t fields) { return fields != 0; });
    });
    const double cleared = timed([&] { list.model().clear(); });

    // Answers in shuffled order into the sorted list, each 1000 shown before the next come: a
    // batch for each, every one merged into all the rows before it. The time is the processor's,
    // not the waits for the flush interval between batches.
    std::vector<const device_info*> shuffled;
    for (const device_info& record : records) shuffled.push_back(&record);
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    int batches = 0;
    QObject::connect(&list.model(), &QAbstractItemModel::layoutChanged, [&] { ++batches; });
    const std::clock_t cpu_start = std::clock();
    for (std::size_t n = 0; n < shuffled.size(); ++n) {
        list.model().append(shuffled[n]);
        if (n % 1000 == 999 || n + 1 == shuffled.size())
            while (list.model().rowCount() <= static_cast<int>(n))
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QApplication::processEvents();
    const double listed_sorted = 1000.0 * static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;

    std::printf("%d printers: listed in %.1f ms (%.2f us each), %d rows in %d insertions\n", count, listed,
                listed * 1000 / count, count, listing_insertions);
    std::printf("resident memory: %.1f MiB more (%.0f bytes each)\n", static_cast<double>(resident_added) / (1 << 20),
                static_cast<double>(resident_added) / count);
    std::printf("one paint of the visible rows: %.2f ms (%dx%d)\n", paint, painted.width(), painted.height());
    std::printf("a changed record's row repainted: %.2f ms\n", update);
    std::printf("sorting the rows by IP address: %.1f ms, the other way round: %.1f ms\n", sorted, reversed);
    std::printf("filtering the rows: %.1f ms (%d kept), showing them all again: %.1f ms\n", filtered, kept, unfiltered);
    std::printf("marking the printers that share a value: %.1f ms (%td share one)\n", marked, sharing);
    std::printf("emptying the list: %.1f ms\n", cleared);
    std::printf(
        "%d printers answering in shuffled order, sorted by IP as they come, 1000 a batch: %.1f ms of "
        "processor time (%.2f us each), %d batches merged\n",
        count, listed_sorted, listed_sorted * 1000 / count, batches);
    return 0;
}
