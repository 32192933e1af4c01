// vornel-cli: search, set and passwd over the same registry and UDP service as the
// desktop program, without windows.
#include <net/if.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli_options.h"
#include "core/version.h"
#include "core/device_manager.h"
#include "core/entry_checks.h"
#include "core/secrets.h"
#include "core/text_forms.h"
#include "net/dispatch_center.h"
#include "net/net_service.h"
#include "password_input.h"
#include "platform/console_app.h"
#include "platform/message_loop.h"
#include "platform/process.h"
#include "platform/winsock.h"
#include "printer_output.h"

namespace {

constexpr int exit_confirmed = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

void say(const std::wstring& message) {
    std::string text = wide_to_utf8(message);
    std::erase(text, '\r');
    std::fprintf(stderr, "%s\n", text.c_str());
}

// Collects what the registry reports, and ends the loop when the awaited thing happens.
class cli_listener : public device_manager_event {
public:
    std::vector<const device_info*> found;
    std::chrono::steady_clock::time_point last_found{};
    std::string awaited_text;  // set and passwd: the printer's IP or MAC text; stop when it answers
    device_info* target = nullptr;
    bool answered = false;
    std::uint8_t status = 0;

    void on_device_found(device_info* device) override {
        found.push_back(device);
        last_found = std::chrono::steady_clock::now();
        if (!target && matches(*device)) {
            target = device;
            PostQuitMessage(0);
        }
    }

    void on_device_update(device_info* device, update_kind, std::uint8_t code) override {
        if (device != target || answered) return;
        answered = true;
        status = code;
        PostQuitMessage(0);
    }

private:
    bool matches(const device_info& d) const {
        if (awaited_text.empty()) return false;
        return wide_to_utf8(ip_to_text(d.ip.data())) == awaited_text ||
               wide_to_utf8(mac_to_text(d.mac.data())) == upper(awaited_text);
    }
    static std::string upper(std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::replace(text.begin(), text.end(), ':', '-');
        return text;
    }
};

// Brings up the socket layer, the dispatch window and the UDP service, as the desktop
// program does; false with a message when the network cannot be used.
bool start_network(const cli_options& options) {
    WSADATA data;
    const RECT origin{0, 0, 1, 1};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0 ||
        !dispatch_center::instance().Create(nullptr, origin, nullptr, WS_POPUP) || !net_service::instance().open()) {
        std::fprintf(stderr, "vornel-cli: cannot open the UDP socket or read the local interfaces\n");
        return false;
    }
    net_service& service = net_service::instance();
    service.add_listener(&device_manager::instance());
    if (!options.interface_name.empty()) {
        const unsigned index = if_nametoindex(options.interface_name.c_str());
        std::erase_if(service.interfaces, [index](const local_interface& i) { return i.index != index; });
    }
    return true;
}

void stop_network() {
    net_service::instance().remove_listener(&device_manager::instance());
    net_service::instance().close();
    dispatch_center::instance().DestroyWindow();
    WSACleanup();
}

void print_record(const cli_options& options, const device_info& device) {
    std::printf("%s\n", options.json ? record_json(device).c_str() : record_line(device).c_str());
}

std::chrono::milliseconds timeout_of(const cli_options& options) {
    return std::chrono::milliseconds(static_cast<long long>(options.timeout_seconds * 1000));
}

long cpu_us() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

// For bench/search-vs-bare, on standard error when VORNEL_BENCH_REPORT is set: how many were
// listed, when the last one was, the CPU time from the search on, the peak RSS, and the
// kernel's drops at the socket.
void report_for_benchmark(const cli_listener& listener, std::chrono::steady_clock::time_point start, long cpu_at_start) {
    if (!std::getenv("VORNEL_BENCH_REPORT")) return;
    std::uint32_t info[16] = {};
    socklen_t size = sizeof info;
    getsockopt(net_service::instance().udp_socket, SOL_SOCKET, SO_MEMINFO, info, &size);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto last = listener.found.empty() ? start : listener.last_found;
    std::fprintf(stderr, "listed=%zu last_ms=%.1f cpu_us=%ld rss_kb=%ld drops=%u\n", listener.found.size(),
                 std::chrono::duration<double, std::milli>(last - start).count(), cpu_us() - cpu_at_start,
                 usage.ru_maxrss, info[8]);  // SK_MEMINFO_DROPS
}

int run_search(const cli_options& options, cli_listener& listener) {
    const long cpu_at_start = cpu_us();
    const auto start = std::chrono::steady_clock::now();
    device_manager::instance().search();
    run_message_loop(timeout_of(options));
    report_for_benchmark(listener, start, cpu_at_start);
    if (options.json) {
        std::printf("%s\n", records_json(listener.found).c_str());
    } else {
        for (const device_info* d : listener.found) std::printf("%s\n", record_line(*d).c_str());
    }
    return exit_confirmed;
}

// Searches until the printer named on the command line answers.
device_info* find_target(const cli_options& options, cli_listener& listener) {
    listener.awaited_text = options.printer;
    device_manager::instance().search();
    run_message_loop(timeout_of(options));
    if (!listener.target) std::fprintf(stderr, "vornel-cli: no printer %s answered\n", options.printer.c_str());
    return listener.target;
}

