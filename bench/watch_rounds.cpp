// Benchmark: the watch over a site of N printers for R searches, with C printers changing and V
// vanishing (then coming back) in each: the events of each search counted against what changed,
// and the time of the engine's round and of keeping it in a journal, per search and per
// printer, with the resident memory at the end. No network: the searches' printers are made
// beforehand, as the engine would be fed them.
//   watch_rounds [N [R [C [V]]]]   (20000 10 200 100 by default)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "numbered_printers.h"
#include "process_figures.h"
#include "journal/sqlite_journal.h"
#include "provisioning/watch_list.h"

using namespace vornel::journal;
using namespace vornel::provisioning;
using namespace vornel::registry;

int main(int argc, char** argv) {
    const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 10;
    const std::size_t changing = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 200;
    const std::size_t vanishing = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 100;
    if (count < changing + vanishing || rounds < 2) {
        std::fprintf(stderr, "usage: watch_rounds [N [R [C [V]]]] with N >= C + V and R >= 2\n");
        return 2;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("watch-rounds-" + std::to_string(getpid()));
    auto opened = sqlite_journal::open((folder / "journal.sqlite").string(), false);
    if (const auto* why = std::get_if<std::string>(&opened)) {
        std::fprintf(stderr, "watch_rounds: %s\n", why->c_str());
        return 1;
    }
    sqlite_journal& journal = *std::get<std::unique_ptr<sqlite_journal>>(opened);
    std::vector<device_info> site;
    for (std::size_t n = 0; n < count; ++n) site.push_back(numbered_printer(static_cast<int>(n)));
    watch_list watch(1);  // gone at the first search missed, back at the next that finds it
    double round_ms = 0, keep_ms = 0;
    std::size_t wrong = 0;
    for (int r = 0; r < rounds; ++r) {
        // Each search after the first: C printers take a new ID, and V others do not answer,
        // those that did not answer in the search before answering again.
        std::vector<device_info> found;
        found.reserve(count);
        const std::size_t first_vanishing = (r % 2) * vanishing + changing;
        for (std::size_t n = 0; n < count; ++n) {
            if (r > 0 && n < changing) site[n].id += static_cast<std::int32_t>(count);
            if (r > 0 && n >= first_vanishing && n < first_vanishing + vanishing) continue;
            found.push_back(site[n]);
        }
        const auto t0 = std::chrono::steady_clock::now();
        const wall_time searched{std::chrono::minutes(r)};
        const std::vector<watch_event> events = watch.round(found, searched);
        const double one_round = milliseconds_since(t0);
        const auto t1 = std::chrono::steady_clock::now();
        if (const auto why = journal.keep_watch(searched, watch.printers(), watch.conflicts(), events)) {
            std::fprintf(stderr, "watch_rounds: %s\n", why->c_str());
            return 1;
        }
        const double one_keep = milliseconds_since(t1);
        std::size_t kinds[6] = {};
        for (const watch_event& e : events) ++kinds[static_cast<int>(e.kind)];
        // Expected: all appear first; then C changed, V gone, and from the third search V back.
        const std::size_t want_appeared = r == 0 ? count : 0, want_changed = r == 0 ? 0 : changing;
        const std::size_t want_gone = r == 0 ? 0 : vanishing, want_back = r < 2 ? 0 : vanishing;
        const bool right = kinds[0] == want_appeared && kinds[1] == want_changed && kinds[2] == want_gone &&
                           kinds[3] == want_back && kinds[4] == 0 && kinds[5] == 0;
        wrong += right ? 0 : 1;
        std::printf(
            "round %2d: %zu listed, events appeared %zu changed %zu gone %zu back %zu%s; round %.1f ms, "
            "kept %.1f ms\n",
            r + 1, found.size(), kinds[0], kinds[1], kinds[2], kinds[3], right ? "" : " (NOT AS MADE)", one_round,
            one_keep);
        if (r > 0) {
            round_ms += one_round;
            keep_ms += one_keep;
        }
    }
    const double later = rounds - 1;
    std::printf(
        "%zu printers, %d searches (%zu changing, %zu vanishing each): %zu searches with other events than "
        "made; after the first, per search: round %.1f ms (%.2f us a printer), kept %.1f ms (%.2f us a "
        "printer); %zu events kept; resident %ld KiB\n",
        count, rounds, changing, vanishing, wrong, round_ms / later, 1000 * round_ms / later / count, keep_ms / later,
        1000 * keep_ms / later / count, journal.watch_events().size(), resident_bytes() / 1024);
    std::filesystem::remove_all(folder);
    return wrong == 0 ? 0 : 1;
}
