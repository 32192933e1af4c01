// Benchmark: how long one search takes to list N printers that all answer at once, and how
// many answers the socket's receive queue kept. Run it through bench/run-search-burst.
#include <sys/socket.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "core/device_manager.h"
#include "net/dispatch_center.h"
#include "net/net_service.h"
#include "platform/console_app.h"
#include "platform/message_loop.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C.UTF-8");
    const std::size_t expected = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20000;
    CConsoleApp application(argc, argv);
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    dispatch_center::instance().Create(nullptr, RECT{0, 0, 1, 1}, nullptr, WS_POPUP);
    net_service& service = net_service::instance();
    if (!service.open()) return 1;
    device_manager& registry = device_manager::instance();
    service.add_listener(&registry);

    int granted = 0;
    socklen_t size = sizeof granted;
    getsockopt(service.udp_socket, SOL_SOCKET, SO_RCVBUF, &granted, &size);

    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    registry.search();
    std::size_t seen = 0;
    // Stop once every printer is listed, or after a second without a new one.
    while (registry.records().size() < expected && std::chrono::steady_clock::now() - last < std::chrono::seconds(1)) {
        run_message_loop(std::chrono::milliseconds(20));
        if (registry.records().size() != seen) {
            seen = registry.records().size();
            last = std::chrono::steady_clock::now();
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(last - start).count();
    std::printf("printers answering      %zu\n", expected);
    std::printf("printers listed         %zu (%.1f%%)\n", registry.records().size(),
                100.0 * static_cast<double>(registry.records().size()) / static_cast<double>(expected));
    std::printf("time to the last one    %.1f ms\n", ms);
    std::printf("receive buffer granted  %d bytes (asked %d)\n", granted, net_service::receive_buffer_bytes);
    service.close();
    dispatch_center::instance().DestroyWindow();
    return 0;
}
