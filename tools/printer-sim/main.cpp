// vornel-printer-sim: plays any number of printers on one UDP socket bound to port 6001,
// each answering from its own address, with optional faults.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "res/version.h"
#include "printer.h"

namespace vornel::sim {
namespace {

using clock_type = std::chrono::steady_clock;

// Plays all the printers from one thread and one socket. main parses the options, loads the
// printers, binds the socket and then loops on poll: each datagram is offered to every printer
// that hears its destination address, and the answers wait in a queue until due. send_from gives
// each answer the address its printer had when asked. Signal handlers only set flags, which the
// loop reads between datagrams, and on leaving the loop the records can be saved in the form that
// load_printers reads.
struct options {
    std::string printers_file;
    unsigned count = 0;
    std::uint32_t first = 0, mask = 0, gateway = 0;
    std::string password = "00000000";
    std::string bind_address = "0.0.0.0";
    unsigned port = 6001;
    unsigned refuse = 0;
    double drop_requests = 0, drop_answers = 0, drop_write_answers = 0;
    bool duplicate = false;
    bool corrupt = false;
    unsigned delay_ms = 0;
    unsigned seed = 1;
    std::string log_file;
    std::string ready_file;
    std::string save_file;
    std::string on_change;
};

const char* const usage =
    "usage: vornel-printer-sim (--printers FILE | --count N --first ADDRESS [--mask M] [--gateway G]\n"
    "                           [--password P]) [--bind ADDRESS] [--port N] [--refuse CODE]\n"
    "                           [--drop-requests RATE] [--drop-answers RATE] [--drop-write-answers RATE]\n"
    "                           [--duplicate] [--corrupt]\n"
    "                           [--delay MS] [--seed N] [--log FILE] [--ready-file FILE] [--save FILE]\n"
    "                           [--on-change COMMAND]\n"
    "       vornel-printer-sim --help | --version\n"
    "  FILE: one printer a line, \"id ip mask gateway mac dhcp password [refuse=CODE]\"; # starts a comment.\n"
    "  --refuse answers every write with that status code (0x80, 0x81, 0x8A, ...);\n"
    "  --drop-requests loses that share of the requests each printer receives (neither applied nor\n"
    "  answered), --drop-answers that share of its answers (the request applied all the same);\n"
    "  RATE from 0 to 1, drawn from --seed. --drop RATE is the older name of --drop-answers.\n"
    "  --drop-write-answers loses that share of the answers to writes only (searches are answered).\n"
    "  --duplicate sends each answer twice, --corrupt spoils their checksums, --delay holds each back.\n"
    "  --log writes every request received, in hex, lost ones included. --save writes the printers\n"
    "  as they stand on exit, one a line as in a --printers FILE.\n"
    "  --on-change runs COMMAND (through sh) with the arguments IP MASK MAC of a printer whose\n"
    "  record a request changed, once its answers due then are sent, and waits for it.\n"
    "  SIGHUP reads the --printers FILE again: printers no longer in it are gone, the others\n"
    "  answer as their lines now say.\n";

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "vornel-printer-sim: %s\n%s", message.c_str(), usage);
    std::exit(2);
}

// The result is in network byte order, as inet_pton writes it, and goes into the socket structures
// without conversion.
std::uint32_t address_option(const char* text) {
    in_addr a;
    if (inet_pton(AF_INET, text, &a) != 1) fail(std::string("bad address ") + text);
    return a.s_addr;
}

double rate_option(const char* text) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // The range test is written as a negation so that "nan", which strtod accepts, is refused too:
    // every comparison with NaN is false.
    if (!*text || *end || !(value >= 0 && value <= 1)) fail(std::string("bad rate ") + text + " (from 0 to 1)");
    return value;
}

unsigned number_option(const char* text) {
    char* end = nullptr;
    // Base 0 lets the prefix choose the base: "0x8A" gives 138, "138" gives the same, and "010" is
    // octal and gives 8.
    const unsigned long value = std::strtoul(text, &end, 0);
    if (!*text || *end) fail(std::string("bad number ") + text);
    return static_cast<unsigned>(value);
}