// Waits for the printer's answer to a request and reports it.
int await_answer(const cli_options& options, cli_listener& listener) {
    run_message_loop(timeout_of(options));
    if (!listener.answered) {
        std::fprintf(stderr, "vornel-cli: the printer did not answer in time\n");
        return exit_failed;
    }
    if (listener.status != 0) {
        say(status_message(listener.status, listener.target->id));
        return exit_failed;
    }
    print_record(options, *listener.target);
    return exit_confirmed;
}

std::wstring wide(const std::string& text) { return ansi_to_wide(text); }

// The password as wide text; the 8-bit copies are wiped.
std::wstring take_password(std::optional<std::string> password) {
    if (!password) return {};
    std::wstring text = wide(*password);
    wipe(*password);
    return text;
}

// The entry as typed, with what was not typed taken from the printer's record. Before the
// search there is no record: stand-ins that pass every check alone (and DHCP on, so that
// only the syntax counts) let the typed values be checked before anything is sent.
void fill_entry(param_entry& entry, const cli_options& options, const device_info* device) {
    entry.ip_text = options.ip ? wide(*options.ip) : device ? ip_to_text(device->ip.data()) : L"10.0.0.1";
    entry.mask_text = options.mask ? wide(*options.mask) : device ? ip_to_text(device->mask.data()) : L"255.255.255.254";
    entry.gateway_text = options.gateway ? wide(*options.gateway) : device ? ip_to_text(device->gateway.data()) : L"10.0.0.1";
    entry.mac_text = options.mac ? wide(*options.mac) : device ? mac_to_text(device->mac.data()) : L"02-00-00-00-00-01";
    entry.use_dhcp = options.dhcp ? *options.dhcp : device ? device->dhcp : 1;
    if (!options.id) entry.new_id = device ? static_cast<std::uint32_t>(device->id) : 1;
}

// Says what is wrong with the entry, if anything; the ID's text is read first.
bool entry_refused(param_entry& entry, const cli_options& options, const device_info* device) {
    if (options.id) {
        const auto id = text_to_unsigned(wide(*options.id));
        if (!id) {
            say(positive_integer_prompt);
            return true;
        }
        entry.new_id = *id;
    }
    fill_entry(entry, options, device);
    const std::wstring error = param_entry_error(entry);
    if (!error.empty()) say(error);
    return !error.empty();
}

int run_set(const cli_options& options, cli_listener& listener) {
    param_entry entry;
    entry.password_text = take_password(read_password("VORNEL_PASSWORD", "Current password: "));
    if (entry_refused(entry, options, nullptr)) return exit_usage;  // nothing sent yet
    device_info* device = find_target(options, listener);
    if (!device) return exit_failed;
    if (entry_refused(entry, options, device)) return exit_usage;
    if (gateway_outside_subnet(entry))
        std::fprintf(stderr, "vornel-cli: warning: the gateway %s is outside the printer's subnet\n",
                     wide_to_utf8(entry.gateway_text).c_str());
    if (!params_changed(entry, *device)) {
        std::fprintf(stderr, "vornel-cli: nothing to change\n");
        print_record(options, *device);
        return exit_confirmed;
    }
    send_param_entry(entry, *device);
    return await_answer(options, listener);
}

int run_passwd(const cli_options& options, cli_listener& listener) {
    std::wstring old_text = take_password(read_password("VORNEL_PASSWORD", "Current password: "));
    std::wstring new_text = take_password(read_password("VORNEL_NEW_PASSWORD", "New password: "));
    // The environment and a pipe give the new password once; a person types it twice.
    const bool typed = !std::getenv("VORNEL_NEW_PASSWORD") && isatty(STDIN_FILENO);
    std::wstring confirm_text = typed ? take_password(read_password("VORNEL_NEW_PASSWORD", "New password again: ")) : new_text;
    const std::wstring error = password_entry_error(old_text, new_text, confirm_text);
    wipe(confirm_text);
    int status = exit_usage;
    if (!error.empty()) {
        say(error);
    } else if (device_info* device = find_target(options, listener)) {
        send_password_change(old_text, new_text, *device);
        status = await_answer(options, listener);
    } else {
        status = exit_failed;
    }
    wipe(old_text);
    wipe(new_text);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    open_standard_descriptors();
    std::setlocale(LC_ALL, "");
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("vornel-cli %s\n", VORNEL_VERSION);
        return exit_confirmed;
    }
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help"))) {
        std::fputs(cli_usage, stdout);
        return exit_confirmed;
    }
    cli_options options;
    if (const std::string error = parse_cli_options(argc, argv, options); !error.empty()) {
        std::fprintf(stderr, "vornel-cli: %s\n%s", error.c_str(), cli_usage);
        return exit_usage;
    }
    if (!options.interface_name.empty() && if_nametoindex(options.interface_name.c_str()) == 0) {
        std::fprintf(stderr, "vornel-cli: no network interface named %s\n", options.interface_name.c_str());
        return exit_usage;
    }
    CConsoleApp application(argc, argv);
    cli_listener listener;
    int status = exit_failed;
    if (start_network(options)) {
        device_manager::instance().add_listener(&listener);
        if (options.command == "search") status = run_search(options, listener);
        else if (options.command == "set") status = run_set(options, listener);
        else status = run_passwd(options, listener);
        device_manager::instance().remove_listener(&listener);
    }
    stop_network();
    return status;
}
