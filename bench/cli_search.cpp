// vornel-cli's search, timed: the same network session, engine driver and search session as
// `vornel-cli search --passes 1 --timeout S`, with the time of the last printer found taken
// from the registry. Run inside scripts/in-netns.
//   cli_search SECONDS
#include <QCoreApplication>

#include <chrono>
#include <clocale>
#include <cstdlib>

#include "engine_driver.h"
#include "net/event_loop.h"
#include "net/network_session.h"
#include "probe_report.h"
#include "registry/printer_registry.h"

using namespace vornel::cli;
using namespace vornel::net;
using namespace vornel::registry;

namespace {

using clock_type = std::chrono::steady_clock;

// When the registry listed its last new printer.
class last_found : public registry_listener {
public:
    clock_type::time_point at = clock_type::now();
    void on_device_found(device_info*) override { at = clock_type::now(); }
    void on_device_update(device_info*, update_kind) override {}
};

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    prefer_own_event_dispatcher();  // as vornel-cli does
    QCoreApplication application(argc, argv);
    const network_session network;
    engine_driver driver(false);
    last_found last;
    printer_registry::instance().add_listener(&last);
    search_plan plan;
    plan.listen = std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    plan.listen_given = true;
    plan.passes = 1;
    const long cpu_at_start = cpu_us();
    const auto start = clock_type::now();
    search_session search(plan, start);
    driver.run(search);
    printer_registry::instance().remove_listener(&last);
    print_probe_report(search.printers().size(), std::chrono::duration<double, std::milli>(last.at - start).count(),
                       cpu_us() - cpu_at_start, driver.drops());
    return 0;
}