options parse(int argc, char** argv) {
    options o;
    o.mask = address_option("255.255.255.0");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves `i` on to the value it returns, so the loop does not take the value for an option:
        // with --port at index 1 it returns argv[2], and the loop goes on at 3. It must be called
        // once for each option that takes a value.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) fail(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--printers")
            o.printers_file = value();
        else if (arg == "--count")
            o.count = number_option(value());
        else if (arg == "--first")
            o.first = address_option(value());
        else if (arg == "--mask")
            o.mask = address_option(value());
        else if (arg == "--gateway")
            o.gateway = address_option(value());
        else if (arg == "--password")
            o.password = value();
        else if (arg == "--bind")
            o.bind_address = value();
        else if (arg == "--port")
            o.port = number_option(value());
        else if (arg == "--refuse")
            o.refuse = number_option(value());
        else if (arg == "--drop-requests")
            o.drop_requests = rate_option(value());
        else if (arg == "--drop-answers" || arg == "--drop")
            o.drop_answers = rate_option(value());
        else if (arg == "--drop-write-answers")
            o.drop_write_answers = rate_option(value());
        else if (arg == "--duplicate")
            o.duplicate = true;
        else if (arg == "--corrupt")
            o.corrupt = true;
        else if (arg == "--delay")
            o.delay_ms = number_option(value());
        else if (arg == "--seed")
            o.seed = number_option(value());
        else if (arg == "--log")
            o.log_file = value();
        else if (arg == "--ready-file")
            o.ready_file = value();
        else if (arg == "--save")
            o.save_file = value();
        else if (arg == "--on-change")
            o.on_change = value();
        else if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            std::exit(0);
        } else if (arg == "--version") {
            std::printf("vornel-printer-sim %s\n", VORNEL_VERSION);
            std::exit(0);
        } else
            fail("unknown option " + arg);
    }
    // The two sides are equal when both sources are missing (true and true) and when both are
    // given (false and false), so one test refuses either case.
    if (o.printers_file.empty() == (o.count == 0)) fail("give either --printers or --count");
    if (o.count && !o.first) fail("--count needs --first");
    return o;
}

// Called at the start and again after SIGHUP. It builds a new list each time, so records that
// writes had changed go back to what the file says.
std::vector<printer> load_printers(const options& o) {
    std::vector<printer> printers;
    if (o.count) {
        for (unsigned n = 0; n < o.count; ++n)
            printers.push_back(generated_printer(n, o.first, o.mask, o.gateway, o.password));
    } else {
        std::ifstream in(o.printers_file);
        if (!in) fail("cannot read " + o.printers_file);
        std::string line;
        // The number is raised in the loop header, so skipped blank and comment lines count too
        // and an error names the line an editor shows.
        for (int number = 1; std::getline(in, line); ++number) {
            if (line.find_first_not_of(" \t") == std::string::npos || line[line.find_first_not_of(" \t")] == '#')
                continue;
            printer p;
            const std::string error = parse_printer(line, p);
            if (!error.empty()) fail(o.printers_file + ":" + std::to_string(number) + ": " + error);
            printers.push_back(p);
        }
    }
    // Applied last, so --refuse overrides a refuse=CODE given on a printer's own line; 0 leaves
    // those as they are.
    if (o.refuse)
        for (auto& p : printers) p.refuse = static_cast<std::uint8_t>(o.refuse);
    return printers;
}

