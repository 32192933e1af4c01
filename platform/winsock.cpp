// Socket notifications over QSocketNotifier: a notifier fires while data waits, so it is
// switched off when it posts and switched on again by recvfrom, one message per datagram.
#include "platform/winsock.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <map>
#include <memory>

#include "platform/process.h"
#include "platform/window.h"

namespace {

constexpr int WSAVERNOTSUPPORTED = 10092;

thread_local int last_error = 0;

std::map<SOCKET, std::unique_ptr<QSocketNotifier>>& notifiers() {
    static auto& table = *new std::map<SOCKET, std::unique_ptr<QSocketNotifier>>;
    return table;
}

void rearm(SOCKET s) {
    const auto it = notifiers().find(s);
    if (it != notifiers().end()) it->second->setEnabled(true);
}

}  // namespace

int WSAStartup(WORD wVersionRequested, WSADATA* lpWSAData) {
    const unsigned major = wVersionRequested & 0xFF;
    const unsigned minor = wVersionRequested >> 8;
    if (major < 2 || (major == 2 && minor < 2)) return WSAVERNOTSUPPORTED;
    open_standard_descriptors();  // main did so already; a socket must never be descriptor 0
    if (lpWSAData) *lpWSAData = {MAKEWORD(2, 2), MAKEWORD(2, 2)};
    return 0;
}

int WSACleanup() { return 0; }

int WSAAsyncSelect(SOCKET s, HWND hWnd, UINT wMsg, long) {
    const int flags = fcntl(s, F_GETFL);
    if (!QCoreApplication::instance() || !IsWindow(hWnd) || flags == -1 || fcntl(s, F_SETFL, flags | O_NONBLOCK) == -1) {
        last_error = errno;
        return SOCKET_ERROR;
    }
    auto notifier = std::make_unique<QSocketNotifier>(s, QSocketNotifier::Read);
    QSocketNotifier* raw = notifier.get();
    QObject::connect(raw, &QSocketNotifier::activated, raw, [raw, s, hWnd, wMsg] {
        raw->setEnabled(false);
        PostMessage(hWnd, wMsg, static_cast<WPARAM>(s), FD_READ);
    });
    notifiers()[s] = std::move(notifier);
    return 0;
}

int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromlen) {
    socklen_t size = fromlen ? static_cast<socklen_t>(*fromlen) : 0;
    // MSG_TRUNC makes the kernel report the datagram's real length.
    const ssize_t n = ::recvfrom(s, buf, static_cast<size_t>(len), flags | MSG_TRUNC, from, fromlen ? &size : nullptr);
    const int error = errno;
    rearm(s);
    if (n < 0) {
        last_error = error;
        return SOCKET_ERROR;
    }
    if (n > len) {
        last_error = WSAEMSGSIZE;
        return SOCKET_ERROR;
    }
    if (fromlen) *fromlen = static_cast<int>(size);
    return static_cast<int>(n);
}

int WSAGetLastError() { return last_error; }

int closesocket(SOCKET s) {
    notifiers().erase(s);
    return close(s);
}
