// Benchmark: the main dialog with N printers. How long the rows take to appear when N
// discovery answers arrive at once, one paint of the visible rows, a write answer for the last
// row (found by scanning), and emptying the list for a new search. Offscreen; no network.
#include <QApplication>
#include <QTreeWidget>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "support/answers.h"
#include "support/modal.h"
#include "ui/vornel_dlg.h"

namespace {

double milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

device_info numbered(int n) {
    return printer(1000 + n, {10, static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
                              static_cast<std::uint8_t>(n)},
                   static_cast<std::uint8_t>(n));
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
    QApplication application(argc, argv);
    std::vector<bytes> answers;
    for (int n = 0; n < count; ++n) answers.push_back(discovery(numbered(n)));

    CVornelDlg dialog;
    run_modal(dialog, [&] {
        auto* list = control<QTreeWidget>(dialog, 1005);
        auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < count; ++n) deliver(answers[static_cast<std::size_t>(n)], numbered(n).ip);
        const double listed = milliseconds_since(start);
        const int rows = list->topLevelItemCount();

        start = std::chrono::steady_clock::now();
        const QPixmap painted = list->viewport()->grab();
        const double paint = milliseconds_since(start);

        device_info moved = numbered(count - 1);
        moved.ip = {10, 200, 0, 1};
        start = std::chrono::steady_clock::now();
        deliver(datagram(write_command, item_parameters, parameters_length, moved.id, block_of(moved)),
                numbered(count - 1).ip);
        const double update = milliseconds_since(start);

        start = std::chrono::steady_clock::now();
        list->clear();
        device_manager::instance().clear();
        const double cleared = milliseconds_since(start);

        std::printf("%d printers: listed in %.1f ms (%.2f us each), %d rows\n", count, listed, listed * 1000 / count,
                    rows);
        std::printf("one paint of the visible rows: %.2f ms (%dx%d)\n", paint, painted.width(), painted.height());
        std::printf("write answer for the last row: %.2f ms\n", update);
        std::printf("emptying the list and the registry: %.1f ms\n", cleared);
    });
    return 0;
}