int open_socket(const options& o) {
    // Close-on-exec keeps the socket out of the commands that --on-change starts.
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // Makes recvmsg report the address each datagram was sent to. The socket may be bound to every
    // address, and main needs the destination to decide which printers hear a request.
    setsockopt(s, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    // Lets one socket answer from thousands of printer addresses that no interface holds.
    setsockopt(s, IPPROTO_IP, IP_TRANSPARENT, &on, sizeof on);
    // Asks for 16 MiB each way, since one broadcast can make every printer answer at once; the
    // kernel may grant less, up to its own limit.
    const int buffer = 16 << 20;
    setsockopt(s, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    setsockopt(s, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<std::uint16_t>(o.port));
    at.sin_addr.s_addr = address_option(o.bind_address.c_str());
    if (bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
        fail(std::string("cannot bind: ") + std::strerror(errno));
    return s;
}

// Holds copies and no pointer to the printer, so a queued answer outlives a reload of the list and
// a change of the printer's address.
struct pending {
    clock_type::time_point due;
    datagram bytes;
    std::uint32_t from;
    sockaddr_in to;
};

void send_from(int s, const pending& p) {
    char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    // The casts are needed because iovec and msghdr have no const pointers, though sendmsg only
    // reads through them.
    iovec data{const_cast<std::uint8_t*>(p.bytes.data()), p.bytes.size()};
    msghdr m{};
    m.msg_name = const_cast<sockaddr_in*>(&p.to);
    m.msg_namelen = sizeof p.to;
    m.msg_iov = &data;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&m);
    c->cmsg_level = IPPROTO_IP;
    c->cmsg_type = IP_PKTINFO;
    // The length leaves out the trailing padding that CMSG_SPACE counted for the buffer.
    c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
    in_pktinfo info{};
    // For a datagram being sent, this field sets the source address. The interface index stays 0,
    // which leaves the choice of interface to routing.
    info.ipi_spec_dst.s_addr = p.from;
    std::memcpy(CMSG_DATA(c), &info, sizeof info);
    while (sendmsg(s, &m, 0) < 0 && errno == ENOBUFS) usleep(100);  // a burst may outrun the queue
}

void log_request(std::FILE* log, std::uint32_t destination, const datagram& d) {
    if (!log) return;
    char address[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &destination, address, sizeof address);
    std::fprintf(log, "%s", address);
    for (std::uint8_t b : d) std::fprintf(log, " %02X", b);
    std::fputc('\n', log);
    // Flushed after each request, so that whoever follows the log sees it at once.
    std::fflush(log);
}

// Lets whatever stands for the printer's network (a namespace's interface, say) follow the
// record: the command gets the address, mask and MAC as a --printers FILE writes them.
void run_on_change(const std::string& command, const printer& p) {
    // Reads the fields back from the printer's own line, so they must be taken in that order; what
    // follows the MAC address is ignored.
    std::istringstream line(printer_line(p));
    std::string id, ip, mask, gateway, mac;
    line >> id >> ip >> mask >> gateway >> mac;
    // The shell receives the address, mask and MAC as $1 to $3, so COMMAND may carry arguments of
    // its own: "hook -v" becomes hook -v "$@". The values stay separate words and are not pasted
    // into the script.
    const std::string script = command + " \"$@\"";
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", script.c_str(), "sh", ip.c_str(), mask.c_str(), mac.c_str(), nullptr);
        // Reached only if execl fails. _exit, unlike exit, does not write out the child's copies
        // of the parent's stdio buffers a second time.
        _exit(127);
    }
    int status = 0;
    if (child < 0) {
        std::fprintf(stderr, "vornel-printer-sim: cannot run --on-change: %s\n", std::strerror(errno));
        return;
    }
    // Waits again when a signal interrupts waitpid, so the child is reaped and `status` is filled
    // before it is read.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "vornel-printer-sim: --on-change %s %s %s %s failed\n", command.c_str(), ip.c_str(),
                     mask.c_str(), mac.c_str());
}

// Handlers do no more than set these flags: writing a volatile sig_atomic_t is among the few
// things a signal handler may do.
volatile std::sig_atomic_t stopping = 0;
volatile std::sig_atomic_t reloading = 0;

}  // namespace
}  // namespace vornel::sim

