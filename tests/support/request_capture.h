// Catches the requests the program sends to printers on the loopback network (127.0.0.0/8,
// port 6001) of the test's private namespace, so a test can see what was sent and what not.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>

#include "support/answers.h"

class request_capture {
public:
    request_capture() : m_socket(socket(AF_INET, SOCK_DGRAM, 0)) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(printer_port);
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        bound = bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    }
    ~request_capture() { close(m_socket); }
    request_capture(const request_capture&) = delete;
    request_capture& operator=(const request_capture&) = delete;

    // The next write request that has arrived, without waiting: loopback delivers during the
    // send. The program's own search broadcasts are passed over, and counted in `searches`.
    std::optional<bytes> next() {
        for (;;) {
            bytes data(1024);
            const ssize_t n = recv(m_socket, data.data(), data.size(), MSG_DONTWAIT);
            if (n < 0) return std::nullopt;
            data.resize(static_cast<std::size_t>(n));
            if (data.size() != search_request_size) return data;
            ++searches;
        }
    }

    bool bound = false;
    std::size_t searches = 0;

private:
    int m_socket;
};

// The printer ID in a request's header.
inline std::int32_t header_id(const bytes& request) {
    return static_cast<std::int32_t>(request[2] | request[3] << 8 | request[4] << 16 |
                                     static_cast<std::uint32_t>(request[5]) << 24);
}