int main(int argc, char** argv) {
    using namespace vornel::sim;
    const options o = parse(argc, argv);
    std::vector<printer> printers = load_printers(o);
    const int s = open_socket(o);
    // "a" appends to an earlier log, and "e" closes the file in the commands that --on-change
    // starts.
    std::FILE* log = o.log_file.empty() ? nullptr : std::fopen(o.log_file.c_str(), "ae");
    std::signal(SIGTERM, [](int) { stopping = 1; });
    std::signal(SIGINT, [](int) { stopping = 1; });
    std::signal(SIGHUP, [](int) { reloading = 1; });
    // Written once the socket is bound and the handlers are set, so a script that waits for this
    // file can send requests, and can signal the process ID in it.
    if (!o.ready_file.empty()) std::ofstream(o.ready_file) << getpid() << '\n';

    // A fixed seed makes losses repeatable: the same requests in the same order draw the same
    // numbers.
    std::mt19937 random(o.seed);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // A rate of 0 draws nothing: without --drop-requests a seed loses the answers it always lost.
    const auto lost = [&](double rate) { return rate > 0 && chance(random) < rate; };
    // Kept in order of due time without sorting, because every answer gets the same delay;
    // send_due may therefore stop at the first one not yet due.
    std::deque<pending> queue;
    // Larger than the greatest UDP payload over IPv4, 65507 bytes, so no request is cut short.
    std::vector<std::uint8_t> buffer(65536);
    const auto send_due = [&] {
        while (!queue.empty() && queue.front().due <= clock_type::now()) {
            send_from(s, queue.front());
            queue.pop_front();
        }
    };
    while (!stopping) {
        // Done here, between datagrams, because `changed` below points into this vector. With
        // --count there is no file to read, and SIGHUP changes nothing.
        if (reloading && !o.printers_file.empty()) printers = load_printers(o);
        reloading = 0;
        int timeout = -1;
        if (!queue.empty()) {
            // Rounded up: with 0.4 ms left, rounding down would give 0 and poll would spin until
            // the answer is due. An overdue answer is held at 0, since a negative timeout makes
            // poll wait without limit.
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(queue.front().due - clock_type::now());
            timeout = static_cast<int>(std::max<long long>(0, wait.count()));
        }
        pollfd p{s, POLLIN, 0};
        // An interrupted poll is no error: `revents` is still 0, so the loop comes round to look
        // at the flags.
        if (poll(&p, 1, timeout) < 0 && errno != EINTR) break;
        send_due();
        if (!(p.revents & POLLIN)) continue;

        char control[CMSG_SPACE(sizeof(in_pktinfo))];
        sockaddr_in sender{};
        iovec data{buffer.data(), buffer.size()};
        msghdr m{};
        m.msg_name = &sender;
        m.msg_namelen = sizeof sender;
        m.msg_iov = &data;
        m.msg_iovlen = 1;
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        // Does not block, because Linux may report a datagram as ready and then discard it, for a
        // bad checksum say; a blocking call would hold up the queued answers.
        const ssize_t n = recvmsg(s, &m, MSG_DONTWAIT);
        if (n < 0) continue;
        std::uint32_t destination = 0;
        for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c))
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO)
                destination = reinterpret_cast<in_pktinfo*>(CMSG_DATA(c))->ipi_addr.s_addr;
        const datagram request(buffer.begin(), buffer.begin() + n);
        log_request(log, destination, request);
        std::vector<const printer*> changed;
        for (auto& printer : printers) {
            // Each printer loses its own share, so a broadcast search reaches some and not others.
            if (!printer.hears(destination) || lost(o.drop_requests)) continue;
            // Every answer, a write answer included, comes from the address the printer had
            // when the request arrived.
            const std::uint32_t own = printer.ip();
            // Copied because answering may change the record. Comparing the two keeps a write that
            // sets the same values from running --on-change.
            const auto before = printer.record;
            auto reply = printer.answer(request);
            if (printer.record != before) changed.push_back(&printer);
            // Comes after the change is noted, so a write whose answer is lost still moves the
            // printer.
            if (!reply || lost(o.drop_answers)) continue;
            // The request is tested first, so those that are not writes draw no random number
            // here.
            if (request[6] == 0x10 && lost(o.drop_write_answers)) continue;  // a write, applied, unanswered
            if (o.corrupt) (*reply)[0] ^= 0xFF;
            const pending out{clock_type::now() + std::chrono::milliseconds(o.delay_ms), *reply, own, sender};
            for (int copies = o.duplicate ? 2 : 1; copies > 0; --copies) queue.push_back(out);
        }
        if (!o.on_change.empty() && !changed.empty()) {
            // A printer answers before it moves: its answer leaves from where it was asked.
            send_due();
            // With --delay, answers not yet due stay queued past this point, but still carry the
            // address from before the change.
            for (const auto* printer : changed) run_on_change(o.on_change, *printer);
        }
    }
    close(s);
    // Saved only once the loop has ended, so the file holds the records with every write applied;
    // answers still queued by then are not sent.
    if (!o.save_file.empty()) {
        std::ofstream out(o.save_file);
        for (const auto& printer : printers) out << printer_line(printer) << '\n';
    }
    return 0;
}
